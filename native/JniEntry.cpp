// The library's JNI face: JNI_OnLoad and the static native methods of
// com.brimlake.zestora.ZestoraLib, thin wrappers over NativeGame.
//
// Nothing here runs before the VM loads the library: no global object touches Java.
// The game lives in one object made on first use and never destroyed by the C++
// runtime (its teardown calls into Java, which must not happen while the process
// exits); destroy() ends a game. A bad argument becomes a Java exception; nothing
// here ends the process.
#include "core/host/HostBridge.h"
#include "core/host/jni/JniHost.h"
#include "engine/base/Log.h"
#include "native/JniAudio.h"
#include "native/NativeGame.h"
#include "native/NativeRenderer.h"

#include <jni.h>

#include <string>

namespace {

JavaVM* g_Vm = nullptr;
jclass g_AudioClass = nullptr; // a global reference, or null: the app plays no sound

native::NativeGame& Game()
{
    static native::NativeGame* game = new native::NativeGame(native::NativeOptions{
        .makeRenderer = native::MakeNativeRenderer,
        .makeAudio = []() -> std::unique_ptr<zen::AudioPlayer> {
            return std::make_unique<native::JniAudio>(g_Vm, JniEnvForThisThread(g_Vm), g_AudioClass);
        },
    });
    return *game;
}

// A global reference to the class, or null (with the lookup's exception cleared).
jclass FindClassOnce(JNIEnv* env, const char* name)
{
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

void ThrowIllegalArgument(JNIEnv* env, const std::string& message)
{
    if (jclass type = env->FindClass("java/lang/IllegalArgumentException"))
        env->ThrowNew(type, message.c_str());
}

// "" for a null string (with `isNull` set).
std::string ReadString(JNIEnv* env, jstring text, bool& isNull)
{
    isNull = text == nullptr;
    if (isNull)
        return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars)
        return {};
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// A Java string of UTF-8 text. NewStringUTF takes the VM's modified UTF-8, which a
// path with a character beyond the 16-bit range is not; bytes that are no UTF-8 at all
// become U+FFFD.
jstring NewJavaString(JNIEnv* env, const std::string& text)
{
    std::u16string units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xe ? 3 : (byte >> 3) == 0x1e ? 4 : 0;
        char32_t point = length == 1 ? byte : length == 2 ? byte & 0x1f : length == 3 ? byte & 0x0f : byte & 0x07;
        bool whole = length > 0 && i + length <= text.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xc0) == 0x80;
            point = (point << 6) | (next & 0x3f);
        }
        if (!whole || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
            units.push_back(u'\ufffd');
            ++i;
            continue;
        }
        if (point >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xd800 + ((point - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xdc00 + ((point - 0x10000) & 0x3ff)));
        } else {
            units.push_back(static_cast<char16_t>(point));
        }
        i += static_cast<std::size_t>(length);
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        return JNI_ERR;
    g_Vm = vm;
    // Looked up here, on the thread loading the library, whose class loader sees the
    // app's classes; a thread attached later would find only the system's.
    jclass host = FindClassOnce(env, kHostClassName);
    if (host) {
        HostBridge::setBackend(std::make_unique<JniHost>(vm, env, host));
        env->DeleteGlobalRef(host);
    } else {
        HostBridge::setBackend(std::make_unique<JniHost>(vm));
    }
    g_AudioClass = FindClassOnce(env, native::kAudioClassName);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*)
{
    Game().destroy();
    HostBridge::setBackend(nullptr);
    if (JNIEnv* env = JniEnvForThisThread(g_Vm); env && g_AudioClass)
        env->DeleteGlobalRef(g_AudioClass);
    g_AudioClass = nullptr;
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_brimlake_zestora_ZestoraLib_init(JNIEnv* env, jclass, jstring contentDir,
                                                                                jstring dataDir, jint width,
                                                                                jint height)
{
    bool contentNull = false;
    bool dataNull = false;
    const std::string content = ReadString(env, contentDir, contentNull);
    const std::string data = ReadString(env, dataDir, dataNull);
    if (contentNull || dataNull) {
        ThrowIllegalArgument(env, contentNull ? "init: the content folder is null" : "init: the data folder is null");
        return JNI_FALSE;
    }
    if (Game().isRunning())
        return JNI_FALSE;
    if (std::string error = Game().init(content, data, width, height); !error.empty()) {
        ThrowIllegalArgument(env, "init: " + error);
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

extern "C" JNIEXPORT void JNICALL Java_com_brimlake_zestora_ZestoraLib_surfaceChanged(JNIEnv*, jclass, jint width,
                                                                                      jint height)
{
    Game().surfaceChanged(width, height);
}

extern "C" JNIEXPORT jint JNICALL Java_com_brimlake_zestora_ZestoraLib_frame(JNIEnv*, jclass, jlong nanoTime)
{
    return Game().frame(nanoTime);
}

extern "C" JNIEXPORT void JNICALL Java_com_brimlake_zestora_ZestoraLib_touch(JNIEnv*, jclass, jint action, jint id,
                                                                             jfloat x, jfloat y)
{
    Game().touch(action, id, x, y);
}

extern "C" JNIEXPORT void JNICALL Java_com_brimlake_zestora_ZestoraLib_key(JNIEnv*, jclass, jint code)
{
    Game().key(code);
}

extern "C" JNIEXPORT void JNICALL Java_com_brimlake_zestora_ZestoraLib_pause(JNIEnv*, jclass)
{
    Game().pause();
}

extern "C" JNIEXPORT void JNICALL Java_com_brimlake_zestora_ZestoraLib_resume(JNIEnv*, jclass)
{
    Game().resume();
}

extern "C" JNIEXPORT void JNICALL Java_com_brimlake_zestora_ZestoraLib_surfaceLost(JNIEnv*, jclass)
{
    Game().surfaceLost();
}

extern "C" JNIEXPORT void JNICALL Java_com_brimlake_zestora_ZestoraLib_destroy(JNIEnv*, jclass)
{
    Game().destroy();
}

extern "C" JNIEXPORT jstring JNICALL Java_com_brimlake_zestora_ZestoraLib_summary(JNIEnv* env, jclass)
{
    return NewJavaString(env, Game().summaryLine());
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_brimlake_zestora_ZestoraLib_startRecording(JNIEnv* env, jclass,
                                                                                          jstring fileName)
{
    bool isNull = false;
    const std::string name = ReadString(env, fileName, isNull);
    if (isNull) {
        ThrowIllegalArgument(env, "startRecording: the file name is null");
        return JNI_FALSE;
    }
    return Game().startRecording(name).empty() ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_brimlake_zestora_ZestoraLib_stopRecording(JNIEnv*, jclass)
{
    return Game().stopRecording() ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jstring JNICALL Java_com_brimlake_zestora_ZestoraLib_lastError(JNIEnv* env, jclass)
{
    return NewJavaString(env, zen::lastLogMessage());
}
