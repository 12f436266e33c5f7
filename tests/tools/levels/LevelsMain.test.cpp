// `zestora_levels`, the level table without the desktop front end: the same rows as
// `zestora levels` for the same arguments.
#ifdef ZESTORA_LEVELS_BINARY
#include "play/LevelsTool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

std::string RunLevelsBinary(const std::string& args, int& status)
{
    // The single quotes keep a path with spaces in one shell word. Standard error joins the text,
    // so a stray message also breaks the comparison with the expected rows.
    const std::string command = std::string("'") + ZESTORA_LEVELS_BINARY + "' " + args + " 2>&1";
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return text;
    std::array<char, 4096> buffer{};
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        text.append(buffer.data(), got);
    // This is the wait status, not the bare exit code; zero means a normal exit with code 0. When
    // popen fails, the caller's -1 stays and the test's status check fails.
    status = ::pclose(pipe);
    return text;
}

TEST(LevelsBinary, PrintsTheRowsOfTheOrderAskedFor)
{
    struct Case {
        const char* args;
        LevelsOrder order;
    };
    for (const Case& c :
         {Case{"--from 3 --to 6", LevelsOrder::FreshStart}, Case{"--from 3 --to 6 --sequence", LevelsOrder::Sequence},
          Case{"--seed 7 --sequence --from 3 --to 6", LevelsOrder::Sequence}}) {
        SCOPED_TRACE(c.args);
        // Without a seed argument the rows are expected to be those of seed 1, as in the first two
        // cases.
        const unsigned seed = std::string(c.args).find("--seed 7") == std::string::npos ? 1u : 7u;
        std::ostringstream expected;
        ASSERT_EQ(RunLevelsTool(seed, 3, 6, expected, c.order), 0);
        int status = -1;
        EXPECT_EQ(RunLevelsBinary(c.args, status), expected.str());
        EXPECT_EQ(status, 0);
    }
}

} // namespace
#endif // ZESTORA_LEVELS_BINARY
