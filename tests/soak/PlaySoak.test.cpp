// A reliability soak of the play scene: for many (mode, level, seed) rows it plays a
// level with random fingers for a while and checks, every simulated second, that the
// scene's bookkeeping still holds: fruits in flight and knives in flight are children
// of the play layer, the HUD is there, and nodes, actions and timers do not pile up.
// Each time a level has ended it replaces the scene and checks that everything the
// level made is gone, then plays the level again. When the game changes the scene
// itself (the Back key, the pause board's replay or return, the result board's
// buttons) the soak follows it. Every ending brings at most one result board.
//
// The fingers come from a std::mt19937 of the row's own, never from GameRand(): the
// game's GameRand() sequence (seeded by the row) must stay the game's. The default run is
// short; ZESTORA_SOAK_SECONDS sets the simulated seconds of every row for long runs,
// and ZESTORA_SOAK_VERBOSE=1 prints what each row got to.
#include "boards/EndLevelLayer.h"
#include "core/GameRandom.h"
#include "core/SoundMgr.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "hud/PlayNumLayer.h"
#include "menus/ModeChooseLayer.h"
#include "play/PlayStart.h"
#include "play/PlayingGameLayer.h"
#include "support/GameStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SoakRow {
    int mode;
    int level;
    unsigned seed;
};

std::string RowName(const testing::TestParamInfo<SoakRow>& info)
{
    std::ostringstream name;
    name << "Mode" << info.param.mode << "Level" << info.param.level << "Seed" << info.param.seed;
    return name.str();
}

std::vector<SoakRow> Rows()
{
    std::vector<SoakRow> rows;
    for (unsigned seed : {1u, 7u, 42u, 1234u, 99991u})
        rows.push_back({1, 1, seed});
    for (int level :
         {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 15, 16, 20, 21, 30, 31, 50, 999, 1001, 1002, 1003, 1005}) {
        for (unsigned seed : {1u, 2u, 3u})
            rows.push_back({2, level, seed});
    }
    return rows;
}

// Simulated seconds per row.
int SoakSeconds()
{
    if (const char* text = std::getenv("ZESTORA_SOAK_SECONDS")) {
        const int seconds = std::atoi(text);
        if (seconds > 0)
            return seconds;
    }
    return 20;
}

// Where a prepared knife waits when its touch lifted without a move; such knives stay
// (by design) until the scene ends, one per tap, so the growth checks leave them out.
constexpr zen::Vec2 kParkedKnife{-100.0f, -100.0f};
constexpr zen::Vec2 kPauseButton{35.0f, 44.0f};
constexpr int kFramesPerSecond = 60;
// Generous ceilings for one level's world: a level in full swing has up to about 250
// nodes and 200 actions (knives bouncing in the bonus stage, bursts, halves); a leak
// passes these within a few minutes of play.
constexpr std::size_t kMostNodes = 2500;
constexpr std::size_t kMostActions = 2500;
// Every particle burst runs a timer of its own while it lives.
constexpr std::size_t kMostTimers = 600;

std::size_t SubtreeSize(const zen::Node* node)
{
    std::size_t n = 1;
    for (const zen::Node* child : node->getChildren())
        n += SubtreeSize(child);
    return n;
}

class PlaySoak : public testing::TestWithParam<SoakRow> {
protected:
    struct Baseline {
        std::size_t nodes = 0;
        std::size_t actions = 0;
        std::size_t timers = 0;
    };

    static Baseline Counts()
    {
        return {zen::Node::liveCount(), zen::Action::liveCount(),
                zen::Director::instance().getScheduler().timerCount()};
    }

    std::string Where() const
    {
        std::ostringstream where;
        where << "mode " << GetParam().mode << " level " << GetParam().level << " seed " << GetParam().seed
              << " at frame " << m_Frames << " (level run " << m_Runs << ")";
        return where.str();
    }

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Fingers); }
    float UniformF(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_Fingers); }
    // Anywhere, including well outside the screen.
    zen::Vec2 AnyPoint() { return {UniformF(-150.0f, 950.0f), UniformF(-150.0f, 630.0f)}; }
    zen::Vec2 ScreenPoint() { return {UniformF(0.0f, 800.0f), UniformF(0.0f, 480.0f)}; }

    void StartLevel()
    {
        // Between levels only the empty scene is left: the count is the same each time.
        if (m_Runs == 0)
            m_Baseline = Counts();
        m_Layer = m_Game->startPlay(GetParam().mode, GetParam().level);
        ASSERT_TRUE(m_Layer) << Where();
        m_OverFrames = 0;
        ++m_Runs;
    }

    // Replaces the play scene with an empty one and checks that nothing of it is left.
    void EndLevel()
    {
        m_Layer = nullptr;
        zen::Director::instance().replaceScene(zen::Scene::create());
        zen::Director::instance().applyPendingScene();
        m_Game->stepFrames(2);
        CheckBaseline();
    }

    void CheckBaseline()
    {
        const Baseline now = Counts();
        EXPECT_EQ(now.nodes, m_Baseline.nodes) << "nodes left behind by the play scene, " << Where();
        EXPECT_EQ(now.actions, m_Baseline.actions) << "actions left behind by the play scene, " << Where();
        EXPECT_EQ(now.timers, m_Baseline.timers) << "timers left behind by the play scene, " << Where();
    }

    // Ends the level now, wherever it is, and starts it again. The scene goes at once
    // or through a fade (to an empty scene, or straight into the next play scene, as
    // the boards do it) with fingers and the Back key busy while it runs. A finger
    // that is down lifts before the scene goes or only after it has gone.
    void Replay()
    {
        const bool liftAfter = m_FingerDown && Uniform(0, 1) == 1;
        if (m_FingerDown && !liftAfter)
            Up(ScreenPoint());
        const int how = Uniform(0, 2);
        if (how == 0) {
            EndLevel();
        } else {
            m_Layer = nullptr;
            zen::Scene* next =
                how == 1 ? zen::Scene::create() : CreatePlayStartScene(GetParam().mode, GetParam().level);
            ASSERT_TRUE(next) << Where();
            zen::Director::instance().replaceScene(zen::TransitionFade::create(0.3f, next));
            m_InTransition = true;
            // The change starts with the next frame; until then the ended level is
            // still up, and the Back key there would lead to the mode choice instead.
            Step(1);
            for (int frames = 0; frames < 30; frames += 3) {
                const int what = Uniform(0, 3);
                if (what == 0)
                    m_Game->stage().tap(UniformF(0.0f, 800.0f), UniformF(0.0f, 480.0f));
                else if (what == 1)
                    m_Game->stage().pressBack();
                else if (what == 2 && m_FingerDown)
                    Move(ScreenPoint());
                Step(3);
            }
            m_InTransition = false;
            ASSERT_FALSE(zen::Director::instance().isInTransition()) << Where();
            if (how == 1) {
                m_Game->stepFrames(1);
                CheckBaseline();
            }
        }
        if (liftAfter) {
            Move(ScreenPoint());
            Up(ScreenPoint());
        }
        if (how == 2) {
            m_Layer = m_Game->playLayer();
            ASSERT_TRUE(m_Layer) << Where();
            m_OverFrames = 0;
            ++m_Runs;
        } else {
            StartLevel();
        }
    }

    // The game changed the scene itself (the Back key after the level ended, the pause
    // board's replay or return): the fade runs with fingers busy, then the soak
    // follows. A new play scene is played on; the mode choice is left for a fresh
    // level, and once it is replaced nothing of either scene is left.
    enum class Followed { Nothing, PlayScene, ModeChoice };

    void FollowSceneChange()
    {
        m_Layer = nullptr;
        m_InTransition = true;
        // Input only early in the fade (0.3 s): once it is over a tap or the Back key
        // would work the scene that came.
        for (int frames = 0; frames < 600 && zen::Director::instance().isInTransition() && !HasFatalFailure();
             ++frames) {
            if (frames < 12 && frames % 3 == 0) {
                if (Uniform(0, 1) == 0)
                    m_Game->stage().tap(UniformF(0.0f, 800.0f), UniformF(0.0f, 480.0f));
                else
                    m_Game->stage().pressBack();
            }
            Step(1);
        }
        m_InTransition = false;
        ASSERT_FALSE(zen::Director::instance().isInTransition()) << Where();
        if (PlayingGameLayer* play = m_Game->playLayer()) {
            m_Followed = Followed::PlayScene;
            m_Layer = play;
            m_OverFrames = 0;
            ++m_Runs;
            return;
        }
        ASSERT_TRUE(m_Game->stage().scene()->getChildrenCount() == 1 &&
                    dynamic_cast<ModeChooseLayer*>(m_Game->stage().scene()->getChildren().front()))
            << "the scene changed to neither play nor the mode choice, " << Where();
        m_Followed = Followed::ModeChoice;
        if (m_FingerDown)
            Up(ScreenPoint());
        EndLevel();
        StartLevel();
    }

    void CheckInvariants()
    {
        PlayingGameLayer* layer = m_Game->playLayer();
        ASSERT_TRUE(layer) << "the play layer is gone, " << Where();
        ASSERT_EQ(layer, m_Layer) << "the play scene was replaced, " << Where();
        PlayNumLayer* hud = m_Game->hud();
        ASSERT_TRUE(hud) << "no HUD, " << Where();
        int boards = 0;
        for (const zen::Node* child : layer->getChildren())
            boards += dynamic_cast<const EndLevelLayer*>(child) ? 1 : 0;
        ASSERT_LE(boards, 1) << "two result boards for one ending, " << Where();
        ASSERT_EQ(layer->GetPlayNumLayer(), hud) << Where();

        ASSERT_GE(layer->state().m_KnifeNum, 0) << "more knives thrown than the budget, " << Where();

        std::set<const zen::Node*> fruits;
        for (const FlyingFruitMap::Entry& entry : layer->state().m_FlyingFruits) {
            ASSERT_TRUE(entry.sprite) << Where();
            ASSERT_EQ(entry.sprite->getParent(), layer)
                << "a fruit in flight (kind " << entry.data.Num << ") is not a child of the layer, " << Where();
            ASSERT_TRUE(fruits.insert(entry.sprite).second) << "a fruit listed twice, " << Where();
        }
        std::set<const zen::Node*> knives;
        for (const FlyingKnife& knife : layer->state().m_FlyingKnives) {
            ASSERT_TRUE(knife.m_Node) << Where();
            ASSERT_EQ(knife.m_Node->getParent(), layer) << "a knife in flight without its parent, " << Where();
            ASSERT_TRUE(knives.insert(knife.m_Node).second) << "a knife listed twice, " << Where();
        }

        std::size_t parked = 0;
        for (const zen::Node* child : layer->getChildren()) {
            if (dynamic_cast<const zen::Sprite*>(child) && child->getPosition() == kParkedKnife && !knives.count(child))
                parked += SubtreeSize(child);
        }
        const Baseline now = Counts();
        m_MostFruits = std::max(m_MostFruits, layer->state().m_FlyingFruits.size());
        m_MostKnives = std::max(m_MostKnives, layer->state().m_FlyingKnives.size());
        m_MostNodes = std::max(m_MostNodes, now.nodes - parked - m_Baseline.nodes);
        m_MostActions = std::max(m_MostActions, now.actions - m_Baseline.actions);
        ASSERT_LE(now.nodes - parked, m_Baseline.nodes + kMostNodes) << "nodes pile up, " << Where();
        ASSERT_LE(now.actions, m_Baseline.actions + kMostActions) << "actions pile up, " << Where();
        ASSERT_LE(now.timers, m_Baseline.timers + kMostTimers) << "timers pile up, " << Where();
    }

    // Steps frames one by one, checking every simulated second, and starts the level
    // again a while after it has ended.
    void Step(int frames)
    {
        for (int i = 0; i < frames && !HasFatalFailure(); ++i) {
            // A quarter of the frames are drawn, at moments of their own: effects that
            // keep little between draws must rebuild themselves at any of them.
            m_Game->stage().setDrawFrames(m_Glances() % 4 == 0);
            m_Game->stepFrames(1);
            if (m_Background)
                continue; // the frame loop is stopped: nothing moved
            ++m_Frames;
            if (m_InTransition)
                continue;
            if (zen::Director::instance().isInTransition()) {
                FollowSceneChange();
                return;
            }
            if (m_Frames % kFramesPerSecond != 0)
                continue;
            CheckInvariants();
            if (HasFatalFailure())
                return;
            if (m_Layer->state().IsGameOver() && ++m_OverFrames >= 3)
                Replay();
        }
    }

    void Down(zen::Vec2 p)
    {
        m_Game->stage().touchDown(p.x, p.y);
        m_FingerDown = true;
    }
    void Move(zen::Vec2 p) { m_Game->stage().touchMove(p.x, p.y); }
    void Up(zen::Vec2 p)
    {
        m_Game->stage().touchUp(p.x, p.y);
        m_FingerDown = false;
    }

    // One thing a restless player does.
    void Act()
    {
        const int what = Uniform(0, 99);
        if (what < 20) {
            // A throw at a fruit in flight, pulled to the full, so that cuts, combos
            // and the special fruits happen often.
            const zen::Vec2 launcher{100.0f, 240.0f};
            zen::Vec2 aim = ScreenPoint();
            if (m_Layer && !m_Layer->state().m_FlyingFruits.empty()) {
                const auto& fruits = m_Layer->state().m_FlyingFruits;
                auto it = fruits.begin();
                std::advance(it, Uniform(0, static_cast<int>(fruits.size()) - 1));
                aim = it->sprite->getPosition();
            }
            zen::Vec2 dir{aim.x - launcher.x, aim.y - launcher.y};
            const float length = std::max(1.0f, std::sqrt(dir.x * dir.x + dir.y * dir.y));
            const zen::Vec2 finger{launcher.x + dir.x / length * 60.0f, launcher.y + dir.y / length * 60.0f};
            Down(ScreenPoint());
            Move(finger);
            Step(Uniform(0, 2));
            Up(finger);
            Step(Uniform(0, 20));
        } else if (what < 40) {
            // An aimed throw: down anywhere, a few moves in one direction, up.
            zen::Vec2 p = Uniform(0, 3) == 0 ? AnyPoint() : ScreenPoint();
            Down(p);
            Step(Uniform(0, 3));
            const float dx = UniformF(-60.0f, 60.0f);
            const float dy = UniformF(-60.0f, 60.0f);
            for (int moves = Uniform(1, 8); moves > 0; --moves) {
                p = {p.x + dx, p.y + dy};
                Move(p);
                Step(Uniform(0, 4));
            }
            Up(p);
        } else if (what < 45) {
            // A tap, with or without a frame between down and up.
            const zen::Vec2 p = AnyPoint();
            Down(p);
            Step(Uniform(0, 1));
            Up(p);
        } else if (what < 50) {
            // A very long press, maybe still and maybe wandering off the screen.
            zen::Vec2 p = ScreenPoint();
            Down(p);
            const bool wander = Uniform(0, 1) == 1;
            for (int held = Uniform(60, 300); held > 0 && !HasFatalFailure(); held -= 10) {
                if (wander) {
                    p = {p.x + UniformF(-40.0f, 40.0f), p.y + UniformF(-40.0f, 40.0f)};
                    Move(p);
                }
                Step(10);
            }
            Up(p);
        } else if (what < 54) {
            // A move and an up with no down before them.
            const zen::Vec2 p = AnyPoint();
            Move(p);
            Up(p);
        } else if (what < 58) {
            // After the level has ended (or with a board up) the Back key leaves for
            // the mode choice.
            const bool leaves = m_Layer && (m_Layer->state().IsGameOver() || m_Layer->getChildByTag(kTagBoard));
            m_Followed = Followed::Nothing;
            m_Game->stage().pressBack();
            if (leaves) {
                Step(1);
                ASSERT_EQ(m_Followed, Followed::ModeChoice)
                    << "the Back key did not lead to the mode choice, " << Where();
            }
        } else if (what < 63) {
            m_Game->stage().tap(kPauseButton.x, kPauseButton.y);
        } else if (what < 65) {
            // A throw whose finger goes down on the pause button.
            Down(kPauseButton);
            Move({300.0f, 300.0f});
            Up({300.0f, 300.0f});
        } else if (what < 68) {
            // To the background and back, as the app does; a finger may be down.
            CSoundMgr::instance()->StopAllEffect();
            zen::Director::instance().stopAnimation();
            zen::AudioPlayer::instance().pauseBackgroundMusic();
            m_Background = true;
            Step(Uniform(1, 120));
            m_Background = false;
            zen::Director::instance().startAnimation();
            zen::AudioPlayer::instance().resumeBackgroundMusic();
        } else if (what < 72) {
            // A finger lifted in the middle of other things: down now (sometimes on
            // the pause button), up later, maybe after the scene has gone.
            if (!m_FingerDown)
                Down(Uniform(0, 3) == 0 ? kPauseButton : AnyPoint());
            else
                Up(AnyPoint());
        } else if (what < 75) {
            // The effect of a fire or net fruit starts as a cut one starts it (these
            // draw nothing), so that fire knives meet bombs in every kind of level.
            if (m_Layer && !m_Layer->state().IsGameOver()) {
                if (Uniform(0, 1) == 0)
                    m_Layer->CutFireFruitCall(ScreenPoint(), nullptr);
                else
                    m_Layer->CutNetFruitCall(ScreenPoint(), nullptr);
            }
        } else if (what < 76) {
            // The level abandoned in the middle of play (as a replay from the pause
            // board does it), with whatever is in flight.
            Replay();
        } else {
            Step(Uniform(1, 40));
        }
    }

    void Soak()
    {
        const SoakRow row = GetParam();
        m_Fingers.seed(row.seed * 7919u + static_cast<unsigned>(row.mode * 100003 + row.level));
        m_Glances.seed(row.seed);
        m_Game = std::make_unique<GameStage>();
        SeedGameRand(row.seed);
        StartLevel();
        const long last = static_cast<long>(SoakSeconds()) * kFramesPerSecond;
        while (m_Frames < last && !HasFatalFailure())
            Act();
        if (HasFatalFailure())
            return;
        if (m_FingerDown)
            Up({400.0f, 240.0f});
        if (std::getenv("ZESTORA_SOAK_VERBOSE"))
            Report();
        EndLevel();
    }

    // What the row got to: a soak that never cuts or never meets a bomb proves little.
    void Report() const
    {
        std::map<std::string, int> heard;
        for (const std::string& sound : m_Game->sounds())
            ++heard[sound];
        std::printf("  %ld frames, %d level runs; at most %zu fruits, %zu knives, %zu nodes, %zu actions;", m_Frames,
                    m_Runs, m_MostFruits, m_MostKnives, m_MostNodes, m_MostActions);
        for (const char* sound : {"ZS_HitCombo.mp3", "ZS_Bomb.mp3", "ZS_Net.mp3", "ZS_Fire.mp3",
                                  "ZS_Zhadan-deflect.mp3", "ZS_hitIron.mp3", "ZS_EndFruitBow.mp3"})
            std::printf(" %s %d", sound, heard[sound]);
        std::printf("\n");
    }

    void TearDown() override
    {
        if (zen::Director::instance().isAnimationStopped())
            zen::Director::instance().startAnimation();
        m_Layer = nullptr;
        m_Game.reset();
    }

    std::unique_ptr<GameStage> m_Game;
    PlayingGameLayer* m_Layer = nullptr;
    std::mt19937 m_Fingers;
    std::mt19937 m_Glances; // which frames are drawn
    Baseline m_Baseline;
    long m_Frames = 0;
    int m_OverFrames = 0;
    int m_Runs = 0;
    bool m_FingerDown = false;
    bool m_Background = false;
    bool m_InTransition = false;
    Followed m_Followed = Followed::Nothing;
    std::size_t m_MostFruits = 0;
    std::size_t m_MostKnives = 0;
    std::size_t m_MostNodes = 0;
    std::size_t m_MostActions = 0;
};

TEST_P(PlaySoak, RandomFingersKeepTheSceneSound)
{
    Soak();
}

INSTANTIATE_TEST_SUITE_P(Rows, PlaySoak, testing::ValuesIn(Rows()), RowName);

} // namespace
