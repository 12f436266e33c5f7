// PlayNumLayer: the counters the play layer refreshes during a level (knives, score,
// target cuts, the clock) and the 3-2-1 countdown after a continue.
//
// The knife counter is refreshed for every fruit a knife passes, so these run up to a
// hundred times a second: each pulse replaces the label's running one (HudActions.h).
#include "hud/PlayNumLayer.h"

#include "core/GameKinds.h"
#include "core/NumberText.h"
#include "engine/action/Actions.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "hud/ClockText.h"
#include "hud/HudActions.h"
#include "core/SceneNodes.h"

using zen::Vec2;

// The new number is on the label at once and only its scale is animated. Calls that come while the
// pulse runs change the text again and just count one more pulse.
void PlayNumLayer::UpdateKnifeNum(const int num)
{
    if (IsScoreGame() || ShownLimit() == LimitType::Time || !m_Elements.KnifeLabel) {
        return;
    }
    char text[kHudTextSize];
    WriteNumber(text, num);
    m_Elements.KnifeLabel->setString(text);
    // The rest scale of 1.2 is the scale BuildLimitRows gives this label, so a finished pulse
    // leaves it at its built size.
    RunHudPulse(m_Elements.KnifeLabel, 1.4f, 0.3f, 1.2f, 0.3f);
}

void PlayNumLayer::UpdateScore(const int score)
{
    if (!m_Elements.ScoreLabel) {
        return;
    }
    ShowScore(score);
    // Measured after ShowScore, because the fit depends on the text now on the label. A fit of 0.8
    // gives a pulse that peaks at 1.2 and rests at 0.8.
    const float fit = ScoreFit();
    RunHudPulse(m_Elements.ScoreLabel, 1.5f * fit, 0.5f, 1.0f * fit, 0.5f);
}

float PlayNumLayer::ScoreFit() const
{
    return FittingScale(m_Elements.ScoreLabel, m_Elements.ScoreRoom);
}

void PlayNumLayer::SetScoreRoom(const float panelRight)
{
    constexpr float kRim = 4.0f;
    // The text is centred on its position, so its room is twice the distance from there to the
    // rim. Both builders put the label 20 right of the panel's middle: a panel 200 wide gives 2 *
    // (100 - 20 - 4) = 152.
    if (m_Elements.ScoreLabel)
        m_Elements.ScoreRoom = 2.0f * (panelRight - kRim - m_Elements.ScoreLabel->getPositionX());
    FitToWidth(m_Elements.ScoreLabel, m_Elements.ScoreRoom);
}

void PlayNumLayer::ShowScore(const int score)
{
    if (!m_Elements.ScoreLabel) {
        return;
    }
    char text[kHudTextSize];
    WriteNumber(text, score);
    m_Elements.ScoreLabel->setString(text);
    // A score that fits leaves the scale alone, so a pulse under way is not disturbed.
    if (const float fit = ScoreFit(); fit < 1.0f)
        m_Elements.ScoreLabel->setScale(fit);
}

void PlayNumLayer::UpdateNeedCut(const int num)
{
    if (IsScoreGame()) {
        return;
    }
    // Tested before the target type, in the same order as BuildRows, because a bonus stage has no
    // target rows whatever its target type says.
    if (IsBonusStage()) {
        ShowBonusCuts(num);
        return;
    }
    if (!ShowsTargetCount()) {
        return;
    }
    ShowStillNeeded(num);
    if (m_Elements.CutCountLabel) {
        char text[kHudTextSize];
        // Read from the play state, not from `num`, so the play layer must raise the count before
        // it calls.
        WriteNumber(text, m_Play->m_CutCount);
        m_Elements.CutCountLabel->setString(text);
        RunHudPulse(m_Elements.CutCountLabel, 1.5f, 0.5f, 1.0f, 0.5f);
    }
}

// The bonus counter grows by 0.005 per cut; it is gone once it flew to the score.
void PlayNumLayer::ShowBonusCuts(const int num)
{
    if (!m_Elements.CutNumLabel) {
        return;
    }
    char text[kHudTextSize];
    WriteNumber(text, num);
    m_Elements.CutNumLabel->setString(text);
    // No cuts give 1.3 and 40 cuts give 1.5; there is no upper limit here.
    m_Elements.CutNumLabel->setScale(static_cast<float>(num * 0.01 * 0.5 + 1.3));
    m_Elements.CutNumLabel->setPosition(m_State.CutPosition);
}

// The pop-up over the cut: the number still needed, or a "done" mark once the target
// is already met.
void PlayNumLayer::ShowStillNeeded(const int num)
{
    if (num <= 0) {
        zen::Sprite* done = NewImage("ui_zi_12.png");
        if (PlaceNode(this, done, m_State.CutPosition + Vec2(10.0f, 40.0f), 1)) {
            // Each call adds a new mark, so the last step of the sequence removes it after its
            // one-second rise; otherwise the marks would pile up.
            done->runAction(
                zen::Sequence::create({zen::MoveBy::create(1.0f, {0.0f, 10.0f}),
                                       zen::CallFuncN::create([this](zen::Node* node) { RemoveItselfCall(node); })}));
        }
    } else if (m_Elements.CutNumLabel) {
        char text[kHudTextSize];
        WriteNumber(text, num);
        m_Elements.CutNumLabel->setString(text);
        // Needed every time, since a finished pop-up has shrunk the label to scale 0.
        m_Elements.CutNumLabel->setScale(1.6f);
        m_Elements.CutNumLabel->setPosition(m_State.CutPosition + Vec2(0.0f, 40.0f));
        RunReplacing(
            m_Elements.CutNumLabel,
            zen::Sequence::create({zen::MoveBy::create(1.2f, {0.0f, 10.0f}), zen::ScaleTo::create(0.2f, 0.0f)}),
            kHudPopTag);
    }
}

// Only stored here. ShowBonusCuts and ShowStillNeeded read it, so it must be set before
// UpdateNeedCut for the number to appear at the current cut.
void PlayNumLayer::SetCutPosition(const Vec2 position)
{
    m_State.CutPosition = position;
}

Vec2 PlayNumLayer::GetScorePosition()
{
    // Only the score mode and the bonus stage build a score label; other layouts get the fixed
    // point.
    return m_Elements.ScoreLabel ? m_Elements.ScoreLabel->getPosition() : Vec2(780.0f, 460.0f);
}

// ---------------------------------------------------------------------------------
// The clock
// ---------------------------------------------------------------------------------

void PlayNumLayer::AddTimeCall(const int seconds)
{
    (void)seconds; // already on the play state's clock
    ShowClock();
    // With a knife budget neither clock label exists, and RunHudPulse ignores a null node.
    RunHudPulse(m_Elements.MinuteLabel, 1.2f, 0.3f, 1.0f, 0.3f);
    RunHudPulse(m_Elements.SecondLabel, 1.2f, 0.3f, 1.0f, 0.3f);
}

void PlayNumLayer::Update_Time_Flow(const float dt)
{
    (void)dt;
    ShowClock();
}

int PlayNumLayer::IsTimeOver()
{
    return m_Play->m_Clock.IsTimeOver();
}

// Only a time-budget HUD shows the clock; with a knife budget it runs unseen.
void PlayNumLayer::ShowClock()
{
    if (ShownLimit() != LimitType::Time) {
        return;
    }
    char text[kHudTextSize];
    if (m_Elements.MinuteLabel) {
        FormatClockValue(text, m_Play->m_Clock.m_Minutes);
        m_Elements.MinuteLabel->setString(text);
    }
    if (m_Elements.SecondLabel) {
        FormatClockValue(text, m_Play->m_Clock.m_Seconds);
        m_Elements.SecondLabel->setString(text);
    }
}

// ---------------------------------------------------------------------------------
// The countdown after a continue
// ---------------------------------------------------------------------------------

void PlayNumLayer::UpdateContinueCount()
{
    if (m_State.ContinueCount <= 0) {
        return;
    }
    if (m_Elements.ContinueLabel) {
        char text[kHudTextSize];
        // Shown before it is lowered: three calls show 3, 2 and 1, and later ones do nothing.
        WriteNumber(text, m_State.ContinueCount);
        m_Elements.ContinueLabel->setString(text);
        // The sequence moves the digit up by 200 in all, so each new digit has to start again from
        // the same place.
        m_Elements.ContinueLabel->setPosition(400.0f, 140.0f);
        m_Elements.ContinueLabel->setScale(3.0f);
        RunReplacing(m_Elements.ContinueLabel,
                     zen::Sequence::create({zen::MoveBy::create(0.2f, {0.0f, 100.0f}), zen::DelayTime::create(0.6f),
                                            zen::MoveBy::create(0.2f, {0.0f, 100.0f})}),
                     kHudPopTag);
    }
    // Lowered even without a label, so the countdown still ends when the font is missing.
    m_State.ContinueCount -= 1;
}

int PlayNumLayer::GetContinueCount()
{
    // More than a getter: once the count is 0, asking also puts the digit away, even if the 1 was
    // only just shown.
    if (m_State.ContinueCount != 0) {
        return m_State.ContinueCount;
    }
    if (m_Elements.ContinueLabel) {
        // Stopped first, or the rest of the rise would move the label from its off-screen place.
        m_Elements.ContinueLabel->stopAllActionsByTag(kHudPopTag);
        m_Elements.ContinueLabel->setPosition(-100.0f, -100.0f);
        m_Elements.ContinueLabel->setScale(0.0f);
    }
    return 0;
}

void PlayNumLayer::RemoveItselfCall(zen::Node* node)
{
    if (node) {
        node->removeFromParentAndCleanup(true);
    }
}
