// The final results of a run through the stage: the fly-out-and-back in mode 2, the
// rows in place in mode 1, the records and the highest level, and what a fresh start
// reads back from the settings file afterwards.
#include "BoardStage.h"
#include "support/LayoutFile.h"

namespace boards::test {
namespace {

using Sounds = std::vector<std::string>;

// Plays lost runs out on a staged result board and checks what is shown, sounded, reported to the
// host and saved. Where old values matter, they are stored before endLevel opens the board; step
// then moves the clock to the moments to be looked at. The steps add up, so changing one shifts
// every later check in that test. Where the settings matter, readBack comes at the end and is held
// against the values stored at the start.
class RecordsTest : public BoardStage {
protected:
    // The mode goes first because records are kept per mode: a record stored under mode 1 or 2 is
    // expected back under that mode, with the other at 0. Call this before endLevel, so that the
    // board has these values to compare with.
    void storeRecords(int mode, int record, int topLevel)
    {
        global()->SetGameMode(GameModeOf(mode));
        global()->SetRecordScore(record);
        global()->SetTopLevel(topLevel);
    }
};

// Level 12 beats the stored 9 while 640 stays under 900, so this run raises the highest level and
// leaves the record alone.
TEST_F(RecordsTest, LastLifeLostWithoutReviveFliesOutAndBackWithTheResults)
{
    storeRecords(2, 900, 9);
    EndLevelLayer* b = endLevel({.mode = 2,
                                 .level = 12,
                                 .success = false,
                                 .complete = 30,
                                 .combo = 1,
                                 .lives = 1,
                                 .total = 640,
                                 .relife = false});
    step(2.85);
    EXPECT_EQ(host().countOf("GetVideoADStatus"), 0); // the revive was used already
    // Drops the sounds of the level board, so that the exact lists below hold just the slide out
    // and then the slide back.
    clearSounds();
    step(1.2); // 4.05 s: leaving through the top
    EXPECT_EQ(sounds(), (Sounds{"ZS_slide.mp3"}));
    EXPECT_GT(b->getPositionY(), 0.0f);
    EXPECT_TRUE(has("ui_zi_gsb.png"));
    step(0.4); // 4.45 s: changed while out of sight
    EXPECT_EQ(sounds(), (Sounds{"ZS_slide.mp3", "ZS_slide.mp3"}));
    EXPECT_FALSE(has("ui_zi_gsb.png"));
    EXPECT_FALSE(has("text:30%"));
    EXPECT_FALSE(has("text:640"));
    EXPECT_FALSE(has("ui_life_1.png"));
    EXPECT_TRUE(has("ui_zi_fr.png"));
    step(0.7); // 5.15 s: back
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.0f);
    EXPECT_TRUE(has("ui_zi_fr.png")) << "title";
    EXPECT_EQ(host().countOf("GoogleShowInterstitial2"), 0);
    step(0.1); // 5.25 s
    EXPECT_EQ(host().countOf("GoogleShowInterstitial2"), 1);
    step(0.2); // 5.45 s
    EXPECT_TRUE(has("Complete_top.png")) << "top caption";
    std::optional<Shown> level = find("text:12");
    // Ends the test if the label is missing, since the next line dereferences the optional.
    ASSERT_TRUE(level) << "level reached";
    EXPECT_FLOAT_EQ(level->scale, 0.6f);
    step(0.4);
    EXPECT_TRUE(has("Complete_total.png")) << "total caption";
    EXPECT_TRUE(has("text:640")) << "total";
    step(0.4); // 6.25 s
    EXPECT_TRUE(has("Complete_thebest.png")) << "best caption";
    EXPECT_TRUE(has("text:900")) << "best";
    EXPECT_TRUE(has("ui_zi_18.png")) << "no new record";
    EXPECT_FALSE(has("new1.png"));
    EXPECT_TRUE(has("ui-1.png")) << "rank caption";
    EXPECT_TRUE(has("text:50%")) << "rank";
    EXPECT_TRUE(zen::test::MatchesLayoutFile(b, "boards/layouts/result-board-final-records.layout"));
    step(0.35);
    EXPECT_FLOAT_EQ(scaleOf("ui_an1.png"), 0.7f);
    EXPECT_FLOAT_EQ(scaleOf("ui_an3.png"), 1.0f);
    EXPECT_FLOAT_EQ(item("ui_an5.png")->getPositionX(), -200.0f);

    // Replay here starts a new run.
    press("ui_an3.png");
    EXPECT_EQ(global()->GetModeLife(), 3);
    EXPECT_EQ(global()->GetCurrentLevel(), 1);
    EXPECT_EQ(global()->GetTotalScore(), 0);
    EXPECT_TRUE(global()->GetRelifeFlag());
    // Replay has just reset the total and the level in memory, so these values show that the
    // results were saved apart from the state of the run.
    const Saved saved = readBack();
    EXPECT_EQ(saved.mode2Record, 900);
    EXPECT_EQ(saved.topLevel, 12);
}

// In each row recordAfter is the larger of storedRecord and total, and topAfter the larger of
// storedTop and level. newRecord is true from equality upwards, so a row can expect the new record
// signs although the saved number stays the same.
struct RecordCase {
    const char* name;
    int storedRecord;
    int total;
    int storedTop;
    int level;
    bool newRecord;
    int uploads; // record writes, each reported to the leaderboard
    int recordAfter;
    int topAfter;
};

// RecordsTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class ModeTwoRecordTest : public RecordsTest, public ::testing::WithParamInterface<RecordCase> { };

// The level board writes a total above the record, the final results also an equal one. 300 over
// 100 is therefore written twice, 300 over 300 once, and 300 over 500 not at all.
TEST_P(ModeTwoRecordTest, WritesTheRecordAndTheHighestLevelAsTheRunEarnedThem)
{
    const RecordCase& c = GetParam();
    storeRecords(2, c.storedRecord, c.storedTop);
    endLevel({.mode = 2,
              .level = c.level,
              .success = false,
              .complete = 0,
              .combo = 0,
              .lives = 1,
              .total = c.total,
              .relife = false});
    clearSounds();
    step(6.25);
    EXPECT_EQ(has("new1.png"), c.newRecord);
    EXPECT_EQ(has("ui_zi_8.png"), c.newRecord);
    EXPECT_EQ(has("ui_zi_18.png"), !c.newRecord);
    const Sounds s = sounds();
    // Counted instead of compared as a whole list, because the 6.25 s also contain the slides of
    // the flight.
    EXPECT_EQ(std::count(s.begin(), s.end(), "ZS_newRecord.mp3"), c.newRecord ? 1 : 0);
    step(0.2);
    // Without a new record the number of particle systems has to stay below three, as both sides
    // of the comparison must agree.
    EXPECT_EQ(countOf("ParticleSystem") >= 3, c.newRecord); // the fireworks
    EXPECT_EQ(host().countOf("GoogleUploadLB"), c.uploads);
    step(5.0); // nothing more is written while the board waits
    EXPECT_EQ(host().countOf("GoogleUploadLB"), c.uploads);
    const Saved saved = readBack();
    EXPECT_EQ(saved.mode2Record, c.recordAfter);
    EXPECT_EQ(saved.topLevel, c.topAfter);
    EXPECT_EQ(saved.mode1Record, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, ModeTwoRecordTest,
                         ::testing::Values(
                             // A run ending at 0 over a record of 0 is a new record.
                             RecordCase{"NothingOverNothing", 0, 0, 0, 1, true, 1, 0, 1},
                             RecordCase{"BelowTheRecord", 500, 300, 9, 7, false, 0, 500, 9},
                             // Equal: the level board leaves it, the final results rewrite it.
                             RecordCase{"EqualToTheRecord", 300, 300, 12, 12, true, 1, 300, 12},
                             // Beaten on the level board already: the final results show it again.
                             RecordCase{"AboveTheRecord", 100, 300, 3, 25, true, 2, 300, 25}),
                         [](const auto& row) { return std::string(row.param.name); });

// Level 25 ranks 88, while a total of 10 would rank 0 on the final score scale, so the text tells
// which of the two values was used.
TEST_F(RecordsTest, ModeTwoRankFollowsTheLevelReached)
{
    endLevel({.mode = 2, .level = 25, .success = false, .lives = 1, .total = 10, .relife = false});
    step(6.3);
    EXPECT_TRUE(has("text:88%"));
}

// rank is the label as displayed, percent sign included; the test puts the "text:" prefix before
// it. Whether a new record is due is no field here but follows from total against the stored
// 17000.
struct ModeOneCase {
    const char* name;
    int total;
    const char* rank;
};

class ModeOneResultsTest : public RecordsTest, public ::testing::WithParamInterface<ModeOneCase> { };

TEST_P(ModeOneResultsTest, ComeInPlaceRaisedAndRanked)
{
    const ModeOneCase& c = GetParam();
    storeRecords(1, 17000, 4);
    EndLevelLayer* b = endLevel({.mode = 1, .success = false, .total = c.total, .relife = false});
    // With relife false there is no offer to make, so the host is not asked for a video.
    EXPECT_EQ(host().countOf("GetVideoADStatus"), 0);
    EXPECT_TRUE(has("ui_zi_fr.png"));
    EXPECT_FALSE(has("ui_life_4.png"));
    // No step has run yet, so both sounds belong to the opening of the board.
    EXPECT_EQ(sounds(), (Sounds{"ZS_fail.mp3", "ZS_slide.mp3"}));
    step(1.15);
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.0f); // no flying
    EXPECT_EQ(sounds().back(), "ZS_slide.mp3");
    step(0.4); // 1.55 s
    EXPECT_EQ(host().countOf("GoogleShowInterstitial2"), 1);
    step(0.2); // 1.75 s
    ExpectAt(find("Complete_total.png"), 260.0f, 266.0f, "total caption");
    ExpectAt(find("text:" + std::to_string(c.total)), 530.0f, 266.0f, "total");
    EXPECT_FALSE(has("Complete_top.png"));
    step(0.4); // 2.15 s
    ExpectAt(find("Complete_thebest.png"), 260.0f, 226.0f, "best caption");
    // Equality counts as a new record: 17000 expects ui_zi_8.png, 16001 still ui_zi_18.png.
    const bool newRecord = c.total >= 17000;
    ExpectAt(find(newRecord ? "ui_zi_8.png" : "ui_zi_18.png"), 400.0f, 336.0f, "result");
    ExpectAt(find("ui-1.png"), 400.0f, 306.0f, "rank caption");
    ExpectAt(find(std::string("text:") + c.rank), 480.0f, 306.0f, "rank");
    const Saved saved = readBack();
    EXPECT_EQ(saved.mode1Record, newRecord ? c.total : 17000);
    EXPECT_EQ(saved.mode2Record, 0);
    EXPECT_EQ(saved.topLevel, 4); // mode 1 reaches no level
}

// Below and Above name the sides of the rank bound at 16000, not of the stored record: 16001 moves
// up to 96% but stays under 17000.
INSTANTIATE_TEST_SUITE_P(Totals, ModeOneResultsTest,
                         ::testing::Values(ModeOneCase{"Below", 16000, "88%"}, ModeOneCase{"Above", 16001, "96%"},
                                           ModeOneCase{"Equal", 17000, "96%"}, ModeOneCase{"Top", 20001, "98%"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace boards::test
