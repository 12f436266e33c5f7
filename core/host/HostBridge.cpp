// The host bridge: the installed back end and the typed host operations on top of it.
#include "core/host/HostBridge.h"

#include "core/GameGlobalMgr.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// The function-local static is built on first use, so a back end can be installed during static
// initialisation whatever order the files are initialised in.
std::unique_ptr<HostBackend>& InstalledBackend()
{
    static std::unique_ptr<HostBackend> backend;
    return backend;
}

// Atomic: the host's callback may read it on the host's own thread.
std::atomic<HostObserver*> g_Observer{nullptr};

// The optional result is dropped, so callers of the void operations cannot tell a skipped call
// from one that was made. An observer can.
void CallVoid(std::string_view method, std::string_view signature, std::initializer_list<int> args = {})
{
    HostBridge::call(method, signature, args);
}

// What the game acts on when the host cannot be asked: anything but 1.
constexpr int kSkippedAnswer = 0;

// The fallback replaces only a missing answer, never a returned number: for GetVideoADStatus a
// skipped call gives 1, while a host that answers 0 still gives 0.
int CallInt(std::string_view method, int skippedAnswer = kSkippedAnswer)
{
    return HostBridge::call(method, "()I").value_or(skippedAnswer);
}

} // namespace

// The length test stands in for parsing: "(II)V" has 5 characters, so it takes 2 arguments, and
// "()I" has 3, so it takes none. It holds only while each parameter and the return type are one
// letter.
bool IsHostOperation(std::string_view name, std::string_view signature, const std::size_t argCount)
{
    const bool declared = std::any_of(kHostOperations.begin(), kHostOperations.end(), [&](const HostOperation& op) {
        return op.name == name && op.signature == signature;
    });
    // Declared signatures are "(" + one 'I' per parameter + ")" + return type.
    return declared && signature.size() == argCount + 3;
}

std::unique_ptr<HostBackend> HostBridge::setBackend(std::unique_ptr<HostBackend> backend)
{
    // Ownership of the old back end passes to the caller. Ignoring the result destroys it at once,
    // while keeping it allows it to be put back later.
    return std::exchange(InstalledBackend(), std::move(backend));
}

HostBackend* HostBridge::backend()
{
    return InstalledBackend().get();
}

HostObserver* HostBridge::setObserver(HostObserver* observer)
{
    return g_Observer.exchange(observer);
}

std::optional<int> HostBridge::call(std::string_view method, std::string_view signature,
                                    std::initializer_list<int> args)
{
    // The span views the caller's argument list, which lasts only for this call. A back end or
    // observer that keeps the values must copy them, as RecordingHost does.
    const std::span<const int> values(args.begin(), args.size());
    HostBackend* host = backend();
    const std::optional<int> answer = host ? host->callStatic(method, signature, values) : std::nullopt;
    // The pointer is loaded once into a local, so a setObserver on another thread cannot turn it
    // null between the test and the use. The observer is told of skipped calls too.
    if (HostObserver* observer = g_Observer.load(std::memory_order_acquire))
        observer->onHostCall(method, signature, values, answer);
    return answer;
}

void HostBridge::GoogleUploadLB(int score, int board)
{
    // Both arguments are ints, so swapping them would still compile. The order here must stay
    // score, then board.
    CallVoid("GoogleUploadLB", "(II)V", {score, board});
}
int HostBridge::GoogleHasIcon()
{
    return CallInt("GoogleHasIcon");
}
void HostBridge::GoogleShowIcon(int a, int b, int c, int d)
{
    CallVoid("GoogleShowIcon", "(IIII)V", {a, b, c, d});
}
void HostBridge::GoogleHideIcon()
{
    CallVoid("GoogleHideIcon", "()V");
}
void HostBridge::GoogleLike()
{
    CallVoid("GoogleLike", "()V");
}
void HostBridge::GoogleShare()
{
    CallVoid("GoogleShare", "()V");
}
void HostBridge::GoogleExitGame()
{
    CallVoid("GoogleExitGame", "()V");
}
void HostBridge::GoogleShowBanner()
{
    CallVoid("GoogleShowBanner", "()V");
}
void HostBridge::GoogleRemoveBanner()
{
    CallVoid("GoogleRemoveBanner", "()V");
}
void HostBridge::GoogleLoadAds()
{
    CallVoid("GoogleLoadAds", "()V");
}
int HostBridge::GetGiftADStatus()
{
    return CallInt("GetGiftADStatus");
}
void HostBridge::PlayGiftAD()
{
    CallVoid("PlayGiftAD", "()V");
}
// A host that cannot be asked leaves the revive offer available.
int HostBridge::GetVideoADStatus()
{
    return CallInt("GetVideoADStatus", 1);
}
void HostBridge::PlayVideoAD()
{
    CallVoid("PlayVideoAD", "()V");
}
int HostBridge::GetVideoADPlayStatus()
{
    return CallInt("GetVideoADPlayStatus");
}
void HostBridge::GoogleShowInterstitial2(int a, int b, int c)
{
    CallVoid("GoogleShowInterstitial2", "(III)V", {a, b, c});
}
int HostBridge::GoogleHasNative()
{
    return CallInt("GoogleHasNative");
}
void HostBridge::GoogleShowNative(int a, int b, int c, int d)
{
    CallVoid("GoogleShowNative", "(IIII)V", {a, b, c, d});
}
void HostBridge::GoogleHideNative()
{
    CallVoid("GoogleHideNative", "()V");
}

void HostBridge::onGameCall(const int type, const int value)
{
    if (HostObserver* observer = g_Observer.load(std::memory_order_acquire))
        observer->onHostCallback(type, value);
    // The sign of type picks the field: (0, 1) stores sign-in state 1, (2, 0) stores reward -1 and
    // (-1, 0) clears the relife flag. Storing -1 keeps a reported zero distinct from the reward
    // number's initial 0.
    GameGlobalMgr* global = GameGlobalMgr::instance();
    if (type == 0)
        global->setGoogleSigin(value);
    else if (type > 0)
        global->SetRewardNum(value == 0 ? -1 : value);
    else
        global->SetRelifeFlag(value == 1);
}
