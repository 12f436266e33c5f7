// The built-in player through a whole desktop run: it throws and cuts through the real
// input path, and its recorded session replays without it to the same final line.
#include "desktop/BalanceTool.h"
#include "desktop/DesktopTestSupport.h"
#include "desktop/Launcher.h"
#include "desktop/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using namespace desktop;
using namespace desktop::test;

// Plays whole headless games with the built-in player and compares their final JSON lines, with
// the wall time taken out since it differs from run to run. Runs share one process and one global
// game manager, so that manager is reset around each test and after each run; without it a second
// run would start from what the first had loaded. The tests after these check which options go
// together, and the balance tool built on such runs: its output must not change with the number of
// processes, and its command line is read or refused.
class BotRunTest : public ::testing::Test {
protected:
    void SetUp() override { GameGlobalMgr::instance()->ResetToUnloadedState(); }
    void TearDown() override { GameGlobalMgr::instance()->ResetToUnloadedState(); }

    // Takes the arguments by value and adds to them, parses them as the command line would be,
    // plays the run and returns the last line printed, which holds its figures.
    std::string run(std::vector<std::string> args)
    {
        args.push_back("--headless");
        // A replay is started without the fixture's data folder; other runs get it, so they don't
        // touch the player's own.
        if (std::find(args.begin(), args.end(), "--replay") == args.end())
            args.insert(args.end(), {"--data-dir", m_Data.path().string()});
        ParsedOptions parsed = ParseOptions(args);
        EXPECT_EQ(parsed.error, "");
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunGame(parsed.options, {}, out, err), 0) << err.str();
        // A test may call this several times, and the fixture's own reset comes just at its start
        // and end.
        GameGlobalMgr::instance()->ResetToUnloadedState();
        return LastLine(out.str());
    }

    // Reads a whole number from the JSON line without parsing it. A missing key gives -1, which
    // fails the checks for more than zero.
    static int Field(const std::string& line, const std::string& key)
    {
        const std::size_t at = line.find("\"" + key + "\":");
        // The 3 steps over the two quotes and the colon: for max_level the number starts 9 + 3 =
        // 12 characters after the opening quote.
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 3);
    }

    // gtest builds a new fixture for each test, so runs share this folder within a test but not
    // across tests.
    TempFolder m_Data;
    TempFolder m_Work;
};

TEST_F(BotRunTest, ItPlaysALevelAndItsSessionReplaysWithoutIt)
{
    const std::string session = m_Work.file("bot.jsonl");
    // The run is meant to end after one level; the 120 seconds bound it if the level doesn't end.
    const std::string played = run({"--play", "--mode", "2", "--level", "3", "--bot", "--bot-seed", "7",
                                    "--end-after-levels", "1", "--seconds", "120", "--record", session});
    EXPECT_GT(Field(played, "knives_thrown"), 5) << played;
    EXPECT_GT(Field(played, "fruits_cut"), 5) << played;
    EXPECT_EQ(Field(played, "levels_played"), 1) << played;
    EXPECT_EQ(Field(played, "max_level"), 3) << played;

    // The replay is given the session file and no bot options, so the throws have to come from the
    // recording.
    EXPECT_EQ(WithoutWallTime(run({"--replay", session})), WithoutWallTime(played));
}

TEST_F(BotRunTest, TheSameSeedPlaysTheSameRun)
{
    // The balance tool's figures rest on this: a run depends on its seeds alone.
    const std::string a = run({"--play", "--mode", "1", "--bot", "--bot-seed", "1", "--seconds", "30"});
    // The run with seed 2 comes between the two with seed 1, so anything it left behind in the
    // process or the data folder would show in the last comparison. The two seeds are not required
    // to differ in outcome.
    const std::string b = run({"--play", "--mode", "1", "--bot", "--bot-seed", "2", "--seconds", "30"});
    EXPECT_GT(Field(a, "knives_thrown"), 0);
    EXPECT_GT(Field(b, "knives_thrown"), 0);
    EXPECT_EQ(WithoutWallTime(run({"--play", "--mode", "1", "--bot", "--bot-seed", "1", "--seconds", "30"})),
              WithoutWallTime(a));
}

TEST(BotOptions, ASeedNeedsTheBot)
{
    EXPECT_EQ(ParseOptions(std::vector<std::string>{"--bot-seed", "3"}).error, "--bot-seed needs --bot");
    EXPECT_EQ(ParseOptions(std::vector<std::string>{"--mode", "1"}).error,
              "--mode and --level need --play (--mode also goes with --bot)");
    // The bot alone is enough for a mode, without --play.
    EXPECT_EQ(ParseOptions(std::vector<std::string>{"--bot", "--mode", "1"}).error, "");
}

} // namespace

namespace {

TEST(BalanceTool, TheFiguresDoNotDependOnTheNumberOfProcesses)
{
    std::string outputs[2];
    // One process and three for six runs, so the second sweep finishes its runs in another order
    // than the first may.
    const int jobs[] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        desktop::BalanceCommand command;
        command.from = 1;
        command.to = 3;
        command.runs = 2;
        command.jobs = jobs[i];
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(desktop::RunBalanceTool(command, out, err), 0) << err.str();
        outputs[i] = out.str();
    }
    // The whole output is compared, table included; progress goes to the error stream and has no
    // part in it.
    EXPECT_EQ(outputs[0], outputs[1]);
    // rfind from position 0 tests for a prefix: level 1 must open the output.
    EXPECT_EQ(outputs[0].rfind("{\"level\":1,\"runs\":2,", 0), 0u) << outputs[0];
    EXPECT_NE(outputs[0].find("{\"level\":3,\"runs\":2,"), std::string::npos) << outputs[0];
    EXPECT_NE(outputs[0].find("level  runs   won"), std::string::npos) << outputs[0];
}

// One command line and what should come of it. The name becomes part of the gtest name, so it must
// be unique and made of letters, digits or underscores.
struct BalanceArgs {
    const char* name;
    std::vector<std::string> args;
    const char* error; // "" when good
};

class BalanceCommandLine : public ::testing::TestWithParam<BalanceArgs> { };

TEST_P(BalanceCommandLine, IsReadOrRefusedWithOneLine)
{
    const desktop::BalanceCommand command = desktop::ParseBalanceCommand(GetParam().args);
    if (*GetParam().error == '\0') {
        EXPECT_EQ(command.error, "");
    } else {
        // A part of the message is enough, so the rows needn't repeat its full wording.
        EXPECT_NE(command.error.find(GetParam().error), std::string::npos) << command.error;
    }
}

// The Stray row also lacks --to and --runs, yet expects the complaint about the unknown argument:
// that one is reported first. The limits are tried just below their low end, with level 0 and 0
// runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceCommandLine,
    ::testing::Values(BalanceArgs{"Good", {"--from", "4", "--to", "9", "--runs", "3", "--jobs", "2"}, ""},
                      BalanceArgs{"JobsOptional", {"--from", "4", "--to", "4", "--runs", "1"}, ""},
                      BalanceArgs{"RunsMissing", {"--from", "4", "--to", "9"}, "needs --from A --to B --runs R"},
                      BalanceArgs{"Backwards", {"--from", "9", "--to", "4", "--runs", "1"}, "--from is after --to"},
                      BalanceArgs{"NoSuchLevel", {"--from", "0", "--to", "4", "--runs", "1"}, "from 1 to 999"},
                      BalanceArgs{"NoRuns", {"--from", "1", "--to", "4", "--runs", "0"}, "from 1 to 100000"},
                      BalanceArgs{"Stray", {"--from", "1", "--level", "4"}, "unexpected argument '--level'"},
                      BalanceArgs{"NoValue", {"--from"}, "--from needs a value"},
                      BalanceArgs{"Flags", {"--quiet", "--from", "1", "--to", "2", "--runs", "1", "--fixed"}, ""},
                      BalanceArgs{"Report", {"--from", "1", "--to", "2", "--runs", "1", "--report", "a.html"}, ""},
                      BalanceArgs{"ReportNeedsAFile",
                                  {"--from", "1", "--to", "2", "--runs", "1", "--report"},
                                  "--report needs a value"}),
    [](const ::testing::TestParamInfo<BalanceArgs>& row) { return std::string(row.param.name); });

} // namespace

namespace {

TEST_F(BotRunTest, DrawingEveryFrameChangesNothing)
{
    // No bot seed is given, so both runs rest on the same default.
    const std::vector<std::string> busy{"--play", "--mode", "1", "--bot", "--seconds", "90"};
    std::vector<std::string> drawn = busy;
    drawn.push_back("--draw-every-frame");
    // C++ doesn't fix which of the two runs goes first; the reset at the end of run() gives both
    // the same start either way.
    EXPECT_EQ(WithoutWallTime(run(drawn)), WithoutWallTime(run(busy)));
}

} // namespace
