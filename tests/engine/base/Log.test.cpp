#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The game's callbacks arrive on the host's threads while the GL thread logs: every
// message arrives whole, none is lost, and the last one kept is one of them.
TEST(Log, MessagesFromManyThreadsArriveWholeAndTheLastIsKept)
{
    std::vector<std::string> heard;
    const zen::LogOutput previous =
        zen::setLogOutput([&heard](zen::LogLevel, const std::string& message) { heard.push_back(message); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i)
                zen::logWarning("thread " + std::to_string(t) + " message " + std::to_string(i));
        });
    for (std::thread& thread : threads)
        thread.join();
    zen::setLogOutput(previous);

    const std::set<std::string> distinct(heard.begin(), heard.end());
    EXPECT_EQ(heard.size(), 2000u);
    EXPECT_EQ(distinct.size(), 2000u);
    EXPECT_TRUE(distinct.count(zen::lastLogMessage())) << zen::lastLogMessage();
    // Put back, the platform's output takes the next message again.
    zen::logError("after the test's output was removed");
    EXPECT_EQ(heard.size(), 2000u);
    EXPECT_EQ(zen::lastLogMessage(), "after the test's output was removed");
}

} // namespace
