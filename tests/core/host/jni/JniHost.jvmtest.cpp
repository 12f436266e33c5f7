// The JNI host against a real Java VM running the tests' own host class
// (java/com/brimlake/zestora/ZestoraNew.java), and the exported callback called from
// a Java thread. A binary of its own: a process can start only one VM.
#include "core/host/jni/JniHost.h"

#include "core/GameGlobalMgr.h"
#include "core/host/HostBridge.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

extern "C" JNIEXPORT void JNICALL Java_com_DidoRorede_onGameCall(JNIEnv*, jclass, jint type, jint value);

// The VM keeps its own allocations until the process ends; under the leak checker
// they are not ours to report (ours still are).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libjvm.so\n";
}

namespace {

JavaVM* g_Vm = nullptr;

JNIEnv* Env()
{
    JNIEnv* env = nullptr;
    g_Vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

class JavaVmEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        std::string classPath = std::string("-Djava.class.path=") + ZESTORA_JNI_TEST_CLASSES;
        // The VM's option and method records take writable strings.
        char reduceSignals[] = "-Xrs";
        JavaVMOption options[] = {{classPath.data(), nullptr}, {reduceSignals, nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_Vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }

    void TearDown() override
    {
        HostBridge::setBackend(nullptr);
        // Hangs if a thread the host attached was never detached.
        if (g_Vm) {
            EXPECT_EQ(g_Vm->DestroyJavaVM(), JNI_OK);
        }
    }
};

jclass HostClass()
{
    return Env()->FindClass(kHostClassName);
}

// Calls recorded by the Java host since the last look, as "Name(args);Name;...".
std::string TakeCalls()
{
    JNIEnv* env = Env();
    jclass host = HostClass();
    jmethodID take = env->GetStaticMethodID(host, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(host, take));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string calls(chars);
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(host);
    return calls;
}

void Script(const char* name, int value)
{
    JNIEnv* env = Env();
    jclass host = HostClass();
    jmethodID script = env->GetStaticMethodID(host, "script", "(Ljava/lang/String;I)V");
    jstring jname = env->NewStringUTF(name);
    env->CallStaticVoidMethod(host, script, jname, value);
    env->DeleteLocalRef(jname);
    env->DeleteLocalRef(host);
}

class JniHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(g_Vm, nullptr);
        HostBridge::setBackend(std::make_unique<JniHost>(g_Vm));
        TakeCalls();
    }
    void TearDown() override
    {
        HostBridge::setBackend(nullptr);
        EXPECT_FALSE(Env()->ExceptionCheck());
    }
};

TEST_F(JniHostTest, CallsThePresentOperationsWithTheirArguments)
{
    HostBridge::GoogleUploadLB(1520, 1);
    HostBridge::GoogleShowIcon(50, 50, 70, 380);
    HostBridge::GoogleShowInterstitial2(1, 2, 0);
    HostBridge::PlayVideoAD();
    HostBridge::GoogleExitGame();
    EXPECT_EQ(TakeCalls(),
              "GoogleUploadLB(1520,1);GoogleShowIcon(50,50,70,380);GoogleShowInterstitial2(1,2,0);"
              "PlayVideoAD;GoogleExitGame;");
}

TEST_F(JniHostTest, PassesTheHostsAnswers)
{
    struct Answer {
        const char* name;
        std::function<int()> ask;
    };
    const Answer answers[] = {
        {"GetVideoADStatus", &HostBridge::GetVideoADStatus},
        {"GetVideoADPlayStatus", &HostBridge::GetVideoADPlayStatus},
        {"GetGiftADStatus", &HostBridge::GetGiftADStatus},
    };
    for (const Answer& a : answers) {
        for (int value : {0, 1, 2, -7}) {
            Script(a.name, value);
            EXPECT_EQ(a.ask(), value) << a.name;
        }
    }
    // Among them a 0 from a present GetVideoADStatus, which is not the skipped 1.
    Script("GetVideoADStatus", 0);
    EXPECT_EQ(HostBridge::GetVideoADStatus(), 0);
}

TEST_F(JniHostTest, SkipsWhatTheHostLacks)
{
    // Missing, another signature, or not static: none of them is called.
    HostBridge::GoogleHideIcon();
    HostBridge::GoogleLike();
    HostBridge::GoogleShowBanner();
    HostBridge::GoogleRemoveBanner();
    HostBridge::GoogleLoadAds();
    HostBridge::PlayGiftAD();
    HostBridge::GoogleHideNative();
    HostBridge::GoogleShowNative(1, 2, 3, 4);
    EXPECT_EQ(HostBridge::GoogleHasIcon(), 0);
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_FALSE(Env()->ExceptionCheck());
}

TEST_F(JniHostTest, AThrowingOperationLeavesTheNextCallWorking)
{
    HostBridge::GoogleShare();
    EXPECT_FALSE(Env()->ExceptionCheck());
    EXPECT_EQ(HostBridge::GoogleHasNative(), 0);
    Script("GetVideoADPlayStatus", 2);
    EXPECT_EQ(HostBridge::GetVideoADPlayStatus(), 2);
    EXPECT_EQ(TakeCalls(), "GoogleShare;GoogleHasNative;GetVideoADPlayStatus;");
    // Found and called, though it threw: not a skipped call.
    EXPECT_EQ(HostBridge::call("GoogleShare", "()V"), 0);
}

TEST_F(JniHostTest, AMissingClassSkipsEverything)
{
    HostBridge::setBackend(std::make_unique<JniHost>(g_Vm, "com/brimlake/zestora/NoSuchHost"));
    EXPECT_EQ(HostBridge::GetVideoADStatus(), 1);
    EXPECT_EQ(HostBridge::GetGiftADStatus(), 0);
    HostBridge::GoogleUploadLB(5, 0);
    EXPECT_FALSE(Env()->ExceptionCheck());

    HostBridge::setBackend(std::make_unique<JniHost>(g_Vm));
    HostBridge::GoogleUploadLB(5, 0);
    EXPECT_EQ(TakeCalls(), "GoogleUploadLB(5,0);");
}

TEST_F(JniHostTest, RefusesSignaturesItCannotPassSafely)
{
    EXPECT_EQ(HostBridge::call("GoogleUploadLB", "(II)V", {1}), std::nullopt); // too few arguments
    EXPECT_EQ(HostBridge::call("GoogleUploadLB", "(II)V", {1, 2, 3}), std::nullopt); // too many
    EXPECT_EQ(HostBridge::call("takeCalls", "()Ljava/lang/String;"), std::nullopt);
    EXPECT_EQ(HostBridge::call("GoogleUploadLB", "(JI)V", {1, 2}), std::nullopt);
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(JniHostTest, AttachesANativeThreadForItsCalls)
{
    Script("GetVideoADPlayStatus", 1);
    int answer = -1;
    std::thread worker([&] { answer = HostBridge::GetVideoADPlayStatus(); });
    worker.join();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(TakeCalls(), "GetVideoADPlayStatus;");
}

TEST_F(JniHostTest, AHeldClassServesEveryThreadWithoutALookupByName)
{
    // Held, the class needs no lookup by name on any thread (on a phone, a thread the
    // app did not start sees only the system's classes): a native thread's call and the
    // main thread's both arrive.
    jclass host = HostClass();
    HostBridge::setBackend(std::make_unique<JniHost>(g_Vm, Env(), host));
    Env()->DeleteLocalRef(host);
    Script("GetVideoADStatus", 0);
    int fromWorker = -1;
    std::thread worker([&] { fromWorker = HostBridge::GetVideoADStatus(); });
    worker.join();
    HostBridge::GoogleUploadLB(7, 2);
    EXPECT_EQ(fromWorker, 0);
    EXPECT_EQ(TakeCalls(), "GetVideoADStatus;GoogleUploadLB(7,2);");
    // Dropping the host releases its reference on this thread, with the VM still up.
    HostBridge::setBackend(nullptr);
    EXPECT_FALSE(Env()->ExceptionCheck());
}

TEST(JniCallback, JavaThreadCallbacksReachTheGlobalState)
{
    ASSERT_NE(g_Vm, nullptr);
    // The VM would find the function by this name in a loaded library; here the
    // executable exports it, and it is registered from the symbol table.
    void* exported = ::dlsym(RTLD_DEFAULT, "Java_com_DidoRorede_onGameCall");
    ASSERT_EQ(exported, reinterpret_cast<void*>(&Java_com_DidoRorede_onGameCall));
    JNIEnv* env = Env();
    jclass callbackClass = env->FindClass("com/DidoRorede");
    ASSERT_NE(callbackClass, nullptr);
    char name[] = "onGameCall";
    char signature[] = "(II)V";
    JNINativeMethod method{name, signature, exported};
    ASSERT_EQ(env->RegisterNatives(callbackClass, &method, 1), JNI_OK);

    jclass threads = env->FindClass("com/brimlake/zestora/HostThreads");
    ASSERT_NE(threads, nullptr);
    jmethodID call = env->GetStaticMethodID(threads, "callFromNewThread", "([I[I)Z");
    ASSERT_NE(call, nullptr);
    auto callFromJava = [&](std::vector<jint> types, std::vector<jint> values) {
        const auto size = static_cast<jsize>(types.size());
        jintArray jtypes = env->NewIntArray(size);
        jintArray jvalues = env->NewIntArray(size);
        env->SetIntArrayRegion(jtypes, 0, size, types.data());
        env->SetIntArrayRegion(jvalues, 0, size, values.data());
        const jboolean otherThread = env->CallStaticBooleanMethod(threads, call, jtypes, jvalues);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_TRUE(otherThread);
        env->DeleteLocalRef(jtypes);
        env->DeleteLocalRef(jvalues);
    };

    GameGlobalMgr& global = *GameGlobalMgr::instance();
    global.ResetToUnloadedState();
    global.setGoogleSigin(1);
    callFromJava({0, 3, -1}, {7, 8, 1});
    EXPECT_EQ(global.GetSiginFlag(), 7);
    EXPECT_EQ(global.GetRewardNum(), 8);
    EXPECT_TRUE(global.GetRelifeFlag());

    callFromJava({1, -2}, {0, 5});
    EXPECT_EQ(global.GetRewardNum(), -1);
    EXPECT_FALSE(global.GetRelifeFlag());

    env->DeleteLocalRef(threads);
    env->DeleteLocalRef(callbackClass);
    global.ResetToUnloadedState();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new JavaVmEnvironment);
    return RUN_ALL_TESTS();
}
