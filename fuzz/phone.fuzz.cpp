// Fuzz target: the phone library's entry points, as an app's view and a host may call
// them. An input is a program: life-cycle calls with any values (view sizes, frame
// times, touch actions and ids, key codes, coordinates of any bits), the host's
// callbacks with any type and value, arriving between calls or while the game is in a
// host call, and the host's answers to every call the game makes. Each input ends
// with the game destroyed, so the next one starts as the app's process does. The
// first byte chooses whether the game draws (into a renderer that keeps nothing).
//
// Two faults of the library are known and not yet mended; the program keeps away from
// them unless built with the CMake option ZESTORA_FUZZ_PHONE_KNOWN_FAULTS: frame times
// far enough apart to overflow the frame clock's arithmetic, and negative touch ids
// (which the game takes for "no finger down").
#include "core/host/HostBackend.h"
#include "core/host/HostBridge.h"
#include "engine/render/Renderer.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzInput.h"
#include "native/NativeGame.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

fuzz::Input* g_Input = nullptr; // the input being run, for the host's answers

// Answers every call from the input: a failed lookup, or any int; now and then the
// host calls the game back before it answers, as a real one may.
class FuzzHost final : public HostBackend {
public:
    std::optional<int> callStatic(std::string_view, std::string_view, std::span<const int>) override
    {
        if (!g_Input)
            return 0;
        const std::uint8_t how = g_Input->byte();
        if (how % 8 == 0)
            return std::nullopt;
        if (how % 8 == 1)
            HostBridge::onGameCall(g_Input->i32(), g_Input->i32());
        return how % 2 == 0 ? g_Input->i32() : int(how % 4);
    }
};

class NullView final : public native::ViewRenderer {
public:
    zen::Renderer& renderer() override { return m_Renderer; }
    void setViewport(int, int) override {}
    void contextLost() override {}

private:
    zen::NullRenderer m_Renderer;
};

// Two games, never running at once: one that draws (and so decodes every picture it
// loads, which is slow) and one that does not, as an app with no surface yet.
native::NativeGame& Game(bool drawing)
{
    static const bool installed = [] {
        HostBridge::setBackend(std::make_unique<FuzzHost>());
        return true;
    }();
    (void)installed;
    static native::NativeGame* const drawn = [] {
        native::NativeOptions options;
        options.makeRenderer = [] { return std::make_unique<NullView>(); };
        return new native::NativeGame(std::move(options)); // lives as long as the process
    }();
    static native::NativeGame* const undrawn = new native::NativeGame();
    return drawing ? *drawn : *undrawn;
}

std::int64_t NextFrameTime(fuzz::Input& input, std::int64_t last)
{
#ifdef ZESTORA_FUZZ_PHONE_KNOWN_FAULTS
    (void)last;
    return input.i64();
#else
    // Steps from a second back to a minute on; a restart may land anywhere within
    // 2^62 ns (146 years) of zero.
    const std::uint8_t kind = input.byte();
    if (kind % 16 == 0)
        return input.i64() >> 2;
    const std::int64_t step = std::int64_t(input.i32()) % 60'000'000'000LL;
    return last + (step < -1'000'000'000LL ? -1'000'000'000LL : step);
#endif
}

int TouchId(fuzz::Input& input)
{
    const int id = input.i32();
#ifdef ZESTORA_FUZZ_PHONE_KNOWN_FAULTS
    return id;
#else
    return id == std::numeric_limits<int>::min() ? 0 : (id < 0 ? -id : id);
#endif
}

void Run(fuzz::Input& input, native::NativeGame& game)
{
    std::int64_t now = 0;
    const std::string data = fuzz::Folder("phone");
    while (!input.empty()) {
        switch (input.byte() % 12) {
        case 0: {
            const int width = input.byte() % 4 == 0 ? input.i32() : 320 + input.byte() * 4;
            const int height = input.byte() % 4 == 0 ? input.i32() : 240 + input.byte() * 2;
            const bool wasRunning = game.isRunning();
            const std::string result = game.init(ZESTORA_CONTENT_DIR, data, width, height);
            FUZZ_CHECK(wasRunning ? !result.empty() && game.isRunning() : result.empty() == game.isRunning(),
                       "init answers \"\" exactly when a game starts; a running one is kept and told of");
            break;
        }
        case 1:
        case 2:
        case 3: {
            now = NextFrameTime(input, now);
            const int frames = game.frame(now);
            FUZZ_CHECK(frames >= 0 && frames <= 6, "a frame runs 0 to 6 steps");
            break;
        }
        case 4: {
            const int action = input.byte() % 8 == 0 ? input.i32() : input.byte() % 7;
            const int id = TouchId(input);
            const float x = input.byte() % 4 == 0 ? input.anyFloat() : float(input.byte() * 4);
            const float y = input.byte() % 4 == 0 ? input.anyFloat() : float(input.byte() * 2);
            game.touch(action, id, x, y);
            break;
        }
        case 5:
            game.key(input.byte() % 2 == 0 ? input.i32() : (input.byte() % 2 ? native::kKeyCodeBack : native::kKeyCodeMenu));
            break;
        case 6:
            game.pause();
            break;
        case 7:
            game.resume();
            break;
        case 8:
            game.surfaceLost();
            break;
        case 9:
            game.surfaceChanged(input.i32(), input.i32());
            break;
        case 10:
            HostBridge::onGameCall(input.i32(), input.i32());
            break;
        case 11:
            game.destroy();
            FUZZ_CHECK(!game.isRunning() && game.summaryLine().empty(), "a destroyed game is gone");
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    native::NativeGame& game = Game(input.byte() % 4 == 0);
    g_Input = &input;
    Run(input, game);
    FUZZ_CHECK(!game.isRunning() || !game.summaryLine().empty(), "a running game has a summary line");
    game.destroy();
    g_Input = nullptr;
    return 0;
}
