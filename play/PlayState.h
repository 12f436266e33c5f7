// PlayState: where one level stands, as a plain value the play layer owns.
//
// Every operation of the play layer (production, throwing, the flight tick, the
// special fruits, the clock) reads and writes these fields and nothing else of the
// level's, so the whole of a level's standing can be seen and set up in one place:
// the boards and the HUD read it through state(), and a test
// sets up the moment it needs through stateForTests() without reaching into the layer.
// Scene-graph plumbing (the listener, the pause hold, the children found by tag)
// stays on the layer.
#pragma once

#include "core/GameKinds.h"
#include "engine/base/Geometry.h"
#include "play/FlyingFruitMap.h"
#include "play/FlyingKnife.h"

#include <list>
#include <vector>

namespace zen {
class Sprite;
}

// A level's clock in minutes and seconds, as the HUD shows it.
struct PlayClock {
    int m_Minutes = 0;
    int m_Seconds = 0;

    void Start(int seconds)
    {
        m_Minutes = seconds / 60;
        m_Seconds = seconds % 60;
    }
    // Added time carries into the minutes once.
    void Add(int seconds)
    {
        m_Seconds += seconds;
        if (m_Seconds >= 60) {
            m_Seconds -= 60;
            m_Minutes += 1;
        }
    }
    // One second less; the clock stays at zero.
    void Tick()
    {
        if (m_Seconds == 0) {
            if (m_Minutes == 0)
                return;
            m_Minutes -= 1;
            m_Seconds = 60;
        }
        m_Seconds -= 1;
    }
    // What the clock tick asks: the seconds left in the last minute, else 10.
    int IsTimeOver() const { return m_Minutes == 0 ? m_Seconds : 10; }
};

struct PlayState {
    // Where the level stands. The first ending path (time over, last knife, cleared
    // screen, bomb, mode-1 checkpoint, a declined continue) moves it on from InPlay
    // through PlayingGameLayer::SettleLevel; the others then find the level ended and
    // leave its outcome, score and counts alone, whatever order they come in and
    // whether or not a board is on screen. Only ContinueGameStart (the continue prompt,
    // the mode-1 revive) brings it back.
    //
    // Some endings stop play and some let it run on behind the board: fruits keep
    // coming, with their sounds, and the Back key waits for the board. The values say
    // which, so that one field carries the whole of the fact (IsGameOver()).
    enum class LevelEnd {
        InPlay,
        Exploding, // a bomb went off: the end of its explosion settles the level
        Offered, // the continue prompt decides (ContinueGameStart or LevelFailShow); play runs on
        OfferedAfterBomb, // the same, play stopped by the bomb
        Over, // the play-over: the result board has the level
        OverAtCheckpoint, // the same after a mode-1 checkpoint; play runs on
    };

    // The run.
    GameMode m_GameMode = GameMode::None;
    int m_CurLevel = 0;
    int m_LifeNum = 0;
    int m_ContinueShown = 0;
    int m_GiftType = 0;

    // The level's rules, from the generator (mode 2) or fixed (mode 1).
    TargetType m_TargetType = TargetType::ClearScreen;
    int m_PatternIndex = 0;
    LimitType m_LimitType = LimitType::Knives;
    int m_TimeTotal = 0;
    int m_NeedCutType = 0;
    int m_NeedCutTotal = 0;
    int m_BombLimit = 0;
    std::vector<int> m_FormationList;

    // The level's counts so far.
    int m_KnifeNum = 0;
    int m_CurrentScore = 0;
    int m_CutCount = 0; // the HUD shows it, as it shows the clock
    PlayClock m_Clock;
    int m_BombCount = 0;
    int m_TimeTicks = 0;
    int m_CompletePercent = 0;
    int m_ComboCount = 0;

    // The aim: the knife on the launcher while a drag lasts (a child of the layer).
    bool m_IsAiming = false;
    bool m_TouchMoved = false;
    zen::Sprite* m_FlyKnife = nullptr;
    float m_PullLength = 0.0f;

    // What is in the air.
    FlyingFruitMap m_FlyingFruits;
    std::list<FlyingKnife> m_FlyingKnives;
    zen::Vec2 m_BombPos;

    // The end.
    LevelEnd m_LevelEnd = LevelEnd::InPlay;

    bool HasLevelEnded() const { return m_LevelEnd != LevelEnd::InPlay; }
    // Play has stopped: the producer is silent and the Back key leaves the level.
    bool IsGameOver() const
    {
        return m_LevelEnd == LevelEnd::Exploding || m_LevelEnd == LevelEnd::OfferedAfterBomb ||
            m_LevelEnd == LevelEnd::Over;
    }
    // Play stops (a bomb) in a level that may have ended already.
    void StopPlay()
    {
        if (m_LevelEnd == LevelEnd::Offered)
            m_LevelEnd = LevelEnd::OfferedAfterBomb;
        else if (m_LevelEnd == LevelEnd::OverAtCheckpoint)
            m_LevelEnd = LevelEnd::Over;
    }
};
