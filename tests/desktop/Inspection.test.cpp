// Looking inside a run of the real game: the scene dump, the host log and the sound
// log are the same bytes for a run and its replay; asking for them changes nothing
// else; files that cannot be written stop the run before it starts; the start state
// options and the final line's scene; the log lines for each kind of call.
#include "core/GameRandom.h"
#include "desktop/DesktopTestSupport.h"
#include "desktop/Launcher.h"
#include "desktop/RunLogs.h"
#include "desktop/Summary.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

namespace {

using namespace desktop;
using namespace desktop::test;

// What one run leaves behind, gathered by collect() so that two runs can be compared field by
// field. The dump and the logs stay empty when the options named no file for them.
struct Outputs {
    std::string summary; // without the wall time
    std::string dump, hostLog, soundLog;
    int nextRand = 0; // the next number GameRand() gives once the run is over
};

// The game's state lives in a singleton of this process, so it is reset on both sides of each
// test. Tests run the game through runLive() or replay(), which both end in collect().
class InspectionTest : public ::testing::Test {
protected:
    void SetUp() override { GameGlobalMgr::instance()->ResetForTests(); }
    void TearDown() override { GameGlobalMgr::instance()->ResetForTests(); }

    // Level 5 of the level mode for 7 s, with throws after the level has started (no
    // gift video, so no intro holds the start back).
    Options level(bool inspect, const std::string& tag) const
    {
        Options o;
        o.headless = true;
        o.dataDir = m_Data.path().string();
        o.play = true;
        o.playMode = 2;
        o.playLevel = 5;
        o.host.giftReady = false;
        // The same choices once more, as name and text pairs. replay() clears these together with
        // play, seconds and the data folder, so a replay has to take them from the session.
        o.shaping = {{"play", ""}, {"mode", "2"}, {"level", "5"}, {"gift-ready", "no"}};
        // 7 s at 60 frames a second is 420 frames, which leaves room for the last throw of
        // Throws(), released at frame 399.
        o.seconds = 7.0;
        if (inspect) {
            // The tag keeps the files of two runs in one test apart, since both runs write into
            // m_Work.
            o.dumpSceneFile = m_Work.file(tag + "-scene.json");
            // This also sets the moment of the scene dump: 4.5 s * 60 = frame 270. No screenshot
            // file is asked for.
            o.screenshotAt = 4.5;
            o.hostLogFile = m_Work.file(tag + "-host.jsonl");
            o.soundLogFile = m_Work.file(tag + "-sound.jsonl");
        }
        return o;
    }

    static std::vector<InputEvent> Throws()
    {
        std::vector<InputEvent> script;
        // Each throw takes nine frames: down at start, a move at start + 5, up at start + 9. The
        // release height comes from start % 40, so 220, 260, 320 and 390 give y = 270, 270, 250
        // and 280. No throw overlaps the next, so the script is in frame order, as runLive()
        // needs.
        for (std::uint64_t start : {220u, 260u, 320u, 390u}) {
            script.push_back({start, InputType::TouchDown, 110, 240});
            script.push_back({start + 5, InputType::TouchMove, 60, 250 + float(start % 40)});
            script.push_back({start + 9, InputType::TouchUp, 60, 250 + float(start % 40)});
        }
        return script;
    }

    // Runs live input at its frames until the end, as the window would.
    Outputs runLive(const Options& options, const std::vector<InputEvent>& script)
    {
        std::ostringstream out;
        std::ostringstream err;
        {
            // The inner block destroys the run before collect() reads its files and resets the
            // game.
            GameRun run(options, {}, out, err);
            EXPECT_TRUE(run.prepare(false)) << err.str();
            run.deliverLive({0, InputType::View, 800, 480});
            std::size_t next = 0;
            while (!run.done()) {
                // Delivers every event due at this frame before the frame is stepped. The match is
                // exact and the cursor only moves on a match, so a script out of order would stick
                // at the first event whose frame has passed.
                while (next < script.size() && script[next].frame == run.frames())
                    run.deliverLive(script[next++]);
                // Asked before the step, so a moment at 4.5 s is seen after 270 frames have run
                // and before the next one.
                run.takeScreenshotIfDue();
                run.step();
            }
            EXPECT_EQ(run.finish(), 0) << err.str();
        }
        return collect(options, out.str());
    }

    // Works on its own copy of the options and empties what the session must supply. The output
    // file names and replayFile stay. Unlike runLive() it goes through RunGame(), which does the
    // preparing, stepping and finishing itself.
    Outputs replay(Options options)
    {
        options.dataDir.clear();
        options.play = false;
        options.shaping.clear();
        options.seconds.reset();
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunGame(options, {}, out, err), 0) << err.str();
        return collect(options, out.str());
    }

    Outputs collect(const Options& options, const std::string& out)
    {
        Outputs o;
        // Drawn before the reset, so that it shows where the run left the random sequence.
        o.nextRand = GameRand();
        GameGlobalMgr::instance()->ResetForTests();
        // The wall time differs from run to run and would spoil any comparison.
        o.summary = WithoutWallTime(LastLine(out));
        if (!options.dumpSceneFile.empty())
            o.dump = ReadText(options.dumpSceneFile);
        if (!options.hostLogFile.empty())
            o.hostLog = ReadText(options.hostLogFile);
        if (!options.soundLogFile.empty())
            o.soundLog = ReadText(options.soundLogFile);
        return o;
    }

    // The player's data is kept apart from the outputs in m_Work. Runs of one test share this
    // folder, so a later run starts from what an earlier one left in it.
    TempFolder m_Data;
    TempFolder m_Work;
};

TEST_F(InspectionTest, ARunAndItsReplayWriteTheSameBytes)
{
    Options recorded = level(true, "recorded");
    recorded.recordFile = m_Work.file("session.jsonl");
    const Outputs first = runLive(recorded, Throws());
    // Two empty texts would compare equal below, so the first run must be shown to have written
    // something.
    ASSERT_FALSE(first.dump.empty());
    ASSERT_FALSE(first.hostLog.empty());
    ASSERT_FALSE(first.soundLog.empty());
    EXPECT_NE(first.soundLog.find("\"name\":\"ZS_gameready.mp3\""), std::string::npos);

    Options replayed = level(true, "replayed");
    replayed.replayFile = recorded.recordFile;
    const Outputs second = replay(replayed);
    EXPECT_EQ(second.summary, first.summary);
    EXPECT_EQ(second.dump, first.dump);
    EXPECT_EQ(second.hostLog, first.hostLog);
    EXPECT_EQ(second.soundLog, first.soundLog);
}

TEST_F(InspectionTest, AskingForNoneOfThemChangesNothing)
{
    // The same input runs twice, once with all three outputs and once with none. Comparing the
    // next random number catches an inspection that draws one, even where the final line would not
    // show it.
    const Outputs looked = runLive(level(true, "looked"), Throws());
    const Outputs plain = runLive(level(false, "plain"), Throws());
    EXPECT_EQ(looked.summary, plain.summary);
    EXPECT_EQ(looked.nextRand, plain.nextRand);
    // 7 s * 60 = 420 frames: both runs went the whole way, rather than stopping early alike.
    EXPECT_NE(plain.summary.find("\"frames\":420,"), std::string::npos) << plain.summary;
}

TEST_F(InspectionTest, TheDumpIsOfItsMomentAndTheFinalLineNamesTheScene)
{
    const Outputs o = runLive(level(true, "moment"), {});
    const auto dump = nlohmann::json::parse(o.dump);
    EXPECT_EQ(dump["frame"], 270);
    EXPECT_EQ(dump["sim_seconds"], 4.5);
    EXPECT_EQ(dump["in_transition"], false);
    EXPECT_EQ(dump["scene"]["children"][0]["type"], "PlayingGameLayer");
    // The closing brace follows directly because the wall time, normally the last field, has been
    // cut off.
    EXPECT_NE(o.summary.find("\"scene\":\"PlayingGameLayer\",\"in_transition\":false}"), std::string::npos)
        << o.summary;
}

// --- Files that cannot be written ---------------------------------------------------------

struct UnwritableCase {
    const char* name;
    // A pointer to the member lets one test body spoil a different output option in each case.
    std::string Options::*file;
};

void PrintTo(const UnwritableCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnwritableOutput : public InspectionTest, public ::testing::WithParamInterface<UnwritableCase> { };

TEST_P(UnwritableOutput, StopsTheRunBeforeItStartsWithOneLine)
{
    Options options = level(true, "unwritable");
    const std::string missing = m_Work.file("no-such-folder/out.json");
    // level(true, ...) has filled in all three outputs with usable paths; only the one under test
    // is replaced by a path in a folder that does not exist.
    options.*GetParam().file = missing;
    options.recordFile = m_Work.file("session.jsonl");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunGame(options, {}, out, err), 1);
    EXPECT_EQ(out.str(), ""); // no summary: nothing ran
    EXPECT_NE(err.str().find(missing), std::string::npos) << err.str();
    // The first line break is also the last character, so there is exactly one line. The check for
    // the path above has already ruled out an empty text.
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
    EXPECT_EQ(GameGlobalMgr::instance()->GetGameMode(), GameMode::None);
    EXPECT_FALSE(std::filesystem::exists(options.recordFile)); // no session of a run that never was
}

INSTANTIATE_TEST_SUITE_P(EachOutput, UnwritableOutput,
                         ::testing::Values(UnwritableCase{"SceneDump", &Options::dumpSceneFile},
                                           UnwritableCase{"HostLog", &Options::hostLogFile},
                                           UnwritableCase{"SoundLog", &Options::soundLogFile}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(InspectionTest, ARunThatEndsBeforeTheDumpsMomentFails)
{
    Options options = level(true, "early");
    options.seconds = 1.0;
    options.screenshotAt = 0.5;
    options.replayFile.clear();
    std::ostringstream out;
    std::ostringstream err;
    GameRun run(options, {}, out, err);
    ASSERT_TRUE(run.prepare(false));
    // The quit comes before the first step, while the dump is due at 0.5 s, which is frame 30. The
    // moment lies within the run's 1 s, so only the early end can make it missed.
    run.requestQuit(); // the host's exit, say, before the moment
    run.runHeadless();
    EXPECT_EQ(run.finish(), 1);
    EXPECT_NE(err.str().find("scene dump"), std::string::npos) << err.str();
}

// --- Start states -------------------------------------------------------------------------

TEST_F(InspectionTest, StartStatesReachTheRun)
{
    struct Case {
        int mode;
        std::optional<int> lives, total, score;
        const char* expected;
    };
    // An option left unset shows its default: three lives and a total of 0. In mode 1 the start
    // score of 250 is reported as the total score.
    for (const Case& c : {Case{2, 2, 1234, std::nullopt, "\"lives\":2,\"total_score\":1234,"},
                          Case{2, 1, std::nullopt, std::nullopt, "\"lives\":1,\"total_score\":0,"},
                          Case{1, std::nullopt, std::nullopt, 250, "\"lives\":3,\"total_score\":250,"}}) {
        Options options = level(false, "start");
        options.playMode = c.mode;
        options.playLevel = c.mode == 2 ? 3 : 1;
        options.playLives = c.lives;
        options.playTotalScore = c.total;
        options.playScore = c.score;
        // Six frames, so the final line still shows the state the run started with.
        options.seconds = 0.1;
        const Outputs o = runLive(options, {});
        EXPECT_NE(o.summary.find(c.expected), std::string::npos) << o.summary;
    }
}

// --- Log lines ----------------------------------------------------------------------------

TEST_F(InspectionTest, TheSoundLogTellsWhatASwitchKeptSilent)
{
    Options options = level(true, "silent");
    options.playMode = 1;
    options.playLevel = 1;
    options.seconds = 0.5;
    // The dump's moment, 4.5 s, lies beyond this half-second run, and a run that ends before its
    // dump fails; runLive() expects status 0.
    options.dumpSceneFile.clear();
    options.screenshotAt.reset();
    // The player switched effects off in an earlier session.
    zen::SettingsStore& store = zen::SettingsStore::instance();
    // Written into the folder the run gets as its data folder, and closed before the run starts.
    store.open(m_Data.file("settings.txt"));
    store.setBoolForKey("m_isSound", false);
    store.close();
    runLive(options, {});
    const std::string log = ReadText(options.soundLogFile);
    // A silenced effect still gets its line; only "audible" tells that it was not heard.
    EXPECT_NE(log.find("{\"frame\":0,\"kind\":\"effect\",\"name\":\"ZS_gameready.mp3\",\"action\":\"play\","
                       "\"audible\":false}\n"),
              std::string::npos)
        << log;
    // The play scene stops the music whatever the switch says.
    EXPECT_NE(log.find("{\"frame\":0,\"kind\":\"music\",\"name\":null,\"action\":\"stop\",\"audible\":true}\n"),
              std::string::npos)
        << log;
}

// A run killed now leaves on the disk every line of the frames it has run.
TEST_F(InspectionTest, EachFramesLinesReachTheDiskWhenTheFrameEnds)
{
    Options options = level(true, "live");
    std::ostringstream out;
    std::ostringstream err;
    GameRun run(options, {}, out, err);
    ASSERT_TRUE(run.prepare(false)) << err.str();
    run.step();
    // Read while the run is still alive and before finish(), so lines held back in a buffer would
    // be missing here.
    const std::string sounds = ReadText(options.soundLogFile);
    EXPECT_NE(sounds.find("\"name\":\"ZS_blade_1.mp3\",\"action\":\"preload\""), std::string::npos) << sounds;
    EXPECT_TRUE(sounds.ends_with("}\n"));
    EXPECT_NE(ReadText(options.hostLogFile).find("\"op\":\"GetGiftADStatus\""), std::string::npos);
    // One step is far short of the dump's moment at 4.5 s, so the status is not checked.
    run.finish();
}

TEST(HostLogLines, GiveEachAnswerItsForm)
{
    struct Case {
        const char* op;
        const char* signature;
        std::vector<int> args;
        std::optional<int> answer;
        const char* line;
    };
    const Case cases[] = {
        {"GoogleShowInterstitial2",
         "(III)V",
         {1, 2, 0},
         0,
         R"({"frame":0,"op":"GoogleShowInterstitial2","signature":"(III)V","args":[1,2,0],"answer":null})"},
        {"GetVideoADStatus",
         "()I",
         {},
         1,
         R"({"frame":0,"op":"GetVideoADStatus","signature":"()I","args":[],"answer":1})"},
        {"GetGiftADStatus",
         "()I",
         {},
         std::nullopt,
         R"({"frame":0,"op":"GetGiftADStatus","signature":"()I","args":[],"answer":"skipped"})"},
        {"GoogleLike",
         "()V",
         {},
         std::nullopt,
         R"({"frame":0,"op":"GoogleLike","signature":"()V","args":[],"answer":"skipped"})"},
    };
    // Every expected line says frame 0, and earlier tests in this process may have moved the
    // Director on.
    zen::Director::instance().reset();
    TempFolder folder;
    JsonLinesFile file;
    const desktop::Result<> opened = file.open(folder.file("host.jsonl"));
    ASSERT_TRUE(opened) << desktop::MessageOf(opened);
    HostLog log(file);
    std::string expected;
    for (const Case& c : cases) {
        log.onHostCall(c.op, c.signature, c.args, c.answer);
        expected += std::string(c.line) + "\n";
    }
    log.onHostCallback(1, 0);
    expected += R"({"frame":0,"callback":"onGameCall","args":[1,0]})"
                "\n";
    // The lines must be on the disk before the file is read back. The whole text is compared, so
    // order and extra lines count as well.
    file.flush();
    EXPECT_EQ(ReadText(folder.file("host.jsonl")), expected);
}

TEST(FinalLine, EndsWithTheSceneAndTheTransitionBeforeTheWallTime)
{
    struct Case {
        std::string scene;
        bool inTransition;
        const char* tail;
    };
    // An empty scene name becomes null rather than an empty string, and 1.25 s is written with
    // three decimals, as 1.250.
    for (const Case& c :
         {Case{"", false, R"("scene":null,"in_transition":false,"wall_seconds":1.250})"},
          Case{"PlayingGameLayer", true, R"("scene":"PlayingGameLayer","in_transition":true,"wall_seconds":1.250})"}}) {
        RunSummary summary;
        summary.scene = c.scene;
        summary.inTransition = c.inTransition;
        summary.wallSeconds = 1.25;
        const std::string line = FormatSummary(summary);
        EXPECT_TRUE(line.ends_with(c.tail)) << line;
        // The check above sees only the end of the line; this one makes sure that the whole of it
        // is valid JSON.
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
}

} // namespace
