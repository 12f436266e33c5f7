/*
 * Turns the game's sound requests into calls of static Java methods, all through call(). Requests
 * that change what the game can ask about later, such as the music state or an effect id, go to
 * SilentAudio first, so the answer does not depend on Java. The constructor looks up the method
 * ids once, and call() drops a request when the class, the id or the thread's JNIEnv is missing.
 * end() runs the other way round, Java first, because call() refuses to send once hasEnded() is
 * true.
 */
#include "native/JniAudio.h"

#include "core/host/jni/JniHost.h"

namespace native {

namespace {

struct MethodShape {
    const char* name;
    const char* signature;
};

// In the order of JniAudio::Method.
constexpr MethodShape kMethods[] = {
    {"playBackgroundMusic", "(Ljava/lang/String;Z)V"},
    {"stopBackgroundMusic", "(Z)V"},
    {"pauseBackgroundMusic", "()V"},
    {"resumeBackgroundMusic", "()V"},
    {"playEffect", "(Ljava/lang/String;ZFFF)V"},
    {"stopAllEffects", "()V"},
    {"preloadEffect", "(Ljava/lang/String;)V"},
    {"end", "()V"},
};

jvalue Bool(bool value)
{
    jvalue v{};
    v.z = value ? JNI_TRUE : JNI_FALSE;
    return v;
}

jvalue Float(float value)
{
    jvalue v{};
    v.f = value;
    return v;
}

} // namespace

JniAudio::JniAudio(JavaVM* vm, JNIEnv* env, jclass audioClass)
    : m_Vm(vm)
{
    if (!env || !audioClass)
        return;
    // A local reference dies when the native method that received it returns; the global one also
    // keeps the class loaded, and with it the method ids.
    m_Class = static_cast<jclass>(env->NewGlobalRef(audioClass));
    for (int i = 0; i < MethodCount; ++i) {
        m_Methods[i] = env->GetStaticMethodID(m_Class, kMethods[i].name, kMethods[i].signature);
        // A failed lookup returns null and leaves an exception pending, which must be cleared
        // before the next JNI lookup.
        if (env->ExceptionCheck())
            env->ExceptionClear();
    }
}

JniAudio::~JniAudio()
{
    if (!m_Class)
        return;
    if (JNIEnv* env = JniEnvForThisThread(m_Vm))
        env->DeleteGlobalRef(m_Class);
}

void JniAudio::call(Method method, const std::string* file, jvalue a, jvalue b, jvalue c, jvalue d)
{
    if (hasEnded() || !m_Class || !m_Methods[method])
        return;
    JNIEnv* env = JniEnvForThisThread(m_Vm);
    if (!env)
        return;
    jstring name = file ? env->NewStringUTF(file->c_str()) : nullptr;
    if (file && !name) {
        env->ExceptionClear();
        return;
    }
    // The file name, when there is one, leads.
    jvalue args[5] = {{}, a, b, c, d};
    args[0].l = name;
    // Without a file the array is passed from its second slot, so `a` becomes the first argument:
    // stopBackgroundMusic(true) sends just the boolean that "(Z)V" expects.
    env->CallStaticVoidMethodA(m_Class, m_Methods[method], file ? args : args + 1);
    if (env->ExceptionCheck())
        env->ExceptionClear();
    // On a native thread that stays attached, local references would otherwise pile up with every
    // effect played.
    if (name)
        env->DeleteLocalRef(name);
}

void JniAudio::playBackgroundMusic(const std::string& file, bool loop)
{
    SilentAudio::playBackgroundMusic(file, loop);
    call(PlayMusic, &file, Bool(loop));
}

void JniAudio::stopBackgroundMusic(bool releaseData)
{
    SilentAudio::stopBackgroundMusic(releaseData);
    call(StopMusic, nullptr, Bool(releaseData));
}

void JniAudio::pauseBackgroundMusic()
{
    SilentAudio::pauseBackgroundMusic();
    call(PauseMusic, nullptr);
}

void JniAudio::resumeBackgroundMusic()
{
    SilentAudio::resumeBackgroundMusic();
    call(ResumeMusic, nullptr);
}

unsigned JniAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    const unsigned id = SilentAudio::playEffect(file, loop, pitch, pan, gain);
    call(PlayEffect, &file, Bool(loop), Float(pitch), Float(pan), Float(gain));
    return id;
}

void JniAudio::stopAllEffects()
{
    call(StopEffects, nullptr);
}

void JniAudio::preloadEffect(const std::string& file)
{
    call(Preload, &file);
}

void JniAudio::end()
{
    call(End, nullptr);
    SilentAudio::end();
}

} // namespace native
