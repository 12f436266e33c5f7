// Fuzz target: the phone library's entry points, as an app's view and a host may call
// them. An input is a program: life-cycle calls with any values (view sizes, frame
// times, touch actions and ids, key codes, coordinates of any bits), the host's
// callbacks with any type and value, arriving between calls or while the game is in a
// host call, and the host's answers to every call the game makes. The first byte
// chooses whether the game draws (into a renderer that keeps nothing).
//
// Booting reads and lays out the whole content, which costs far more than anything an
// input does with the game after: so a game lives on from one input to the next, as
// an app's does between the calls its view makes, and is destroyed after
// kInputsPerLife of them (an input may destroy it and start another once in that
// time). A finding may thus need the inputs before it in that life: a fuzzing run
// keeps them, one file each in the order they ran, in a folder "phone-life-PID" of
// the scratch base (which scripts/fuzz.sh moves to its findings), and `fuzz_phone
// FOLDER/*` replays them in a process of its own. The folder goes at a normal exit.
//
// Frame times may jump anywhere in the 64-bit range, and touch ids may be negative (the
// game takes those for "no finger down"): the frame clock once overflowed on the one,
// the touches misread the other, and the library must take both.
#include "core/host/HostBackend.h"
#include "core/host/HostBridge.h"
#include "engine/render/Renderer.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzInput.h"
#include "native/NativeGame.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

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
    // Mostly steps from a second back to a minute on, as a player's frames come; one in
    // sixteen anywhere at all (a restart, a clock that jumps).
    const std::uint8_t kind = input.byte();
    if (kind % 16 == 0)
        return input.i64();
    std::int64_t step = std::int64_t(input.i32()) % 60'000'000'000LL;
    step = step < -1'000'000'000LL ? -1'000'000'000LL : step;
    // Near an end of the range the step wraps round, one more jump.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(last) + static_cast<std::uint64_t>(step));
}

int TouchId(fuzz::Input& input)
{
    return input.i32();
}

// The inputs of the present life, one file each, numbered in the order they ran; kept
// only in a fuzzing run (a replay must not clear the folder it is reading).
class LifeRecord {
public:
    void setFolder(std::string folder) { m_Folder = std::move(folder); }

    void begin()
    {
        if (m_Folder.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
        std::filesystem::create_directories(m_Folder, ignored);
        m_Count = 0;
        if (!m_RemovedAtExit)
            m_RemovedAtExit = std::atexit([] { Life().end(); }) == 0;
    }

    void add(const std::uint8_t* data, std::size_t size)
    {
        if (m_Folder.empty())
            return;
        char name[16];
        std::snprintf(name, sizeof name, "%04d", m_Count++);
        fuzz::WriteFile(m_Folder + "/" + name, data, size);
    }

    void end() const
    {
        if (m_Folder.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    static LifeRecord& Life()
    {
        static LifeRecord record;
        return record;
    }

private:
    std::string m_Folder;
    int m_Count = 0;
    bool m_RemovedAtExit = false;
};

// A life of one game over several inputs: kInputsPerLife of them, in which an input
// may destroy the game once, from the kShortestLife-th on (a later one starts another).
constexpr int kInputsPerLife = 64;
constexpr int kShortestLife = 32;

struct GameLife {
    native::NativeGame* game = nullptr;
    int inputs = 0;
    bool relaunched = false;
    std::int64_t now = 0; // the last frame time the view gave
};

void Run(fuzz::Input& input, GameLife& life)
{
    native::NativeGame& game = *life.game;
    std::int64_t& now = life.now;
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
            // Once a life, in its second half: the next start boots again, the costly part.
            if (life.inputs < kShortestLife || life.relaunched)
                break;
            life.relaunched = true;
            game.destroy();
            FUZZ_CHECK(!game.isRunning() && game.summaryLine().empty(), "a destroyed game is gone");
            break;
        }
    }
}

} // namespace

// Lives' records are kept only by a fuzzing run (one that writes findings), in the
// scratch base, which holds the many small writes in memory.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::string_view flag = "-artifact_prefix=";
    for (int i = 1; i < *argc; ++i) {
        if (std::string_view((*argv)[i]).substr(0, flag.size()) != flag)
            continue;
        const std::string folder = fuzz::ScratchBase() + "/phone-life-" + std::to_string(::getpid());
        std::fprintf(stderr, "fuzz_phone: the inputs of the game's present life are in %s\n", folder.c_str());
        LifeRecord::Life().setFolder(folder);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static GameLife life;
    fuzz::Input input(data, size);
    const bool drawing = input.byte() % 4 == 0;
    if (!life.game || life.inputs == kInputsPerLife) {
        if (life.game)
            life.game->destroy();
        life = GameLife{&Game(drawing)};
        LifeRecord::Life().begin();
    }
    ++life.inputs;
    LifeRecord::Life().add(data, size);
    g_Input = &input;
    Run(input, life);
    FUZZ_CHECK(!life.game->isRunning() || !life.game->summaryLine().empty(), "a running game has a summary line");
    g_Input = nullptr;
    return 0;
}
