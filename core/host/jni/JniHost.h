// The production host: static methods of the app's Java class, called over JNI.
//
// Depends on a JDK's or the NDK's <jni.h> and a running Java VM. Each call gets the
// calling thread's JNIEnv (attaching a native thread on first use, detached when the
// thread ends; never kept across threads), looks the method up and calls it only when
// found. The class is either found by name on each call, or held: on a phone a thread
// the app did not start finds only the system's classes by name, so the library looks
// the host class up once, on a Java thread, and keeps a global reference. A failed lookup or a throwing method leaves a
// Java exception pending; it is cleared at once, or every later JNI call would fail.
#pragma once

#include "core/host/HostBackend.h"
#include "core/host/HostBridge.h"

#include <jni.h>

#include <string>

// The calling thread's JNIEnv, attaching a thread the VM does not know (it is detached
// when it ends); null when the VM refuses. Never keep it for another thread.
JNIEnv* JniEnvForThisThread(JavaVM* vm);

class JniHost final : public HostBackend {
public:
    explicit JniHost(JavaVM* vm, std::string className = kHostClassName);
    // Holds `hostClass` (any reference; a global one of its own is taken) for every
    // call, from whichever thread.
    JniHost(JavaVM* vm, JNIEnv* env, jclass hostClass);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Only "(I...I)V" and "(I...I)I" with one int per argument are called; any other
    // shape is refused as a failed lookup rather than passed to the VM unchecked.
    std::optional<int> callStatic(std::string_view method, std::string_view signature,
                                  std::span<const int> args) override;

private:
    // The class for a call (a local reference when looked up: `owned` is set), or null.
    jclass hostClass(JNIEnv* env, bool& owned);

    JavaVM* m_Vm;
    std::string m_ClassName;
    jclass m_HeldClass = nullptr; // a global reference, or null: look it up per call
};
