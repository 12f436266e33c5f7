// PlayNumLayer: the counters the play layer refreshes during a level (knives, score,
// target cuts, the clock) and the 3-2-1 countdown after a continue.
//
// The knife counter is refreshed for every fruit a knife passes, so these run up to a
// hundred times a second: each pulse replaces the label's running one (HudActions.h).
#include "hud/PlayNumLayer.h"

#include "engine/action/Actions.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "hud/ClockText.h"
#include "hud/HudActions.h"
#include "hud/HudNodes.h"

#include <cstdio>

using zen::Vec2;

void PlayNumLayer::UpdateKnifeNum(int num)
{
    if (m_GameMode == 1 || m_LimitType == 1 || IsBonusStage() || !m_KnifeLabel) {
        return;
    }
    char text[kHudTextSize];
    std::sprintf(text, "%d", num);
    m_KnifeLabel->setString(text);
    RunHudPulse(m_KnifeLabel, 1.4f, 0.3f, 1.2f, 0.3f);
}

void PlayNumLayer::UpdateScore(int score)
{
    if (!m_ScoreLabel) {
        return;
    }
    ShowScore(score);
    RunHudPulse(m_ScoreLabel, 1.5f, 0.5f, 1.0f, 0.5f);
}

void PlayNumLayer::ShowScore(int score)
{
    if (!m_ScoreLabel) {
        return;
    }
    char text[kHudTextSize];
    std::sprintf(text, "%d", score);
    m_ScoreLabel->setString(text);
}

void PlayNumLayer::UpdateNeedCut(int num)
{
    if (m_GameMode == 1) {
        return;
    }
    char text[kHudTextSize];
    if (IsBonusStage()) {
        // The bonus counter grows by 0.005 per cut; it is gone once it flew to the score.
        if (m_CutNumLabel) {
            std::sprintf(text, "%d", num);
            m_CutNumLabel->setString(text);
            m_CutNumLabel->setScale(static_cast<float>(num * 0.01 * 0.5 + 1.3));
            m_CutNumLabel->setPosition(m_CutPosition);
        }
        return;
    }
    if (m_TargetType != 1 && m_TargetType != 2) {
        return;
    }

    if (num <= 0) {
        // The target is already met: a "done" mark rises instead of a number.
        zen::Sprite* done = NewHudImage("ui_zi_12.png");
        if (PlaceHudNode(this, done, m_CutPosition + Vec2(10.0f, 40.0f), 1)) {
            done->runAction(zen::Sequence::create(
                {zen::MoveBy::create(1.0f, {0.0f, 10.0f}),
                 zen::CallFuncN::create([this](zen::Node* node) { RemoveItselfCall(node); })}));
        }
    } else if (m_CutNumLabel) {
        std::sprintf(text, "%d", num);
        m_CutNumLabel->setString(text);
        m_CutNumLabel->setScale(1.6f);
        m_CutNumLabel->setPosition(m_CutPosition + Vec2(0.0f, 40.0f));
        RunReplacing(m_CutNumLabel,
                     zen::Sequence::create({zen::MoveBy::create(1.2f, {0.0f, 10.0f}), zen::ScaleTo::create(0.2f, 0.0f)}),
                     kHudPopTag);
    }

    m_CutCount += 1;
    if (m_CutCountLabel) {
        std::sprintf(text, "%d", m_CutCount);
        m_CutCountLabel->setString(text);
        RunHudPulse(m_CutCountLabel, 1.5f, 0.5f, 1.0f, 0.5f);
    }
}

void PlayNumLayer::SetCutPosition(Vec2 position)
{
    m_CutPosition = position;
}

Vec2 PlayNumLayer::GetScorePosition()
{
    return m_ScoreLabel ? m_ScoreLabel->getPosition() : Vec2(780.0f, 460.0f);
}

// ---------------------------------------------------------------------------------
// The clock
// ---------------------------------------------------------------------------------

void PlayNumLayer::AddTimeCall(int seconds)
{
    m_Seconds += seconds;
    if (m_Seconds >= 60) {
        m_Seconds -= 60;
        m_Minutes += 1;
    }
    ShowClock();
    RunHudPulse(m_MinuteLabel, 1.2f, 0.3f, 1.0f, 0.3f);
    RunHudPulse(m_SecondLabel, 1.2f, 0.3f, 1.0f, 0.3f);
}

void PlayNumLayer::Update_Time_Flow(float dt)
{
    (void)dt;
    if (m_Seconds == 0) {
        if (m_Minutes == 0) {
            return; // the clock stays at zero
        }
        m_Minutes -= 1;
        m_Seconds = 60;
    }
    m_Seconds -= 1;
    ShowClock();
}

int PlayNumLayer::IsTimeOver()
{
    return m_Minutes == 0 ? m_Seconds : 10;
}

// Only a time-budget HUD shows the clock; with a knife budget it runs unseen.
void PlayNumLayer::ShowClock()
{
    if (m_LimitType != 1) {
        return;
    }
    char text[kHudTextSize];
    if (m_MinuteLabel) {
        FormatClockValue(text, m_Minutes);
        m_MinuteLabel->setString(text);
    }
    if (m_SecondLabel) {
        FormatClockValue(text, m_Seconds);
        m_SecondLabel->setString(text);
    }
}

// ---------------------------------------------------------------------------------
// The countdown after a continue
// ---------------------------------------------------------------------------------

void PlayNumLayer::UpdateContinueCount()
{
    if (m_ContinueCount <= 0) {
        return;
    }
    if (m_ContinueLabel) {
        char text[kHudTextSize];
        std::sprintf(text, "%d", m_ContinueCount);
        m_ContinueLabel->setString(text);
        m_ContinueLabel->setPosition(400.0f, 140.0f);
        m_ContinueLabel->setScale(3.0f);
        RunReplacing(m_ContinueLabel,
                     zen::Sequence::create({zen::MoveBy::create(0.2f, {0.0f, 100.0f}), zen::DelayTime::create(0.6f),
                                            zen::MoveBy::create(0.2f, {0.0f, 100.0f})}),
                     kHudPopTag);
    }
    m_ContinueCount -= 1;
}

int PlayNumLayer::GetContinueCount()
{
    if (m_ContinueCount != 0) {
        return m_ContinueCount;
    }
    if (m_ContinueLabel) {
        m_ContinueLabel->stopAllActionsByTag(kHudPopTag);
        m_ContinueLabel->setPosition(-100.0f, -100.0f);
        m_ContinueLabel->setScale(0.0f);
    }
    return 0;
}

void PlayNumLayer::RemoveItselfCall(zen::Node* node)
{
    if (node) {
        node->removeFromParentAndCleanup(true);
    }
}
