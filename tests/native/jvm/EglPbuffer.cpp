// The natives of the tests' EglPbuffer class: one EGL pbuffer context, made current on
// the Java thread that asks.
#include "desktop/egl/EglContext.h"

#include <jni.h>

#include <memory>
#include <string>

namespace {
// Shared by the three natives: null until create succeeds, and null again after destroy or a
// failed create.
std::unique_ptr<desktop::EglContext> g_Context;
} // namespace

extern "C" JNIEXPORT jstring JNICALL Java_com_brimlake_zestora_test_EglPbuffer_create(JNIEnv* env, jclass, jint width,
                                                                                      jint height)
{
    std::string error;
    // The new context is made before the assignment frees the old one.
    g_Context = desktop::EglContext::create(width, height, error);
    // Java gets an empty string for success, otherwise the error text.
    return env->NewStringUTF(g_Context ? "" : error.c_str());
}

extern "C" JNIEXPORT jbyteArray JNICALL Java_com_brimlake_zestora_test_EglPbuffer_readPixels(JNIEnv* env, jclass)
{
    // Without a context the caller gets an empty array, not null.
    if (!g_Context)
        return env->NewByteArray(0);
    const std::vector<std::uint8_t> pixels = g_Context->readPixels();
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(pixels.size()));
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(pixels.size()), reinterpret_cast<const jbyte*>(pixels.data()));
    return bytes;
}

extern "C" JNIEXPORT void JNICALL Java_com_brimlake_zestora_test_EglPbuffer_destroy(JNIEnv*, jclass)
{
    // Does nothing when there is no context, so a repeated destroy is harmless.
    g_Context.reset();
}
