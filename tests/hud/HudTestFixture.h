// A HUD built the way the play scene builds it: the level's values put into the
// global state and into a play state the fixture holds, then the
// HUD added as kTagHud to a play layer (kTagPlayLayer in a
// running scene) that also holds a pause menu as kTagPauseMenu. Content comes from the
// built content folder; audio and host are the recording ones.
#pragma once

#include "core/CoreTestEnv.h"
#include "hud/PlayNumLayer.h"
#include "play/PlayTags.h"
#include "support/EngineTest.h"

#include "engine/io/FileUtils.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

struct HudLevel {
    int mode = 2;
    int level = 5;
    int limit = 1; // 0 knife budget, 1 time budget
    int target = 1;
    int needTotal = 6;
    int timeTotal = 75;
    int knifeTotal = 10;
    int totalScore = 0;
};

// A fruit kind whose picture is a frame of the fruit atlas.
inline constexpr int kTestFruitKind = 3;

class HudTest : public zen::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_Env = std::make_unique<CoreTestEnv>();
        GameGlobalMgr::instance()->setEffectMusic(true);
    }
    void TearDown() override
    {
        // The scene goes first: nothing of it may outlive the state it was built on.
        EngineTest::TearDown();
        zen::SpriteFrameCache::instance().removeSpriteFrames();
        m_Env.reset();
    }

    // Publishes the level and builds the HUD in the play layer, with the content.
    PlayNumLayer* buildHud(const HudLevel& level)
    {
        if (!m_ContentAdded) {
            zen::FileUtils::instance().addSearchPath(ZESTORA_CONTENT_DIR);
            zen::SpriteFrameCache::instance().addSpriteFramesWithFile("FruitSource.plist");
            m_ContentAdded = true;
        }
        return buildHudWithoutContent(level);
    }

    // The same with whatever search paths are set: alone, every asset is missing.
    PlayNumLayer* buildHudWithoutContent(const HudLevel& level)
    {
        GameGlobalMgr* global = GameGlobalMgr::instance();
        global->SetGameMode(GameModeOf(level.mode));
        global->SetCurrentLevel(level.level);
        global->SetLimitOfGame(LimitTypeOf(level.limit));
        global->SetTargetType(TargetTypeOf(level.target));
        global->SetNeedCutType(kTestFruitKind);
        global->SetNeedCutTotal(level.needTotal);
        global->SetTimeTotal(level.timeTotal);
        global->SetKnifeTotal(level.knifeTotal);
        global->SetTotalScore(level.totalScore);
        FruitData fruit;
        std::snprintf(fruit.Pic, sizeof fruit.Pic, "%s", "heart.png");
        fruit.Num = kTestFruitKind;
        global->GetFruitList()[kTestFruitKind] = fruit;

        m_PlayLayer = zen::Layer::create();
        scene()->addChild(m_PlayLayer, 2, kTagPlayLayer);
        m_PauseMenu = zen::Menu::create();
        m_PlayLayer->addChild(m_PauseMenu, 1, kTagPauseMenu);
        m_Play = PlayState{};
        m_Play.m_GameMode = GameModeOf(level.mode);
        m_Play.m_CurLevel = level.mode == 2 ? level.level : 0; // mode 1 has no level number
        m_Play.m_LimitType = LimitTypeOf(level.limit);
        m_Play.m_TargetType = TargetTypeOf(level.target);
        m_Play.m_NeedCutType = kTestFruitKind;
        m_Play.m_NeedCutTotal = level.needTotal;
        m_Play.m_Clock.Start(LevelClockSeconds(level.level, level.timeTotal));
        PlayNumLayer* hud = PlayNumLayer::create(m_Play);
        if (hud) {
            m_PlayLayer->addChild(hud, 3, kTagHud);
        }
        return hud;
    }

    // The play layer's part: it changes the level's counts, then tells the HUD.
    void tickClock(PlayNumLayer* hud)
    {
        m_Play.m_Clock.Tick();
        hud->Update_Time_Flow(1.1f);
    }
    void addTime(PlayNumLayer* hud, int seconds)
    {
        m_Play.m_Clock.Add(seconds);
        hud->AddTimeCall(seconds);
    }
    void countCut(PlayNumLayer* hud, int stillNeeded)
    {
        m_Play.m_CutCount += 1;
        hud->UpdateNeedCut(stillNeeded);
    }

    zen::Layer* playLayer() const { return m_PlayLayer; }
    zen::Menu* pauseMenu() const { return m_PauseMenu; }
    RecordingHost& host() { return m_Env->host(); }
    zen::RecordingAudio& audio() { return m_Env->audio(); }
    void stepSeconds(double seconds) { director().stepSeconds(seconds); }

private:
    std::unique_ptr<CoreTestEnv> m_Env;
    bool m_ContentAdded = false;
    PlayState m_Play; // the counts the HUD reads, as the play layer holds them
    zen::Layer* m_PlayLayer = nullptr;
    zen::Menu* m_PauseMenu = nullptr;
};

inline std::string TextOf(const zen::Label* label)
{
    return label ? std::string(label->getString()) : std::string("<none>");
}

// One line per node of the subtree: kind, place, scale, visibility, text and running
// actions. Two equal snapshots: nothing visible changed and nothing was started.
inline void Snapshot(const zen::Node* node, std::ostringstream& out, int depth)
{
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << node->typeName() << " z" << node->getLocalZOrder()
        << " (" << node->getPositionX() << "," << node->getPositionY() << ") s" << node->getScaleX() << ","
        << node->getScaleY() << (node->isVisible() ? "" : " hidden") << " actions "
        << node->getNumberOfRunningActions();
    if (auto* label = dynamic_cast<const zen::Label*>(node)) {
        out << " \"" << label->getString() << "\"";
    }
    out << "\n";
    for (const zen::Node* child : node->getChildren()) {
        Snapshot(child, out, depth + 1);
    }
}

inline std::string Snapshot(const zen::Node* node)
{
    std::ostringstream out;
    Snapshot(node, out, 0);
    return out.str();
}
