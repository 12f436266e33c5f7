// PlayNumLayer: building the layout for the mode, level and target read from
// GameGlobalMgr. The counters' updates live in PlayNumCounters.cpp, the banner, the
// warning shake, the bonus score and the play-over in PlayNumShows.cpp.
//
// An asset that fails to load leaves its element absent, together with the rows
// placed relative to it; every operation checks the elements it touches.
#include "hud/PlayNumLayer.h"

#include "core/GameKinds.h"
#include "core/FruitData.h"
#include "core/GameGlobalMgr.h"
#include "core/NumberText.h"
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "hud/ClockText.h"
#include "core/SceneNodes.h"

using zen::Vec2;

bool PlayNumLayer::init(const PlayState& play)
{
    if (!zen::Layer::init()) {
        return false;
    }
    m_Play = &play;
    const int record = GameGlobalMgr::instance()->GetRecordScore();

    m_Elements.ContentLayer = zen::Layer::create();
    if (!m_Elements.ContentLayer) {
        return false;
    }
    addChild(m_Elements.ContentLayer, 1);

    SetUpClock();
    BuildRows(record);
    BuildContinueCount();
    return true;
}

// A bonus stage shows its clock, with the big cut counter in the middle.
void PlayNumLayer::SetUpClock()
{
    if (!IsBonusStage()) {
        return;
    }
    m_Elements.CutNumLabel = NewLabel("sz4.fnt", "");
    if (m_Elements.CutNumLabel) {
        m_Elements.CutNumLabel->setScale(3.0f);
        m_Elements.ContentLayer->addChild(m_Elements.CutNumLabel, 0, 0);
    }
}

void PlayNumLayer::BuildRows(const int record)
{
    if (IsScoreGame()) {
        BuildModeOneRows(record);
        return;
    }
    BuildLimitRows();
    if (IsBonusStage()) {
        BuildBonusScoreRows();
    } else if (ShowsTargetCount()) {
        BuildTargetRows(record);
    } else if (m_Play->m_TargetType == TargetType::ClearScreen) {
        BuildRecordRow({50.0f, 406.0f}, record);
    }
}

// The countdown digit after a continue waits off screen until it is needed.
void PlayNumLayer::BuildContinueCount()
{
    char text[kHudTextSize];
    WriteNumber(text, 3);
    m_Elements.ContinueLabel = NewLabel("sz4.fnt", text);
    PlaceNode(m_Elements.ContentLayer, m_Elements.ContinueLabel, {-100.0f, -100.0f});
    m_State.ContinueCount = 3;
}

// The panel at the top left with the knife or clock icon, and the clock or the knife
// counter beside it.
void PlayNumLayer::BuildLimitRows()
{
    const zen::Size win = zen::Director::instance().getWinSize();
    zen::Sprite* panel = NewImage("ui_5.png");
    if (panel) {
        const zen::Size size = panel->getContentSize();
        PlaceNode(this, panel, {size.width / 2, win.height - size.height / 2});
        m_Elements.LimitIcon = NewImage(ShownLimit() == LimitType::Time ? "ui_051.png" : "ui_041.png");
        if (m_Elements.LimitIcon) {
            m_State.LimitIconHome = {m_Elements.LimitIcon->getContentSize().width / 2, panel->getPositionY()};
            PlaceNode(this, m_Elements.LimitIcon, m_State.LimitIconHome);
        }
    }

    char text[kHudTextSize];
    if (ShownLimit() == LimitType::Time) {
        FormatClockValue(text, m_Play->m_Clock.m_Minutes);
        m_Elements.MinuteLabel = NewLabel("Num.fnt", text);
        if (!PlaceNode(m_Elements.ContentLayer, m_Elements.MinuteLabel, {75.0f, 456.0f})) {
            return;
        }
        zen::Label* separator = NewLabel("Num.fnt", ":");
        if (!PlaceNode(m_Elements.ContentLayer, separator, m_Elements.MinuteLabel->getPosition() + Vec2(24.0f, 0.0f))) {
            return;
        }
        FormatClockValue(text, m_Play->m_Clock.m_Seconds);
        m_Elements.SecondLabel = NewLabel("Num.fnt", text);
        PlaceNode(m_Elements.ContentLayer, m_Elements.SecondLabel,
                  BesideRightOf(separator, m_Elements.SecondLabel, 0.0f));
    } else if (ShownLimit() == LimitType::Knives && panel) {
        WriteNumber(text, GameGlobalMgr::instance()->GetKnifeTotal());
        m_Elements.KnifeLabel = NewLabel("Num.fnt", text);
        if (m_Elements.KnifeLabel) {
            m_Elements.KnifeLabel->setScale(1.2f);
        }
        PlaceNode(m_Elements.ContentLayer, m_Elements.KnifeLabel,
                  {panel->getContentSize().width / 2 + 13.0f, panel->getPositionY()});
    }
}

// The bonus stage's total score, at the left under the clock panel, where the big cut
// counter flies to at the end of the stage. The panel is placed by its own width.
void PlayNumLayer::BuildBonusScoreRows()
{
    zen::Sprite* panel = NewImage("ui_1.png");
    if (!panel) {
        return;
    }
    panel->setAnchorPoint({1.0f, 0.5f});
    const zen::Size size = panel->getContentSize();
    PlaceNode(this, panel, {size.width - 4.0f, 430.0f - size.height / 2});

    char text[kHudTextSize];
    WriteNumber(text, GameGlobalMgr::instance()->GetTotalScore());
    m_Elements.ScoreLabel = NewLabel("Num.fnt", text);
    PlaceNode(m_Elements.ContentLayer, m_Elements.ScoreLabel,
              {panel->getPositionX() - size.width / 2 + 20.0f, panel->getPositionY()});
    SetScoreRoom(panel->getPositionX());
}

// A fruit target: the pop-up number, the fruit picture, "cut / needed", the record.
void PlayNumLayer::BuildTargetRows(const int record)
{
    m_Elements.CutNumLabel = NewLabel("sz4.fnt", "");
    if (m_Elements.CutNumLabel) {
        m_Elements.CutNumLabel->setScale(2.0f);
        m_Elements.ContentLayer->addChild(m_Elements.CutNumLabel, 0, 0);
    }

    const FruitList& fruits = GameGlobalMgr::instance()->GetFruitList();
    const auto fruit = fruits.find(m_Play->m_NeedCutType);
    if (fruit != fruits.end()) {
        m_Elements.NeedFruitSprite = zen::Sprite::createWithSpriteFrameName(fruit->second.Pic);
        if (m_Elements.NeedFruitSprite) {
            m_Elements.NeedFruitSprite->setScale(0.6f);
        }
        PlaceNode(this, m_Elements.NeedFruitSprite, {30.0f, 400.0f}, 1);
    }

    char text[kHudTextSize];
    WriteNumber(text, m_Play->m_CutCount);
    m_Elements.CutCountLabel = NewLabel("sz4.fnt", text);
    if (PlaceNode(m_Elements.ContentLayer, m_Elements.CutCountLabel, {78.0f, 400.0f})) {
        zen::Label* slash = NewLabel("sz1.fnt", "/");
        if (slash) {
            slash->setScale(1.2f);
        }
        if (PlaceNode(m_Elements.ContentLayer, slash, m_Elements.CutCountLabel->getPosition() + Vec2(32.0f, 0.0f))) {
            WriteNumber(text, m_Play->m_NeedCutTotal);
            m_Elements.NeedTotalLabel = NewLabel("sz1.fnt", text);
            if (m_Elements.NeedTotalLabel) {
                m_Elements.NeedTotalLabel->setScale(1.2f);
            }
            PlaceNode(m_Elements.ContentLayer, m_Elements.NeedTotalLabel,
                      BesideRightOf(slash, m_Elements.NeedTotalLabel, 0.0f));
        }
    }

    BuildRecordRow({45.0f, 360.0f}, record);
}

// The "best" badge with the record to its right.
void PlayNumLayer::BuildRecordRow(const Vec2 badgePosition, const int record)
{
    zen::Sprite* badge = NewImage("best.png");
    if (!PlaceNode(this, badge, badgePosition)) {
        return;
    }
    char text[kHudTextSize];
    WriteNumber(text, record);
    zen::Label* recordLabel = NewLabel("Num.fnt", text);
    PlaceNode(m_Elements.ContentLayer, recordLabel, BesideRightOf(badge, recordLabel, 10.0f));
}

// Mode 1: the running score in the top left corner (where the level mode has its
// knife or clock panel; the panel is placed by its own width) and the record below it.
void PlayNumLayer::BuildModeOneRows(const int record)
{
    const zen::Size win = zen::Director::instance().getWinSize();
    zen::Sprite* panel = NewImage("ui_1.png");
    if (!panel) {
        return;
    }
    panel->setAnchorPoint({1.0f, 0.5f});
    const zen::Size size = panel->getContentSize();
    PlaceNode(this, panel, {size.width + 4.0f, win.height - size.height / 2});

    char text[kHudTextSize];
    WriteNumber(text, 0);
    m_Elements.ScoreLabel = NewLabel("Num.fnt", text);
    PlaceNode(m_Elements.ContentLayer, m_Elements.ScoreLabel,
              {panel->getPositionX() - size.width / 2 + 20.0f, panel->getPositionY()});
    SetScoreRoom(panel->getPositionX());

    zen::Sprite* badge = NewImage("best.png");
    if (!PlaceNode(this, badge, {44.0f, panel->getPositionY() - 46.0f})) {
        return;
    }
    WriteNumber(text, record);
    zen::Label* recordLabel = NewLabel("Num.fnt", text);
    // Offset by half the score panel's width (not the badge's), as the layout was drawn.
    PlaceNode(m_Elements.ContentLayer, recordLabel, badge->getPosition() + Vec2(size.width / 2 + 20.0f, 0.0f));
}
