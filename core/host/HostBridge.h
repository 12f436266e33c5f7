// The game's calls to its host application and the host's one callback into the game.
//
// One back end is installed process-wide (setBackend); with none, every call is
// skipped, as it is when the host lacks the operation. An observer (setObserver) may
// watch every call and callback, to log a run; with none, watching costs one load. A skipped call that returns
// an int gives the answer the game must act on: 1 for GetVideoADStatus (a revive
// stays available when the host cannot be asked), 0 for every other one. Calls are
// made on the main thread only; onGameCall may arrive on any thread.
#pragma once

#include "core/host/HostBackend.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

// Java class (slash form, as FindClass takes it) whose static methods are the host.
inline constexpr const char* kHostClassName = "com/brimlake/zestora/ZestoraNew";

struct HostOperation {
    std::string_view name;
    std::string_view signature;
};

// Every operation the game may call, with the signature the host declares it with:
// "(" + one 'I' per int parameter + ")" + 'V' or 'I'. The one place an operation is
// declared: the typed calls of HostBridge and the hosts' answers name their operation
// through HostOperationName, so a name missing here does not compile, and a typed
// call's arguments and result are checked against the signature written here.
inline constexpr std::array kHostOperations{
    HostOperation{"GoogleUploadLB", "(II)V"},     HostOperation{"GoogleHasIcon", "()I"},
    HostOperation{"GoogleShowIcon", "(IIII)V"},   HostOperation{"GoogleHideIcon", "()V"},
    HostOperation{"GoogleLike", "()V"},           HostOperation{"GoogleShare", "()V"},
    HostOperation{"GoogleExitGame", "()V"},       HostOperation{"GoogleShowBanner", "()V"},
    HostOperation{"GoogleRemoveBanner", "()V"},   HostOperation{"GoogleLoadAds", "()V"},
    HostOperation{"GetGiftADStatus", "()I"},      HostOperation{"PlayGiftAD", "()V"},
    HostOperation{"GetVideoADStatus", "()I"},     HostOperation{"PlayVideoAD", "()V"},
    HostOperation{"GetVideoADPlayStatus", "()I"}, HostOperation{"GoogleShowInterstitial2", "(III)V"},
    HostOperation{"GoogleHasNative", "()I"},      HostOperation{"GoogleShowNative", "(IIII)V"},
    HostOperation{"GoogleHideNative", "()V"},
};

// The place of a declared operation in kHostOperations. Evaluated while compiling: a
// name that is not declared stops the build here instead of being skipped at run time.
consteval std::size_t HostOperationIndex(const std::string_view name)
{
    for (std::size_t i = 0; i < kHostOperations.size(); ++i) {
        if (kHostOperations[i].name == name)
            return i;
    }
    throw "not an operation of kHostOperations";
}

// A declared operation's name, checked while compiling (see HostOperationIndex).
consteval std::string_view HostOperationName(const std::string_view name)
{
    return kHostOperations[HostOperationIndex(name)].name;
}

// True when the pair is one of kHostOperations and argCount gives one int per
// parameter of the signature: what a host that declares exactly these answers.
bool IsHostOperation(std::string_view name, std::string_view signature, std::size_t argCount);

// Sees every host operation the game calls and every callback the host delivers, in
// the order they happen.
class HostObserver {
public:
    virtual ~HostObserver() = default;
    // After the call; answer is nullopt when it was skipped (no host, or the host
    // lacks the operation), else what the host returned (0 for a "V" operation).
    virtual void onHostCall(std::string_view method, std::string_view signature, std::span<const int> args,
                            std::optional<int> answer) = 0;
    // Before the game stores the values; on the thread the callback arrives on.
    virtual void onHostCallback(int type, int value) = 0;
};

// What the host's callback changes in the game; called on the callback's thread.
using HostCallbackReceiver = void (*)(int type, int value);

class HostBridge {
public:
    // Installs the back end (null: no host, every call skipped); returns the old one.
    static std::unique_ptr<HostBackend> setBackend(std::unique_ptr<HostBackend> backend);
    static HostBackend* backend();
    // Installs the observer (null: none), which must outlive its installation;
    // returns the old one. Install it before the host may call back.
    static HostObserver* setObserver(HostObserver* observer);

    // Generic call; nullopt when it was skipped.
    static std::optional<int> call(std::string_view method, std::string_view signature,
                                   std::initializer_list<int> args = {});

    // Leaderboards: board 0 = mode 1 record, 1 = mode 2 record, 2 = highest level.
    static void GoogleUploadLB(int score, int board);
    static int GoogleHasIcon();
    static void GoogleShowIcon(int a, int b, int c, int d);
    static void GoogleHideIcon();
    static void GoogleLike();
    static void GoogleShare();
    static void GoogleExitGame();
    static void GoogleShowBanner();
    static void GoogleRemoveBanner();
    static void GoogleLoadAds();
    static int GetGiftADStatus();
    static void PlayGiftAD();
    static int GetVideoADStatus();
    static void PlayVideoAD();
    // 1 watched, 2 not completed; anything else: still waiting.
    static int GetVideoADPlayStatus();
    static void GoogleShowInterstitial2(int a, int b, int c);
    static int GoogleHasNative();
    static void GoogleShowNative(int a, int b, int c, int d);
    static void GoogleHideNative();

    // The host's callback, free of JNI types (Java_com_DidoRorede_onGameCall forwards
    // here): the observer sees it, then the receiver stores it (GameGlobalMgr's
    // StoreHostCallback, installed as the program starts; with none, nothing is
    // stored). Safe on any thread as long as the receiver is.
    static void onGameCall(int type, int value);
    // Installs the receiver (null: none); returns the old one.
    static HostCallbackReceiver setCallbackReceiver(HostCallbackReceiver receiver);
};
