// The host bridge: the installed back end and the typed host operations on top of it.
#include "core/host/HostBridge.h"

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <utility>

namespace {

// Hands out a reference to the owning pointer itself, so setBackend can swap it in place. As a
// function-local static it is built on first use, so a back end can be installed while other
// globals are still being initialised.
std::unique_ptr<HostBackend>& InstalledBackend()
{
    static std::unique_ptr<HostBackend> backend;
    return backend;
}

// Atomic: the host's callback may read it on the host's own thread.
std::atomic<HostObserver*> g_Observer{nullptr};
// Constant-initialised, so a receiver installed while the program starts finds it.
std::atomic<HostCallbackReceiver> g_Receiver{nullptr};

// Each row of kHostOperations: a name of its own and a signature of ints only.
consteval bool WellDeclared()
{
    // The size test comes first because "()V", three characters, is the shortest signature; with
    // fewer, the index size() - 2 could wrap around.
    for (std::size_t i = 0; i < kHostOperations.size(); ++i) {
        const std::string_view signature = kHostOperations[i].signature;
        if (kHostOperations[i].name.empty() || signature.size() < 3 || signature.front() != '(' ||
            signature[signature.size() - 2] != ')' || (signature.back() != 'V' && signature.back() != 'I'))
            return false;
        // Visits only what lies between the parentheses: in "(II)V", five characters long, c takes
        // 1 and 2.
        for (std::size_t c = 1; c + 2 < signature.size(); ++c) {
            if (signature[c] != 'I')
                return false;
        }
        // Names must be unique even when signatures differ, because HostOperationIndex stops at
        // the first match and a second row of that name could never be reached.
        for (std::size_t j = 0; j < i; ++j) {
            if (kHostOperations[j].name == kHostOperations[i].name)
                return false;
        }
    }
    return true;
}
static_assert(WellDeclared(), "a host operation declared twice or with a signature other than ints");

// What the game acts on when the host cannot be asked: anything but 1.
constexpr int kSkippedAnswer = 0;

// A call of the operation at `Op` in kHostOperations, its ints checked against the
// signature declared there.
template <std::size_t Op, typename... Ints>
std::optional<int> CallDeclared(const Ints... args)
{
    // A constexpr copy, so that the signature's length can be tested while compiling.
    constexpr HostOperation op = kHostOperations[Op];
    static_assert((std::is_same_v<Ints, int> && ...), "every argument is an int");
    // The 3 stands for both parentheses and the return type: "(II)V" has 5 characters and so takes
    // 2 arguments.
    static_assert(op.signature.size() == sizeof...(Ints) + 3, "one int argument per parameter of the signature");
    return HostBridge::call(op.name, op.signature, {args...});
}

template <std::size_t Op, typename... Ints>
void CallVoid(const Ints... args)
{
    static_assert(kHostOperations[Op].signature.back() == 'V', "the operation returns an int");
    CallDeclared<Op>(args...);
}

// Passes no arguments, so an operation that returns an int and also takes parameters would fail
// the count check in CallDeclared.
template <std::size_t Op>
int CallInt(const int skippedAnswer = kSkippedAnswer)
{
    static_assert(kHostOperations[Op].signature.back() == 'I', "the operation returns nothing");
    return CallDeclared<Op>().value_or(skippedAnswer);
}

} // namespace

bool IsHostOperation(std::string_view name, std::string_view signature, const std::size_t argCount)
{
    // Name and signature must match in the same row; a known name with another row's signature is
    // refused.
    const bool declared = std::any_of(kHostOperations.begin(), kHostOperations.end(), [&](const HostOperation& op) {
        return op.name == name && op.signature == signature;
    });
    // Declared signatures are "(" + one 'I' per parameter + ")" + return type.
    return declared && signature.size() == argCount + 3;
}

// Ownership moves both ways: the caller receives the old back end and can put it back later, while
// dropping the result destroys it.
std::unique_ptr<HostBackend> HostBridge::setBackend(std::unique_ptr<HostBackend> backend)
{
    return std::exchange(InstalledBackend(), std::move(backend));
}

// The pointer is borrowed and holds only until the next setBackend.
HostBackend* HostBridge::backend()
{
    return InstalledBackend().get();
}

HostObserver* HostBridge::setObserver(HostObserver* observer)
{
    // The exchange pairs with the acquire loads below, so a thread that sees the new pointer also
    // sees the observer fully built.
    return g_Observer.exchange(observer);
}

std::optional<int> HostBridge::call(std::string_view method, std::string_view signature,
                                    std::initializer_list<int> args)
{
    // A view of the caller's list, not a copy: a back end or observer that keeps the arguments
    // past this call has to copy them.
    const std::span<const int> values(args.begin(), args.size());
    HostBackend* host = backend();
    // Having no back end and failing a lookup both end as nullopt, so callers handle a single kind
    // of skipped call.
    const std::optional<int> answer = host ? host->callStatic(method, signature, values) : std::nullopt;
    // Runs after the host has answered, so a callback delivered from inside callStatic reaches the
    // observer before the call that caused it.
    if (HostObserver* observer = g_Observer.load(std::memory_order_acquire))
        observer->onHostCall(method, signature, values, answer);
    return answer;
}

void HostBridge::GoogleUploadLB(int score, int board)
{
    CallVoid<HostOperationIndex("GoogleUploadLB")>(score, board);
}
int HostBridge::GoogleHasIcon()
{
    return CallInt<HostOperationIndex("GoogleHasIcon")>();
}
void HostBridge::GoogleShowIcon(int a, int b, int c, int d)
{
    CallVoid<HostOperationIndex("GoogleShowIcon")>(a, b, c, d);
}
void HostBridge::GoogleHideIcon()
{
    CallVoid<HostOperationIndex("GoogleHideIcon")>();
}
void HostBridge::GoogleLike()
{
    CallVoid<HostOperationIndex("GoogleLike")>();
}
void HostBridge::GoogleShare()
{
    CallVoid<HostOperationIndex("GoogleShare")>();
}
void HostBridge::GoogleExitGame()
{
    CallVoid<HostOperationIndex("GoogleExitGame")>();
}
void HostBridge::GoogleShowBanner()
{
    CallVoid<HostOperationIndex("GoogleShowBanner")>();
}
void HostBridge::GoogleRemoveBanner()
{
    CallVoid<HostOperationIndex("GoogleRemoveBanner")>();
}
void HostBridge::GoogleLoadAds()
{
    CallVoid<HostOperationIndex("GoogleLoadAds")>();
}
int HostBridge::GetGiftADStatus()
{
    return CallInt<HostOperationIndex("GetGiftADStatus")>();
}
void HostBridge::PlayGiftAD()
{
    CallVoid<HostOperationIndex("PlayGiftAD")>();
}
// A host that cannot be asked leaves the revive offer available.
int HostBridge::GetVideoADStatus()
{
    // The 1 replaces a skipped call only; a host that answers 0 is passed on as 0.
    return CallInt<HostOperationIndex("GetVideoADStatus")>(1);
}
void HostBridge::PlayVideoAD()
{
    CallVoid<HostOperationIndex("PlayVideoAD")>();
}
int HostBridge::GetVideoADPlayStatus()
{
    return CallInt<HostOperationIndex("GetVideoADPlayStatus")>();
}
void HostBridge::GoogleShowInterstitial2(int a, int b, int c)
{
    CallVoid<HostOperationIndex("GoogleShowInterstitial2")>(a, b, c);
}
int HostBridge::GoogleHasNative()
{
    return CallInt<HostOperationIndex("GoogleHasNative")>();
}
void HostBridge::GoogleShowNative(int a, int b, int c, int d)
{
    CallVoid<HostOperationIndex("GoogleShowNative")>(a, b, c, d);
}
void HostBridge::GoogleHideNative()
{
    CallVoid<HostOperationIndex("GoogleHideNative")>();
}

void HostBridge::onGameCall(const int type, const int value)
{
    // Each pointer is loaded once into a local, so the null test and the call use the same value
    // even if another thread swaps it in between.
    if (HostObserver* observer = g_Observer.load(std::memory_order_acquire))
        observer->onHostCallback(type, value);
    if (HostCallbackReceiver receiver = g_Receiver.load(std::memory_order_acquire))
        receiver(type, value);
}

HostCallbackReceiver HostBridge::setCallbackReceiver(const HostCallbackReceiver receiver)
{
    return g_Receiver.exchange(receiver);
}
