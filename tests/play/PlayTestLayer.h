// A play layer that opens the timer and touch switches to the tests and can place
// fruits and knives exactly (into its state, as play would), so a rule of the flight
// tick or the clock can be set up in a few lines. The level's fields are set through
// stateForTests().
#pragma once

#include "core/GameGlobalMgr.h"
#include "engine/node/Sprite.h"
#include "hud/PlayNumLayer.h"
#include "play/PlayingGameLayer.h"

class PlayTestLayer : public PlayingGameLayer {
public:
    static PlayTestLayer* create() { return zen::create<PlayTestLayer>(); }

    using PlayingGameLayer::ScheduleEvery;
    using PlayingGameLayer::SetTouchEnabled;

    // Play without its HUD, as when the HUD could not be made.
    void RemoveHud()
    {
        if (m_PlayNumLayer)
            m_PlayNumLayer->removeFromParentAndCleanup(true);
        m_PlayNumLayer = nullptr;
    }

    // A still fruit of a catalogue kind (with its record changed by `edit`), in the map.
    template <class Edit>
    zen::Sprite* AddFruit(int kind, zen::Vec2 at, Edit edit)
    {
        FruitData data = GameGlobalMgr::instance()->GetFruitList().at(kind);
        edit(data);
        zen::Sprite* fruit = zen::Sprite::createWithSpriteFrameName(data.Pic);
        if (!fruit)
            fruit = zen::Sprite::create();
        fruit->setPosition(at);
        addChild(fruit, 1);
        stateForTests().m_FlyingFruits.insert(fruit, data);
        return fruit;
    }
    zen::Sprite* AddFruit(int kind, zen::Vec2 at)
    {
        return AddFruit(kind, at, [](FruitData&) {});
    }

    // A knife in flight at `at` with the given velocity.
    FlyingKnife& AddKnife(zen::Vec2 at, zen::Vec2 speed, bool fire = false)
    {
        zen::Sprite* sprite = zen::Sprite::create();
        sprite->setPosition(at);
        addChild(sprite, 1);
        FlyingKnife knife;
        knife.m_Node = sprite;
        knife.m_SpeedX = speed.x;
        knife.m_SpeedY = speed.y;
        knife.m_IsFire = fire ? 1 : 0;
        stateForTests().m_FlyingKnives.push_back(knife);
        return stateForTests().m_FlyingKnives.back();
    }

    void Tick() { FlyingCheckSchedule(0.0f); }
};
