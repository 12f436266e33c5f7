// PlayNumLayer: what the HUD shows at moments of a level: the level banner, the
// warning shake, the bonus counter flying to the score, and the play-over that hands
// the scene to the result board.
//
// The play layer is the HUD's parent; its pause menu is reached by tag, so hud/
// needs no play/ header except the shake action. The play-over makes the result board
// (boards/), the one thing the HUD creates above itself.
#include "hud/PlayNumLayer.h"

#include "core/GameKinds.h"
#include "core/GameGlobalMgr.h"
#include "core/NumberText.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "core/host/HostBridge.h"
#include "engine/action/Actions.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "hud/ClockText.h"
#include "hud/HudActions.h"
#include "core/SceneNodes.h"
#include "play/PlayBoards.h"
#include "play/PlayTags.h"
#include "play/ShakeAction.h"

using zen::Vec2;

void PlayNumLayer::StartGameShowLevel(const float dt)
{
    (void)dt;
    if (!IsBonusStage()) {
        SlideBannerPiece(NewImage("ui_zi_gq.png"), {-60.0f, 250.0f}, {340.0f, 250.0f}, 1.2f);
        char text[kHudTextSize];
        WriteNumber(text, m_Play->m_CurLevel);
        SlideBannerPiece(NewLabel("sz3.fnt", text), {860.0f, 256.0f}, {480.0f, 256.0f}, 1.2f);
    } else {
        SlideBannerPiece(NewImage("ui_bon.png"), {-60.0f, 250.0f}, {330.0f, 250.0f}, 1.5f);
        SlideBannerPiece(NewImage("ui_tim.png"), {860.0f, 250.0f}, {490.0f, 250.0f}, 1.5f);
    }
}

void PlayNumLayer::SlideBannerPiece(zen::Node* piece, const Vec2 from, const Vec2 to, const float wait)
{
    if (!PlaceNode(m_Elements.ContentLayer, piece, from)) {
        return;
    }
    piece->runAction(zen::Sequence::create(
        {zen::MoveTo::create(0.4f, to), zen::DelayTime::create(wait), zen::MoveTo::create(0.4f, from),
         zen::CallFuncN::create([this](zen::Node* node) { RemoveItselfCall(node); })}));
}

void PlayNumLayer::ShakeTheLimite()
{
    if (IsScoreGame()) {
        return;
    }
    if (m_Elements.LimitIcon) {
        // Warnings can overlap (knives leaving one after another): each shake returns
        // the icon to where it stood when it began, so a shake begun mid-shake would
        // leave the icon off its place. Every shake begins from the icon's rest spot.
        m_Elements.LimitIcon->setPosition(m_State.LimitIconHome);
        if (zen::ActionInterval* shake = ShakeAction::create(1.0f, 8.0f)) {
            m_Elements.LimitIcon->runAction(shake);
        }
    }
    if (m_Play->m_TargetType == TargetType::DeflectBombs && m_Elements.NeedFruitSprite) {
        auto* throb = zen::Sequence::create({zen::ScaleTo::create(0.4f, 0.9f), zen::ScaleTo::create(0.4f, 0.6f)});
        m_Elements.NeedFruitSprite->runAction(zen::Repeat::create(throb, 3));
    }
}

// ---------------------------------------------------------------------------------
// Bonus stage: the big cut counter flies to the score
// ---------------------------------------------------------------------------------

void PlayNumLayer::CutNumCallScore()
{
    if (!m_Elements.CutNumLabel) {
        return;
    }
    m_Elements.CutNumLabel->runAction(
        zen::Sequence::create({zen::MoveTo::create(0.8f, {40.0f, 400.0f}),
                               zen::CallFuncN::create([this](zen::Node*) { BigBowCallScore(); })}));
}

void PlayNumLayer::BigBowCallScore()
{
    CSoundMgr::instance()->PlayEffect(kSoundScore1);
    if (m_Elements.CutNumLabel) {
        m_Elements.CutNumLabel->removeFromParentAndCleanup(true);
        // Cuts can still come in the stage's last seconds; they must not reach the
        // removed label.
        m_Elements.CutNumLabel = nullptr;
    }
    if (!m_Elements.ScoreLabel) {
        return;
    }
    char text[kHudTextSize];
    WriteNumber(text, GameGlobalMgr::instance()->GetTotalScore());
    m_Elements.ScoreLabel->setString(text);
    const float fit = ScoreFit();
    RunHudPulse(m_Elements.ScoreLabel, 2.0f * fit, 0.3f, 1.0f * fit, 0.3f);
}

// ---------------------------------------------------------------------------------
// Play-over
// ---------------------------------------------------------------------------------

// A rule of play, not of the HUD: whether the run that just ended may still be revived
// by a video. It is decided here because the play-over is the one moment every ending
// passes through before the result board reads the flag, and the host's answer must
// be in before the board is built.
void PlayNumLayer::DecideReviveOffer()
{
    GameGlobalMgr* global = GameGlobalMgr::instance();
    if (IsScoreGame() && global->GetRelifeFlag()) {
        // A host that cannot be asked counts as having a video ready.
        global->SetRelifeFlag(HostBridge::GetVideoADStatus() == 1);
    }
}

void PlayNumLayer::PlayOverShow()
{
    zen::Node* playLayer = getParent();
    // One result board per ending: a second call while it is up changes nothing.
    if (playLayer && IsEndLevelLayer(playLayer->getChildByTag(kTagBoard))) {
        return;
    }
    CSoundMgr::instance()->StopAllEffect();
    HostBridge::GoogleRemoveBanner();
    DecideReviveOffer();
    if (!playLayer) {
        return;
    }
    if (auto* pauseMenu = dynamic_cast<zen::Menu*>(playLayer->getChildByTag(kTagPauseMenu))) {
        pauseMenu->setEnabled(false);
    }
    zen::Layer* board = CreateEndLevelLayer();
    if (!board) {
        return;
    }
    // From just above the window down over the play layer.
    board->setPosition(0.0f, board->getContentSize().height / 2 + 480.0f);
    playLayer->addChild(board, 4, kTagBoard);
    board->runAction(zen::MoveTo::create(0.6f, {0.0f, 0.0f}));
}
