// The production host: static methods of the app's Java class, called over JNI.
//
// Depends on a JDK's or the NDK's <jni.h> and a running Java VM. Each call gets the
// calling thread's JNIEnv (attaching a native thread on first use, detached when the
// thread ends), finds the class, looks the method up, calls it only when found and
// releases the class reference. A failed lookup or a throwing method leaves a Java
// exception pending; it is cleared at once, or every later JNI call would fail.
#pragma once

#include "core/host/HostBackend.h"
#include "core/host/HostBridge.h"

#include <jni.h>

#include <string>

class JniHost final : public HostBackend {
public:
    explicit JniHost(JavaVM* vm, std::string className = kHostClassName);

    // Only "(I...I)V" and "(I...I)I" with one int per argument are called; any other
    // shape is refused as a failed lookup rather than passed to the VM unchecked.
    std::optional<int> callStatic(std::string_view method, std::string_view signature,
                                  std::span<const int> args) override;

private:
    JNIEnv* envForThisThread();

    JavaVM* m_Vm;
    std::string m_ClassName;
};
