// The continue prompt over a level about to be lost: when the end decision offers it,
// what it shows, and where every answer the host can give leads (continued once with
// the bonus, lost once, or still waiting), with nothing thrown under it.
#include "boards/WatchAdLayer.h"

#include "BoardTestSupport.h"
#include "core/GameRandom.h"
#include "play/PlayTestLayer.h"
#include "play/RandSeeds.h"
#include "support/LayoutFile.h"

#include "core/GameGlobalMgr.h"
#include "engine/node/Menu.h"
#include "hud/PlayNumLayer.h"
#include "play/PlayTimers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace board_test;
using play_test::Even;
using play_test::Mod;
using play_test::Odd;
using play_test::SeedWhere;

namespace {

class ContinueTest : public ::testing::Test {
protected:
    // Level 1 with a knife (0) or time (1) budget, played from its start.
    void Start(int limitType, int lives = 2)
    {
        m_Stage.reset();
        m_Stage = std::make_unique<GameStage>();
        SeedGameRand(*SeedWhere({limitType == 1 ? Odd() : Even(), Mod(3, 0)}));
        m_Layer = StartLevel<PlayTestLayer>(1, lives);
        ASSERT_TRUE(m_Layer);
        ASSERT_EQ(m_Layer->state().m_LimitType, LimitTypeOf(limitType));
        m_Stage->stepSeconds(0.6 + 2.7 + 0.1);
        ASSERT_TRUE(m_Layer->IsTouchEnabled());
        m_Banners = host().countOf("GoogleRemoveBanner");
        m_Starts = Count(m_Stage->sounds(), "ZS_gameready.mp3");
    }

    // Loses the level: the last knife thrown away, or the clock run out.
    void Lose()
    {
        m_Layer->stateForTests().m_CutCount = 0;
        if (m_Layer->state().m_LimitType == LimitType::Knives) {
            m_Layer->stateForTests().m_KnifeNum = 1;
            m_Stage->drag({60, 240}, {60, 240}); // flat to the right, off the field
            for (int i = 0; i < 120 && !m_Layer->state().m_FlyingKnives.empty(); ++i)
                m_Stage->stepFrames(1);
        } else {
            for (int i = 0; i < 200 && m_Layer->isScheduled(PlayTimer::kUpdateTimeFlow); ++i)
                m_Layer->Update_Time_Flow(0.0f);
        }
        m_KnivesAtEnd = m_Layer->state().m_KnifeNum;
        m_SecondsAtEnd = m_Stage->hud()->IsTimeOver();
    }

    RecordingHost& host() { return m_Stage->host(); }
    WatchAdLayer* Prompt()
    {
        return dynamic_cast<WatchAdLayer*>(m_Stage->stage().findByTagPath({kTagPlayLayer, kTagFrontBoard}));
    }
    // The prompt's buttons: give up, then the video.
    const zen::MenuItem* Button(int index)
    {
        WatchAdLayer* prompt = Prompt();
        if (!prompt || !prompt->GetFrameImage())
            return nullptr;
        for (const zen::Node* child : prompt->GetFrameImage()->getChildren()) {
            if (auto* menu = dynamic_cast<const zen::Menu*>(child))
                return dynamic_cast<const zen::MenuItem*>(menu->getChildren().at(std::size_t(index)));
        }
        return nullptr;
    }
    void TapButton(int index)
    {
        if (const zen::MenuItem* item = Button(index))
            Tap(*m_Stage, *item);
    }
    int PlayOvers() { return host().countOf("GoogleRemoveBanner") - m_Banners; }
    int Continues() { return Count(m_Stage->sounds(), "ZS_gameready.mp3") - m_Starts; }

    std::unique_ptr<GameStage> m_Stage;
    PlayTestLayer* m_Layer = nullptr;
    int m_Banners = 0;
    int m_Starts = 0;
    int m_KnivesAtEnd = 0;
    int m_SecondsAtEnd = 0;
};

enum class Outcome { NoPrompt, Continued, Lost, Waiting };

struct HostCase {
    const char* name;
    int limitType;
    int videoReady; // GetVideoADStatus; -1: the host lacks it
    bool playVideoMissing;
    bool playStatusMissing;
    std::vector<int> statuses; // GetVideoADPlayStatus, one per poll ...
    int laterStatus; // ... then this one for good
    double videoAt, giveUpAt; // taps, seconds after the prompt came; < 0: none
    bool videoTwice;
    Outcome outcome;
};

class ContinueByHostAnswer : public ContinueTest, public ::testing::WithParamInterface<HostCase> { };

TEST_P(ContinueByHostAnswer, LeadsWhereTheAnswerSaysAndNowhereElse)
{
    const HostCase& c = GetParam();
    Start(c.limitType);
    if (c.videoReady < 0)
        host().removeOperation("GetVideoADStatus");
    else
        host().setAnswer("GetVideoADStatus", c.videoReady);
    if (c.playVideoMissing)
        host().removeOperation("PlayVideoAD");
    if (c.playStatusMissing)
        host().removeOperation("GetVideoADPlayStatus");
    host().queueAnswers("GetVideoADPlayStatus", c.statuses);
    host().setAnswer("GetVideoADPlayStatus", c.laterStatus);

    Lose();
    if (c.outcome == Outcome::NoPrompt) {
        EXPECT_FALSE(Prompt());
        EXPECT_EQ(PlayOvers(), 1);
        EXPECT_TRUE(m_Layer->state().IsGameOver());
        return;
    }
    ASSERT_TRUE(Prompt());
    EXPECT_EQ(m_Layer->state().m_ContinueShown, 1);
    EXPECT_EQ(PlayOvers(), 0) << "the level waits for the player's choice";

    // Taps in time order, each at the button's place at that moment.
    struct Step {
        double at;
        int button;
    };
    std::vector<Step> steps;
    if (c.videoAt >= 0)
        steps.push_back({c.videoAt, 1});
    if (c.videoTwice)
        steps.push_back({c.videoAt + 0.1, 1});
    if (c.giveUpAt >= 0)
        steps.push_back({c.giveUpAt, 0});
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    double now = 0;
    for (const Step& s : steps) {
        m_Stage->stepSeconds(s.at - now);
        now = s.at;
        TapButton(s.button);
    }
    // What the level is at the moment the prompt has gone, and 20 s on.
    struct Moment {
        int continues = 0, playOvers = 0, knives = 0, seconds = 0;
        bool over = false;
    } left;
    bool gone = false;
    for (int i = 0; i < int(20.0 / kFrame); ++i) {
        m_Stage->stepFrames(1);
        if (!gone && !Prompt()) {
            gone = true;
            left = {Continues(), PlayOvers(), m_Layer->state().m_KnifeNum, m_Stage->hud()->IsTimeOver(),
                    m_Layer->state().IsGameOver()};
        }
    }

    switch (c.outcome) {
    case Outcome::Continued:
        ASSERT_TRUE(gone);
        EXPECT_EQ(left.continues, 1);
        EXPECT_EQ(left.playOvers, 0);
        EXPECT_FALSE(left.over);
        if (c.limitType == 0) {
            EXPECT_EQ(left.knives, m_KnivesAtEnd + 5);
        } else {
            EXPECT_EQ(left.knives, m_KnivesAtEnd);
            EXPECT_EQ(left.seconds, m_SecondsAtEnd + 10);
        }
        // Later: never a second continue; the ten seconds have run out again by now,
        // and that second loss ends the level without a second prompt.
        EXPECT_EQ(Continues(), 1);
        EXPECT_FALSE(Prompt());
        EXPECT_EQ(PlayOvers(), c.limitType == 0 ? 0 : 1);
        EXPECT_EQ(m_Layer->state().m_KnifeNum, left.knives);
        break;
    case Outcome::Lost:
        ASSERT_TRUE(gone);
        EXPECT_EQ(left.continues, 0);
        EXPECT_EQ(left.playOvers, 1);
        EXPECT_TRUE(left.over);
        EXPECT_EQ(Continues(), 0);
        EXPECT_EQ(PlayOvers(), 1) << "ended once";
        EXPECT_EQ(m_Layer->state().m_KnifeNum, m_KnivesAtEnd);
        EXPECT_FALSE(GameGlobalMgr::instance()->isLevelSuccess());
        break;
    case Outcome::Waiting:
        ASSERT_FALSE(gone);
        EXPECT_TRUE(Prompt()->IsWaitingForVideo());
        EXPECT_EQ(Continues(), 0);
        EXPECT_EQ(PlayOvers(), 0);
        break;
    case Outcome::NoPrompt: break;
    }
    EXPECT_EQ(host().countOf("GetVideoADStatus"), c.videoReady < 0 ? 0 : 1) << "offered once";
    // The result board comes with every play-over, and only then.
    int resultBoards = 0;
    for (const zen::Node* child : m_Layer->getChildren())
        resultBoards += std::string(child->typeName()) == "EndLevelLayer";
    EXPECT_EQ(resultBoards, PlayOvers());
    EXPECT_EQ(host().countOf("PlayVideoAD"), c.videoAt >= 0 && !c.playVideoMissing ? (c.videoTwice ? 2 : 1) : 0);
}

const HostCase kHostCases[] = {
    // name                                      limit ready noPlay noStatus statuses      later  video giveUp twice
    // outcome
    {"no_video_ready_ends_at_once", 0, 0, false, false, {}, 0, -1, -1, false, Outcome::NoPrompt},
    {"any_other_readiness_is_not_ready", 1, 3, false, false, {}, 0, -1, -1, false, Outcome::NoPrompt},
    {"host_lacking_the_question_offers_it", 0, -1, false, false, {}, 0, -1, 0.5, false, Outcome::Lost},
    {"give_up_at_once", 1, 1, false, false, {}, 0, -1, 0.5, false, Outcome::Lost},
    {"watched_gives_five_knives", 0, 1, false, false, {0, 0}, 1, 0.5, -1, false, Outcome::Continued},
    {"watched_gives_ten_seconds", 1, 1, false, false, {0, 0, 0}, 1, 0.5, -1, false, Outcome::Continued},
    {"not_completed_ends_lost", 0, 1, false, false, {0}, 2, 0.5, -1, false, Outcome::Lost},
    {"status_0_keeps_waiting", 0, 1, false, false, {}, 0, 0.5, -1, false, Outcome::Waiting},
    {"any_other_status_keeps_waiting", 1, 1, false, false, {}, 9, 0.5, -1, false, Outcome::Waiting},
    {"give_up_while_waiting", 0, 1, false, false, {}, 0, 0.5, 3.0, false, Outcome::Lost},
    // Polls at 0.9, 1.3, 1.7 s answer 0, the next one would say watched: giving up
    // at 1.8 s is final.
    {"give_up_just_before_the_video_ends", 0, 1, false, false, {0, 0, 0}, 1, 0.5, 1.8, false, Outcome::Lost},
    // Watched at the first poll (0.9 s); the give-up tap lands during the exit.
    {"give_up_during_the_exit_after_watched", 1, 1, false, false, {}, 1, 0.5, 1.0, false, Outcome::Continued},
    {"video_tapped_twice_continues_once", 0, 1, false, false, {0, 0, 0}, 1, 0.5, -1, true, Outcome::Continued},
    {"video_that_cannot_be_asked_for_still_waits", 0, 1, true, false, {0}, 1, 0.5, -1, false, Outcome::Continued},
    {"status_that_cannot_be_asked_keeps_waiting", 1, 1, false, true, {}, 1, 0.5, -1, false, Outcome::Waiting},
    {"status_missing_give_up_still_works", 0, 1, false, true, {}, 1, 0.5, 4.0, false, Outcome::Lost},
};

INSTANTIATE_TEST_SUITE_P(WatchAdLayer, ContinueByHostAnswer, testing::ValuesIn(kHostCases),
                         [](const testing::TestParamInfo<HostCase>& row) { return std::string(row.param.name); });

TEST_F(ContinueTest, ALostLevelWithThreeLivesNeverSeesThePrompt)
{
    for (int limitType : {0, 1}) {
        Start(limitType, 3);
        host().setAnswer("GetVideoADStatus", 1);
        Lose();
        EXPECT_FALSE(Prompt()) << limitType;
        EXPECT_EQ(host().countOf("GetVideoADStatus"), 0) << limitType;
        EXPECT_EQ(PlayOvers(), 1) << limitType;
    }
}

TEST_F(ContinueTest, ASecondLossAfterAContinueEndsTheLevelWithoutASecondPrompt)
{
    Start(0);
    host().setAnswer("GetVideoADStatus", 1);
    host().setAnswer("GetVideoADPlayStatus", 1);
    Lose();
    TapButton(1);
    m_Stage->stepSeconds(1.0);
    ASSERT_EQ(Continues(), 1);
    ASSERT_EQ(m_Layer->state().m_KnifeNum, 5);
    m_Stage->stepSeconds(4.0); // past the 3-2-1 countdown

    // The five knives thrown away, one after the other.
    while (m_Layer->state().m_KnifeNum > 0) {
        m_Stage->drag({60, 240}, {60, 240});
        for (int i = 0; i < 120 && !m_Layer->state().m_FlyingKnives.empty(); ++i)
            m_Stage->stepFrames(1);
    }
    m_Stage->stepSeconds(1.0);
    EXPECT_FALSE(Prompt());
    EXPECT_EQ(PlayOvers(), 1);
    EXPECT_EQ(Continues(), 1);
    EXPECT_EQ(host().countOf("PlayVideoAD"), 1);
}

TEST_F(ContinueTest, ThePromptShowsWhatContinuingGivesAndArrivesIn0Point3Seconds)
{
    for (int limitType : {0, 1}) {
        Start(limitType);
        host().setAnswer("GetVideoADStatus", 1);
        Lose();
        WatchAdLayer* prompt = Prompt();
        ASSERT_TRUE(prompt) << limitType;
        EXPECT_EQ(prompt->getLocalZOrder(), 4);
        EXPECT_EQ(prompt->GetLimitType(), LimitTypeOf(limitType));
        EXPECT_NEAR(prompt->getPositionY(), 240.0f, 240.0f * 2 * kFrame / 0.3f) << limitType;
        m_Stage->stepSeconds(0.3 + kFrame);
        const char* layout = limitType == 0 ? "continue-prompt-knives.layout" : "continue-prompt-time.layout";
        EXPECT_TRUE(zen::test::MatchesLayoutFile(prompt, std::string("boards/layouts/") + layout));
        std::vector<std::string> files;
        CollectImageFiles(*prompt, files);
        const std::vector<std::string> expected = {"ui_box_guankashow_frame.png",
                                                   "ui_zi_csb2.png",
                                                   limitType == 0 ? "Gift_1.png" : "Gift_2.png",
                                                   "ui_an7.png",
                                                   "ui_an8.png",
                                                   "ui_an9.png",
                                                   "ui_an10.png"};
        EXPECT_EQ(files, expected) << limitType;
    }
}

TEST_F(ContinueTest, TouchesOnTheFieldThrowNothingWhileThePromptIsUp)
{
    Start(1); // time ran out with knives left, and the play layer still takes touches
    host().setAnswer("GetVideoADStatus", 1);
    Lose();
    ASSERT_TRUE(Prompt());
    m_Stage->stepSeconds(0.4);
    const int knives = m_Layer->state().m_KnifeNum;
    ASSERT_GT(knives, 0);
    for (zen::Vec2 at : {zen::Vec2{300, 420}, zen::Vec2{650, 60}, zen::Vec2{120, 240}}) {
        m_Stage->drag(at, at + zen::Vec2{-40, -30});
        m_Stage->stepFrames(2);
    }
    EXPECT_TRUE(m_Layer->state().m_FlyingKnives.empty());
    EXPECT_EQ(m_Layer->state().m_KnifeNum, knives);
    EXPECT_TRUE(Prompt());
}

// The time runs out while the finger is down: the prompt takes the screen, and the
// lift under it throws nothing.
TEST_F(ContinueTest, AnAimHeldWhenThePromptComesIsDroppedNotThrown)
{
    Start(1);
    host().setAnswer("GetVideoADStatus", 1);
    const int throwsBefore = Count(m_Stage->sounds(), "ZS_blade_1.mp3") + Count(m_Stage->sounds(), "ZS_blade_2.mp3") +
        Count(m_Stage->sounds(), "ZS_blade_3.mp3");
    m_Stage->stage().touchDown(60, 240);
    m_Stage->stage().touchMove(60, 250);
    Lose();
    ASSERT_TRUE(Prompt());
    m_Stage->stage().touchUp(60, 250);
    m_Stage->stepFrames(2);
    EXPECT_TRUE(m_Layer->state().m_FlyingKnives.empty());
    EXPECT_EQ(Count(m_Stage->sounds(), "ZS_blade_1.mp3") + Count(m_Stage->sounds(), "ZS_blade_2.mp3") +
                  Count(m_Stage->sounds(), "ZS_blade_3.mp3"),
              throwsBefore);

    // After a continue the next aim throws as ever.
    host().setAnswer("GetVideoADPlayStatus", 1);
    TapButton(1);
    m_Stage->stepSeconds(1.0);
    ASSERT_FALSE(Prompt());
    m_Stage->drag({60, 240}, {60, 250});
    EXPECT_EQ(m_Layer->state().m_FlyingKnives.size(), 1u);
}

} // namespace
