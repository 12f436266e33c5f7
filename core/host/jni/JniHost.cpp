// The JNI host back end and the exported host callback.
#include "core/host/jni/JniHost.h"

#include <cstddef>
#include <vector>

namespace {

// Detaches a thread that JniHost attached, when that thread ends; a thread left
// attached keeps the VM from shutting down.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread()
    {
        if (vm)
            vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_Attached;

enum class ReturnKind { Void, Int };

// Parameters are ints only; nullopt for any other shape or a count that does not
// match the arguments given.
std::optional<ReturnKind> CheckSignature(std::string_view signature, std::size_t argCount)
{
    if (signature.size() < 3 || signature.front() != '(')
        return std::nullopt;
    const std::size_t close = signature.find(')');
    if (close == std::string_view::npos || close + 2 != signature.size())
        return std::nullopt;
    const std::string_view params = signature.substr(1, close - 1);
    if (params.find_first_not_of('I') != std::string_view::npos || params.size() != argCount)
        return std::nullopt;
    switch (signature.back()) {
    case 'V': return ReturnKind::Void;
    case 'I': return ReturnKind::Int;
    default: return std::nullopt;
    }
}

// True (and clears it) when a Java exception is pending.
bool ClearPendingException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

} // namespace

JniHost::JniHost(JavaVM* vm, std::string className)
    : m_Vm(vm)
    , m_ClassName(std::move(className))
{
}

JniHost::JniHost(JavaVM* vm, JNIEnv* env, jclass hostClass)
    : m_Vm(vm)
{
    if (env && hostClass)
        m_HeldClass = static_cast<jclass>(env->NewGlobalRef(hostClass));
}

JniHost::~JniHost()
{
    if (!m_HeldClass)
        return;
    if (JNIEnv* env = JniEnvForThisThread(m_Vm))
        env->DeleteGlobalRef(m_HeldClass);
}

jclass JniHost::hostClass(JNIEnv* env, bool& owned)
{
    owned = !m_HeldClass;
    if (m_HeldClass)
        return m_HeldClass;
    jclass found = env->FindClass(m_ClassName.c_str());
    if (!found)
        ClearPendingException(env);
    return found;
}

JNIEnv* JniEnvForThisThread(JavaVM* vm)
{
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK)
        return env;
    if (state != JNI_EDETACHED)
        return nullptr;
#ifdef __ANDROID__
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK)
        return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
#endif
    t_Attached.vm = vm;
    return env;
}

std::optional<int> JniHost::callStatic(std::string_view method, std::string_view signature, std::span<const int> args)
{
    const std::optional<ReturnKind> kind = CheckSignature(signature, args.size());
    if (!kind)
        return std::nullopt;
    JNIEnv* env = JniEnvForThisThread(m_Vm);
    if (!env)
        return std::nullopt;

    bool owned = false;
    jclass hostClass = this->hostClass(env, owned);
    if (!hostClass)
        return std::nullopt;
    const std::string name(method);
    const std::string sig(signature);
    jmethodID id = env->GetStaticMethodID(hostClass, name.c_str(), sig.c_str());
    if (!id) {
        ClearPendingException(env);
        if (owned)
            env->DeleteLocalRef(hostClass);
        return std::nullopt;
    }

    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        values[i].i = args[i];
    int result = 0;
    if (*kind == ReturnKind::Int)
        result = env->CallStaticIntMethodA(hostClass, id, values.data());
    else
        env->CallStaticVoidMethodA(hostClass, id, values.data());
    // The method was found and called: a throw still counts as answered, with 0
    // (the VM's return value is undefined when it throws).
    if (ClearPendingException(env))
        result = 0;
    if (owned)
        env->DeleteLocalRef(hostClass);
    return result;
}

extern "C" JNIEXPORT void JNICALL Java_com_DidoRorede_onGameCall(JNIEnv*, jclass, jint type, jint value)
{
    HostBridge::onGameCall(type, value);
}
