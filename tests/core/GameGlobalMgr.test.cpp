// The global game state: launch, the persisted keys, records and the finger-tips rule.
#include "core/GameGlobalMgr.h"

#include "core/CoreTestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using Call = RecordingHost::Call;

// The call expected when a value is reported. The signature uses JNI notation for two ints and no
// result. In the cases below, board 0 takes the mode 1 record, board 1 the mode 2 record and board
// 2 the highest level.
Call Upload(int score, int board)
{
    return Call{"GoogleUploadLB", "(II)V", {score, board}};
}

zen::SettingsStore& Store()
{
    return zen::SettingsStore::instance();
}

GameGlobalMgr& Global()
{
    return *GameGlobalMgr::instance();
}

TEST(GameGlobalMgr, FirstLaunchStartsWithDefaultsAndReportsNothing)
{
    CoreTestEnv env;
    // One fruit is enough to show that the launch loads the catalogue as well as the settings; key
    // 4 is looked up at the end.
    env.writeFile("FruitsData.xml",
                  "<Fruits><Fruit Pic=\"a\" Num=\"4\" Size=\"1\" Score=\"1\"><CutPic>"
                  "<LeftCut value=\"l\"/><RightCut value=\"r\"/><JuicePlist value=\"j\"/>"
                  "</CutPic></Fruit></Fruits>");
    Global().LoadGameData();

    EXPECT_TRUE(Global().GetBgMusic());
    EXPECT_TRUE(Global().GetEffectMusic());
    EXPECT_EQ(Global().GetModeRecordScore(GameMode::ScoreGame), 0);
    EXPECT_EQ(Global().GetModeRecordScore(GameMode::Levels), 0);
    EXPECT_EQ(Global().GetModeLife(), 3);
    EXPECT_EQ(Global().GetCurrentLevel(), 1);
    EXPECT_EQ(Global().GetSiginFlag(), 1);
    EXPECT_EQ(Global().GetRewardNum(), 0);
    EXPECT_TRUE(Global().GetRelifeFlag());
    EXPECT_EQ(Global().GetTopLevel(), 0);
    EXPECT_TRUE(Global().GetFruitList().contains(4));
    // Nothing is stored, so both records and the highest level read as 0, and a launch reports
    // only values above zero.
    EXPECT_TRUE(env.host().calls().empty());
}

TEST(GameGlobalMgr, LaunchRestartsTheRun)
{
    CoreTestEnv env;
    // Each value set here differs from the one a launch gives, so a field that the launch forgot
    // to reset would keep its old value and fail below.
    Global().SetModeLife(1);
    Global().SetCurrentLevel(17);
    Global().setGoogleSigin(0);
    Global().SetRewardNum(9);
    Global().SetRelifeFlag(false);
    Global().LoadGameData();
    EXPECT_EQ(Global().GetModeLife(), 3);
    EXPECT_EQ(Global().GetCurrentLevel(), 1);
    EXPECT_EQ(Global().GetSiginFlag(), 1);
    EXPECT_EQ(Global().GetRewardNum(), 0);
    EXPECT_TRUE(Global().GetRelifeFlag());
}

TEST(GameGlobalMgr, LaunchLeavesNothingOfAnEarlierRun)
{
    CoreTestEnv env;
    Global().SetGameMode(GameMode::Levels);
    Global().SetTotalScore(870);
    Global().SetLevelSuccess(true);
    Global().SetLevelCombo(12);
    Global().SetGiftType(3);
    Global().SetKnifeTotal(40);
    // The launch has to clear the whole run state, including fields the game would otherwise carry
    // over, such as a combo of 12 or a knife total of 40.
    Global().LoadGameData();
    const GameRunState& run = Global().RunState();
    EXPECT_EQ(run.GameMode, GameMode::None);
    EXPECT_EQ(run.TotalScore, 0);
    EXPECT_FALSE(run.LevelSuccess);
    EXPECT_EQ(run.LevelCombo, 0);
    EXPECT_EQ(run.GiftType, 0);
    EXPECT_EQ(run.KnifeTotal, 0);
    // Not set by this test: a launch leaves this flag at 1, unlike the other numbers checked here,
    // which go back to 0.
    EXPECT_EQ(run.TipsFlag, 1);
}

struct ReportCase {
    const char* name;
    friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
    // Stored before the launch as Mode1_Record, Mode2_Record and Top_Level, in that order.
    int mode1, mode2, top;
    // Compared as a whole list, so the order of the reports counts, and so does any additional
    // call to the host.
    std::vector<Call> reports;
};

// Each value is judged on its own: with -5, -1 and 3 only the 3 goes out, to board 2, and the two
// skipped values do not shift its board number.
const ReportCase kReportCases[] = {
    {"AllThreeInBoardOrder", 120, 340, 7, {Upload(120, 0), Upload(340, 1), Upload(7, 2)}},
    {"OnlyPositiveValues", 0, 340, 0, {Upload(340, 1)}},
    {"NegativeValuesAreNotReported", -5, -1, 3, {Upload(3, 2)}},
    {"TopLevelAlone", 0, 0, 12, {Upload(12, 2)}},
};

class LaunchReport : public testing::TestWithParam<ReportCase> { };

TEST_P(LaunchReport, ReportsStoredValuesAboveZero)
{
    const ReportCase& c = GetParam();
    CoreTestEnv env;
    Store().setIntegerForKey("Mode1_Record", c.mode1);
    Store().setIntegerForKey("Mode2_Record", c.mode2);
    Store().setIntegerForKey("Top_Level", c.top);
    // The values must be in the store by now, because the launch both reads and reports them.
    Global().LoadGameData();
    EXPECT_EQ(env.host().calls(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(GameGlobalMgr, LaunchReport, testing::ValuesIn(kReportCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A stored setting, as an integer or as a text that a damaged or hand-edited file
// might hold, and what the launch makes of it.
struct StoredSettingCase {
    const char* name;
    friend void PrintTo(const StoredSettingCase& c, std::ostream* os) { *os << c.name; }
    const char* key;
    // The type held here decides how the value is stored: an int through the integer setter, a
    // text through the string setter, which can plant something that is not a number.
    std::variant<int, std::string> stored;
    // Each row stores one key only, so the other expected values are the defaults: both switches
    // on and a record of 0.
    bool music, sound;
    int mode1Record;
};

// Only a stored 0 turns a switch off; 7, -1 and unreadable text all leave it on. A record has to
// be a number as a whole: "12x" gives the default 0, not 12.
const StoredSettingCase kStoredSettingCases[] = {
    {"SoundOff", "m_isSound", 0, true, false, 0},
    {"SoundOne", "m_isSound", 1, true, true, 0},
    {"SoundOtherValue", "m_isSound", 7, true, true, 0},
    {"SoundNegative", "m_isSound", -1, true, true, 0},
    {"SoundNotANumber", "m_isSound", std::string("off"), true, true, 0},
    {"MusicOff", "m_BackMusicFlag", 0, false, true, 0},
    {"MusicOtherValue", "m_BackMusicFlag", 2, true, true, 0},
    {"MusicNotANumber", "m_BackMusicFlag", std::string("no"), true, true, 0},
    {"RecordNotANumber", "Mode1_Record", std::string("12x"), true, true, 0},
    {"RecordStored", "Mode1_Record", 450, true, true, 450},
};

class StoredSetting : public testing::TestWithParam<StoredSettingCase> { };

TEST_P(StoredSetting, LoadsAsTheLaunchReadsIt)
{
    const StoredSettingCase& c = GetParam();
    CoreTestEnv env;
    // get_if() returns null when the row holds a text, which leads to the other branch.
    if (const int* value = std::get_if<int>(&c.stored))
        Store().setIntegerForKey(c.key, *value);
    else
        Store().setStringForKey(c.key, std::get<std::string>(c.stored));
    // No LoadGameData() is called here: relaunch() runs the launch itself, and the values checked
    // below are the ones it read back.
    env.relaunch();
    EXPECT_EQ(Global().GetBgMusic(), c.music);
    EXPECT_EQ(Global().GetEffectMusic(), c.sound);
    EXPECT_EQ(Global().GetModeRecordScore(GameMode::ScoreGame), c.mode1Record);
}

INSTANTIATE_TEST_SUITE_P(GameGlobalMgr, StoredSetting, testing::ValuesIn(kStoredSettingCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(GameGlobalMgr, SwitchesAndLevelRecordSurviveARelaunch)
{
    CoreTestEnv env;
    Global().LoadGameData();
    Global().setBgMusic(false);
    Global().setEffectMusic(false);
    Global().SetTopLevel(23);
    EXPECT_TRUE(env.host().calls().empty()); // the highest level waits for the next launch

    env.relaunch();
    EXPECT_FALSE(Global().GetBgMusic());
    EXPECT_FALSE(Global().GetEffectMusic());
    EXPECT_EQ(Global().GetTopLevel(), 23);
    // Exactly one report: the level set before the relaunch goes to board 2, and both mode records
    // are still 0 and stay silent.
    EXPECT_EQ(env.host().calls(), std::vector<Call>{Upload(23, 2)});
    // The switches are stored as integers under their own keys.
    EXPECT_EQ(Store().getIntegerForKey("m_BackMusicFlag", -1), 0);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Store().getIntegerForKey("m_isSound", -1), 0);

    // Switching back on must store a 1 over the 0, not merely change the value in memory.
    Global().setBgMusic(true);
    EXPECT_EQ(Store().getIntegerForKey("m_BackMusicFlag", -1), 1);
}

// Each switch reaches the file in one write: its setter writes and the flush after it
// has nothing left to do.
TEST(GameGlobalMgr, EachSwitchWritesTheFileOnce)
{
    CoreTestEnv env;
    Global().LoadGameData();
    // Runs the same check on both setters through member pointers. Both switches are on after this
    // launch, so passing false is a real change that has to be written.
    for (void (GameGlobalMgr::*setter)(bool) : {&GameGlobalMgr::setBgMusic, &GameGlobalMgr::setEffectMusic}) {
        // Taken anew for each setter, so that the write made by the first is not counted for the
        // second.
        const auto before = Store().writeCount();
        (Global().*setter)(false);
        EXPECT_EQ(Store().writeCount(), before + 1);
    }
}

struct RecordCase {
    const char* name;
    friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }
    // Kept as an int and converted with GameModeOf(), so that rows can also use 0 and 3, which
    // belong to neither record.
    int mode;
    int score;
    int mode1Cache, mode2Cache; // after the call, with 500 and 800 before
    std::vector<Call> reports;
    // Read from the store rather than through the getters, to show that the new record was saved
    // and the other mode's stored record was left alone.
    int mode1Stored, mode2Stored;
};

// SetRecordScore() makes no comparison: in mode 2 a score of 10 replaces 800 and is reported too.
// Keeping the better score is therefore up to the caller, as EndRunWith100() further down does.
const RecordCase kRecordCases[] = {
    {"Mode1", 1, 900, 900, 800, {Upload(900, 0)}, 900, 800},
    {"Mode2", 2, 1200, 500, 1200, {Upload(1200, 1)}, 500, 1200},
    {"LowerScoreStillReplaces", 2, 10, 500, 10, {Upload(10, 1)}, 500, 10},
    {"ModeZeroTouchesNoRecord", 0, 999, 500, 800, {}, 500, 800},
    {"ModeThreeTouchesNoRecord", 3, 999, 500, 800, {}, 500, 800},
};

class RecordScore : public testing::TestWithParam<RecordCase> { };

TEST_P(RecordScore, ReplacesTheRecordOfTheModePlayed)
{
    const RecordCase& c = GetParam();
    CoreTestEnv env;
    Store().setIntegerForKey("Mode1_Record", 500);
    Store().setIntegerForKey("Mode2_Record", 800);
    Global().LoadGameData();
    // The launch has just reported the stored 500 and 800. Those calls must go, or they would be
    // counted as reports of the new score.
    env.host().clearCalls();
    Global().SetGameMode(GameModeOf(c.mode));

    Global().SetRecordScore(c.score);
    EXPECT_EQ(Global().GetModeRecordScore(GameMode::ScoreGame), c.mode1Cache);
    EXPECT_EQ(Global().GetModeRecordScore(GameMode::Levels), c.mode2Cache);
    EXPECT_EQ(env.host().calls(), c.reports);
    EXPECT_EQ(Store().getIntegerForKey("Mode1_Record", -1), c.mode1Stored);
    EXPECT_EQ(Store().getIntegerForKey("Mode2_Record", -1), c.mode2Stored);
    // Holds for every row, so in modes 0 and 3 the 999 comes back from here although both records
    // still read 500 and 800.
    EXPECT_EQ(Global().GetRecordScore(), c.score);
}

INSTANTIATE_TEST_SUITE_P(GameGlobalMgr, RecordScore, testing::ValuesIn(kRecordCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(GameGlobalMgr, ModeRecordOfAnyModeButOneIsTheLevelModeRecord)
{
    CoreTestEnv env;
    Store().setIntegerForKey("Mode1_Record", 111);
    Store().setIntegerForKey("Mode2_Record", 222);
    Global().LoadGameData();
    // Only mode 1 has a branch of its own; everything else, even the out-of-range -1, ends at the
    // mode 2 record of 222.
    for (int mode : {0, 2, 3, -1})
        EXPECT_EQ(Global().GetModeRecordScore(GameModeOf(mode)), 222) << mode;
    EXPECT_EQ(Global().GetModeRecordScore(GameMode::ScoreGame), 111);
}

TEST(GameGlobalMgr, RecordIsReadFromTheStore)
{
    CoreTestEnv env;
    Global().LoadGameData();
    Global().SetGameMode(GameMode::Levels);
    // Planted behind the manager's back after the launch loaded 0 for both. Getting 77 and 9 back
    // shows that these two getters ask the store and do not return what the launch saw.
    Store().setIntegerForKey("Mode2_Record", 77);
    Store().setIntegerForKey("Top_Level", 9);
    EXPECT_EQ(Global().GetRecordScore(), 77);
    EXPECT_EQ(Global().GetTopLevel(), 9);
}

struct TipsCase {
    const char* name;
    friend void PrintTo(const TipsCase& c, std::ostream* os) { *os << c.name; }
    int mode, mode1Record, mode2Record;
    int tips;
};

// The limit is tested from both sides: 299 still shows the tips and 300 does not. In the first
// four rows the other mode's record lies on the opposite side of 300, so looking at the wrong
// record would give the wrong answer. With no mode chosen there are no tips, even though both
// records are 0.
const TipsCase kTipsCases[] = {
    {"Mode1At299", 1, 299, 5000, 1}, {"Mode1At300", 1, 300, 0, 0}, {"Mode2At299", 2, 5000, 299, 1},
    {"Mode2At300", 2, 0, 300, 0},    {"FirstGame", 2, 0, 0, 1},    {"NoModeChosen", 0, 0, 0, 0},
};

class TipsTime : public testing::TestWithParam<TipsCase> { };

TEST_P(TipsTime, ShowsTheTipsBelowARecordOf300)
{
    const TipsCase& c = GetParam();
    CoreTestEnv env;
    Store().setIntegerForKey("Mode1_Record", c.mode1Record);
    Store().setIntegerForKey("Mode2_Record", c.mode2Record);
    Global().LoadGameData();
    Global().SetGameMode(GameModeOf(c.mode));
    EXPECT_EQ(Global().GetTipsTime(), c.tips);
    // The cleared flag does not stick: the record rule decides again.
    Global().SaveTipsTime();
    EXPECT_EQ(Global().GetTipsTime(), c.tips);
}

INSTANTIATE_TEST_SUITE_P(GameGlobalMgr, TipsTime, testing::ValuesIn(kTipsCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(GameGlobalMgr, TipsFollowARecordSetThisRun)
{
    CoreTestEnv env;
    Global().LoadGameData();
    Global().SetGameMode(GameMode::ScoreGame);
    // Asserted first so that the 0 below can only come from the new record; a run that started
    // without tips would prove nothing.
    ASSERT_EQ(Global().GetTipsTime(), 1);
    Global().SetRecordScore(300);
    EXPECT_EQ(Global().GetTipsTime(), 0);
}

// --- A settings file that cannot be read at launch ------------------------------------

// The player's file holds a record, a level and the music switched off; the launch
// cannot read it, and the run plays on defaults until it can.
class UnreadableAtLaunch : public testing::Test {
protected:
    void SetUp() override
    {
        // These values are written while the file can still be read; the failing opener is put in
        // place only afterwards.
        Store().setIntegerForKey("Mode1_Record", 4321);
        Store().setIntegerForKey("Top_Level", 40);
        Store().setIntegerForKey("m_BackMusicFlag", 0);
        // A snapshot of the file as the earlier run left it, against which the tests check that
        // nothing has overwritten it.
        m_Bytes = FileBytes();
        // Stands in for opening the file and fails as the system call would, with -1 and errno
        // set. It looks at m_Failing on each call, so a test makes the file readable again just by
        // clearing that member.
        Store().setReadOpener([this](const char* path, int flags) {
            if (m_Failing) {
                errno = EIO;
                return -1;
            }
            return ::open(path, flags);
        });
        Store().setProblemHandler(
            [this](zen::SettingsStore::Problem problem, const std::string&) { m_Problems.push_back(problem); });
        // Opens the same file again, now through the failing opener. This has to come after the
        // opener and the problem handler are set and before the launch, which then finds no stored
        // values.
        Store().open(m_Env.settingsPath());
        Global().LoadGameData();
        Global().SetGameMode(GameMode::ScoreGame);
    }
    // Both callbacks hold a pointer to this fixture, while the store is a singleton that outlives
    // it. They have to be removed before the fixture's members are destroyed.
    void TearDown() override
    {
        Store().setReadOpener(nullptr);
        Store().setProblemHandler(nullptr);
    }
    // Reads with its own stream and not through the store, so it works while the store's opener is
    // failing. Binary mode keeps the bytes exactly as they are on disk.
    std::string FileBytes() const
    {
        std::ifstream in(m_Env.settingsPath(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // As the result board does when a run of mode 1 ends with 100 points.
    void EndRunWith100()
    {
        // While the file cannot be read the record looks like 0, so 100 passes this comparison
        // although the file holds 4321.
        if (100 >= Global().GetRecordScore())
            Global().SetRecordScore(100);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    CoreTestEnv m_Env;
    bool m_Failing = true;
    std::string m_Bytes;
    std::vector<zen::SettingsStore::Problem> m_Problems;
};

TEST_F(UnreadableAtLaunch, ARecordSetMeanwhileKeepsTheStoredOneOnceReadable)
{
    EXPECT_EQ(Global().GetModeRecordScore(GameMode::ScoreGame), 0) << "nothing could be read";
    EndRunWith100();
    Global().SetTopLevel(41);
    EXPECT_EQ(FileBytes(), m_Bytes) << "nothing written over a file not read";

    // From here on the file can be opened, but nothing has been read yet; the next getter that
    // asks the store sets that off.
    m_Failing = false;
    // The run's 100 and the stored 4321 are brought together and the larger one wins. The level
    // goes the same way, where this run's 41 beats the stored 40.
    EXPECT_EQ(Global().GetRecordScore(), 4321) << "a read tries the file again";
    EXPECT_EQ(Global().GetModeRecordScore(GameMode::ScoreGame), 4321);
    EXPECT_EQ(Global().GetTopLevel(), 41) << "the larger of the stored and this run's";
    EXPECT_FALSE(Global().GetBgMusic()) << "a switch not touched this run is the file's";
    EXPECT_EQ(Global().GetTipsTime(), 0) << "the tips follow the stored record";
    // Checks that the combined values also reached the file and were not only held in memory.
    m_Env.relaunch();
    EXPECT_EQ(Global().GetModeRecordScore(GameMode::ScoreGame), 4321);
    EXPECT_EQ(Global().GetTopLevel(), 41);
    EXPECT_FALSE(Global().GetBgMusic());
}

TEST_F(UnreadableAtLaunch, ASwitchChangedMeanwhileKeepsThisRunsChoice)
{
    // The switch ends where the defaults had put it, yet it counts as changed by the player.
    // Comparing the final value with the default would miss that and bring back the stored "off".
    Global().setBgMusic(false);
    Global().setBgMusic(true);
    m_Failing = false;
    // A write also makes the store try the file again. This one has to combine the stored values
    // with this run's before saving, or the record of 4321 would be lost.
    Global().setEffectMusic(false);
    EXPECT_TRUE(Global().GetBgMusic());
    EXPECT_EQ(Global().GetModeRecordScore(GameMode::ScoreGame), 4321);
    m_Env.relaunch();
    EXPECT_TRUE(Global().GetBgMusic());
    EXPECT_FALSE(Global().GetEffectMusic());
    EXPECT_EQ(Global().GetModeRecordScore(GameMode::ScoreGame), 4321);
}

TEST_F(UnreadableAtLaunch, ARunThatEndsBeforeTheReadLeavesTheFileAndSaysSo)
{
    EndRunWith100();
    // The file is still unreadable at this point, so the 100 points cannot be saved. They are
    // given up, and the stored file stays as it was.
    Store().close();
    EXPECT_EQ(FileBytes(), m_Bytes);
    // The order matters: first the failed save is reported, then, at closing, the loss of what was
    // waiting.
    EXPECT_EQ(m_Problems,
              (std::vector<zen::SettingsStore::Problem>{zen::SettingsStore::Problem::NotSaved,
                                                        zen::SettingsStore::Problem::LostAtClose}));
}

} // namespace
