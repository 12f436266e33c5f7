// The busiest play frame there is to draw: a level-mode level showering fruits, the
// net and the fire effects running together, five knives in flight among thirty
// fruits, juice and sparks bursting. Shared by the renderer's tests and benchmarks;
// the level clock is stopped so that the level never ends.
#pragma once

#include "core/GameGlobalMgr.h"
#include "core/GameRandom.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/stage/Stage.h"
#include "play/LeaderSprite.h"
#include "play/PlayTags.h"
#include "play/PlayTimers.h"
#include "play/PlayingGameLayer.h"

#include <cstdlib>
#include <memory>

namespace zen::test {

class BusiestPlay {
public:
    BusiestPlay()
    {
        StageOptions options;
        options.drawFrames = false;
        options.searchPaths = {ZESTORA_CONTENT_DIR};
        options.extraSearchPaths = {ZESTORA_ASSETS_DIR};
        m_Stage = std::make_unique<Stage>(options);
        m_Stage->boot([] { GameGlobalMgr::instance()->LoadGameData(); });
        // A level 9 that cuts fruits on a knife budget: seeds are tried until one gives it.
        for (unsigned seed = 1; !m_Layer || m_Layer->state().m_TargetType != TargetType::CutFruit ||
             m_Layer->state().m_LimitType != LimitType::Knives;
             ++seed) {
            SeedGameRand(seed);
            m_Layer = startLevel(9);
        }
        m_Stage->stepSeconds(3.4); // the level starts when the target board leaves
        m_Layer->unschedule(PlayTimer::kUpdateTimeFlow);
    }

    // Tops the scene up and steps one frame; every few frames more fruits and knives.
    void stepFrame()
    {
        if (m_Frame++ % kTopUpEvery == 0)
            topUp();
        m_Stage->stepFrames(1);
    }
    void stepFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            stepFrame();
    }
    PlayingGameLayer& layer() const { return *m_Layer; }

private:
    class Layer : public PlayingGameLayer {
    public:
        static Layer* create() { return zen::create<Layer>(); }
        // Endless knives, no bombs, and the showering pattern.
        void keepPlaying()
        {
            stateForTests().m_KnifeNum = 1000000;
            stateForTests().m_BombLimit = 0;
            stateForTests().m_PatternIndex = 5;
        }
    };
    static constexpr std::size_t kFruits = 30;
    static constexpr std::size_t kKnives = 5;
    static constexpr int kTopUpEvery = 12;

    Layer* startLevel(int level)
    {
        GameGlobalMgr::instance()->SetGameMode(GameMode::Levels);
        GameGlobalMgr::instance()->SetCurrentLevel(level);
        GameGlobalMgr::instance()->SetModeLife(3);
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer, 2, kTagPlayLayer);
        Director::instance().replaceScene(scene);
        Director::instance().applyPendingScene();
        return layer;
    }

    void topUp()
    {
        m_Layer->keepPlaying();
        if (!m_Layer->getChildByTag(kTagNetBackdrop))
            m_Layer->CutNetFruitCall({400, 240}, nullptr);
        if (!m_Layer->getChildByTag(kTagFireBackdrop))
            m_Layer->CutFireFruitCall({500, 300}, nullptr);
        const FruitData fruit = GameGlobalMgr::instance()->GetFruitList().at(5);
        while (m_Layer->state().m_FlyingFruits.size() < kFruits)
            m_Layer->SpriteBouceAction(FruitStageInfo{}, fruit);
        const Vec2 launcher = m_Layer->GetLeaderKnife()->getPosition();
        const Vec2 target{180, 240};
        for (int tries = 0; m_Layer->state().m_FlyingKnives.size() < kKnives && tries < 20; ++tries) {
            m_Stage->touchDown(launcher.x, launcher.y);
            m_Stage->touchMove(target.x, target.y + float(tries % 5 - 2) * 15.0f);
            m_Stage->touchUp(target.x, target.y);
        }
    }

    std::unique_ptr<Stage> m_Stage;
    Layer* m_Layer = nullptr;
    int m_Frame = 0;
};

} // namespace zen::test
