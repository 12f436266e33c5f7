// The host callback arrives on the host's thread while the main thread reads what it
// stores. Built into the main test binary and, on its own, under the thread sanitizer
// (scripts/tsan.sh), which is what proves the reads race-free.
#include "core/GameGlobalMgr.h"
#include "core/host/HostBridge.h"

#include <gtest/gtest.h>

#include <atomic>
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

} // namespace
