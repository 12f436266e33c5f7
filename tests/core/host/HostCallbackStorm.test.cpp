// The host callback arrives on the host's thread while the main thread reads what it
// stores, first in a bare loop and then while the built-in player plays each mode for a
// simulated minute from the main menu. Built into the main test binary and, on its own,
// under the thread sanitizer (scripts/tsan.sh), which is what proves the reads race-free.
#include "bot/BotPlayer.h"
#include "bot/PlayWatcher.h"
#include "core/GameGlobalMgr.h"
#include "core/host/HostBridge.h"
#include "support/GameStage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace {

constexpr int kRounds = 20000;

TEST(HostCallbackStorm, MainThreadReadsWholeValuesWhileTheHostWrites)
{
    GameGlobalMgr& global = *GameGlobalMgr::instance();
    global.ResetToUnloadedState();
    global.setGoogleSigin(1);
    global.SetRewardNum(1);
    global.SetRelifeFlag(true);

    std::atomic<bool> go{false};
    // Values that differ in every byte, so that a torn write would read as neither.
    std::thread host([&] {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i) {
            HostBridge::onGameCall(0, i % 2 ? 0x01010101 : 0x7e7e7e7e);
            HostBridge::onGameCall(1, i % 2 ? 0x02020202 : 0x3c3c3c3c);
            HostBridge::onGameCall(-1, i % 2);
        }
        HostBridge::onGameCall(0, 5);
        HostBridge::onGameCall(2, 0);
        HostBridge::onGameCall(-1, 1);
    });

    go.store(true);
    for (int i = 0; i < kRounds; ++i) {
        const int sigin = global.GetSiginFlag();
        const int reward = global.GetRewardNum();
        [[maybe_unused]] const bool relife = global.GetRelifeFlag();
        ASSERT_TRUE(sigin == 1 || sigin == 5 || sigin == 0x01010101 || sigin == 0x7e7e7e7e) << sigin;
        ASSERT_TRUE(reward == 1 || reward == -1 || reward == 0x02020202 || reward == 0x3c3c3c3c) << reward;
    }
    host.join();

    // The last writes are what the main thread sees once the host is done.
    EXPECT_EQ(global.GetSiginFlag(), 5);
    EXPECT_EQ(global.GetRewardNum(), -1);
    EXPECT_TRUE(global.GetRelifeFlag());
    global.ResetToUnloadedState();
}

// Callbacks of every kind, as fast as the host thread can make them, until stopped.
class Storm {
public:
    Storm()
        : m_Thread([this] {
            static const int kValues[] = {0, 1, 2, -1, 7, 0x7e7e7e7e};
            std::uint32_t state = 12345;
            while (!m_Stop.load()) {
                state = state * 1664525u + 1013904223u;
                HostBridge::onGameCall(int(state >> 28 & 3) - 1, kValues[(state >> 8) % 6]);
                ++m_Calls;
                if (state % 64 == 0)
                    std::this_thread::yield();
            }
        })
    {
    }
    ~Storm()
    {
        m_Stop.store(true);
        m_Thread.join();
    }
    Storm(const Storm&) = delete;
    Storm& operator=(const Storm&) = delete;
    long calls() const { return m_Calls.load(); }

private:
    std::atomic<bool> m_Stop{false};
    std::atomic<long> m_Calls{0};
    std::thread m_Thread; // last: it starts once the flags exist
};

class HostCallbackStormPlay : public testing::TestWithParam<int> { };

TEST_P(HostCallbackStormPlay, TheBotPlaysAMinuteOfTheModeWhileTheHostStorms)
{
    const int mode = GetParam();
    GameStage::Options options;
    options.launchApp = true;
    GameStage game(options);
    bot::BotPlayer player(bot::BotOptions{1, mode});
    bot::PlayWatcher watcher;
    long calls = 0;
    {
        Storm storm;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            for (const bot::BotTouch& touch : player.decide()) {
                if (touch.kind == bot::TouchKind::Down)
                    game.stage().touchDown(touch.at.x, touch.at.y);
                else if (touch.kind == bot::TouchKind::Move)
                    game.stage().touchMove(touch.at.x, touch.at.y);
                else
                    game.stage().touchUp(touch.at.x, touch.at.y);
            }
            game.stepFrames(1);
            watcher.observe();
        }
        calls = storm.calls();
    }
    EXPECT_GT(calls, 0);
    // The minute reached play: knives thrown in the chosen mode.
    EXPECT_GT(watcher.counts().knivesThrown, 0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, HostCallbackStormPlay, testing::Values(1, 2),
                         [](const auto& row) { return "Mode" + std::to_string(row.param); });

} // namespace
