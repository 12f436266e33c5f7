// PlayNumLayer: building the layout for the mode, level and target read from
// GameGlobalMgr. The counters' updates live in PlayNumCounters.cpp, the banner, the
// warning shake, the bonus score and the play-over in PlayNumShows.cpp.
//
// An asset that fails to load leaves its element absent, together with the rows
// placed relative to it; every operation checks the elements it touches.
#include "hud/PlayNumLayer.h"

#include "core/FruitData.h"
#include "core/GameGlobalMgr.h"
#include "core/NumberText.h"
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "hud/ClockText.h"
#include "hud/HudNodes.h"

#include <cstdio>

using zen::Vec2;

bool PlayNumLayer::init()
{
    if (!zen::Layer::init()) {
        return false;
    }
    GameGlobalMgr* global = GameGlobalMgr::instance();
    m_GameMode = global->GetGameMode();
    m_LimitType = global->GetLimitofGame();
    m_TargetType = global->GetTargetType();
    m_NeedCutType = global->GetNeedCutType();
    m_CurLevel = global->GetCurrentLevel();
    const int needTotal = global->GetNeedCutTotal();
    const int record = global->GetRecordScore();

    m_ContentLayer = zen::Layer::create();
    if (!m_ContentLayer) {
        return false;
    }
    addChild(m_ContentLayer, 1);

    int timeTotal = 0;
    if (IsBonusStage()) {
        m_LimitType = 1;
        timeTotal = 12;
        m_CutNumLabel = NewHudLabel("sz4.fnt", "");
        if (m_CutNumLabel) {
            m_CutNumLabel->setScale(3.0f);
            m_ContentLayer->addChild(m_CutNumLabel, 0, 0);
        }
    } else {
        timeTotal = global->GetTimeTotal();
    }
    // Kept with a knife budget too: the clock then runs unseen and still ends the level.
    m_Minutes = timeTotal / 60;
    m_Seconds = timeTotal % 60;

    if (m_GameMode == 1) {
        BuildModeOneRows(record);
    } else {
        BuildLimitRows();
        if (IsBonusStage()) {
            BuildBonusScoreRows();
        } else if (m_TargetType == 1 || m_TargetType == 2) {
            BuildTargetRows(needTotal, record);
        } else if (m_TargetType == 0) {
            BuildRecordRow({50.0f, 406.0f}, record);
        }
    }

    char text[kHudTextSize];
    WriteNumber(text, 3);
    m_ContinueLabel = NewHudLabel("sz4.fnt", text);
    PlaceHudNode(m_ContentLayer, m_ContinueLabel, {-100.0f, -100.0f});
    m_ContinueCount = 3;
    return true;
}

// The panel at the top left with the knife or clock icon, and the clock or the knife
// counter beside it.
void PlayNumLayer::BuildLimitRows()
{
    const zen::Size win = zen::Director::instance().getWinSize();
    zen::Sprite* panel = NewHudImage("ui_5.png");
    if (panel) {
        const zen::Size size = panel->getContentSize();
        PlaceHudNode(this, panel, {size.width / 2, win.height - size.height / 2});
        m_LimitIcon = NewHudImage(m_LimitType == 1 ? "ui_051.png" : "ui_041.png");
        if (m_LimitIcon) {
            m_LimitIconHome = {m_LimitIcon->getContentSize().width / 2, panel->getPositionY()};
            PlaceHudNode(this, m_LimitIcon, m_LimitIconHome);
        }
    }

    char text[kHudTextSize];
    if (m_LimitType == 1) {
        FormatClockValue(text, m_Minutes);
        m_MinuteLabel = NewHudLabel("Num.fnt", text);
        if (!PlaceHudNode(m_ContentLayer, m_MinuteLabel, {75.0f, 456.0f})) {
            return;
        }
        zen::Label* separator = NewHudLabel("Num.fnt", ":");
        if (!PlaceHudNode(m_ContentLayer, separator, m_MinuteLabel->getPosition() + Vec2(24.0f, 0.0f))) {
            return;
        }
        FormatClockValue(text, m_Seconds);
        m_SecondLabel = NewHudLabel("Num.fnt", text);
        PlaceHudNode(m_ContentLayer, m_SecondLabel, BesideRightOf(separator, m_SecondLabel, 0.0f));
    } else if (m_LimitType == 0 && panel) {
        WriteNumber(text, GameGlobalMgr::instance()->GetKnifeTotal());
        m_KnifeLabel = NewHudLabel("Num.fnt", text);
        if (m_KnifeLabel) {
            m_KnifeLabel->setScale(1.2f);
        }
        PlaceHudNode(m_ContentLayer, m_KnifeLabel,
                     {panel->getContentSize().width / 2 + 13.0f, panel->getPositionY()});
    }
}

// The bonus stage's total score, at the left under the clock panel, where the big cut
// counter flies to at the end of the stage. The panel is placed by its own width.
void PlayNumLayer::BuildBonusScoreRows()
{
    zen::Sprite* panel = NewHudImage("ui_1.png");
    if (!panel) {
        return;
    }
    panel->setAnchorPoint({1.0f, 0.5f});
    const zen::Size size = panel->getContentSize();
    PlaceHudNode(this, panel, {size.width - 4.0f, 430.0f - size.height / 2});

    char text[kHudTextSize];
    WriteNumber(text, GameGlobalMgr::instance()->GetTotalScore());
    m_ScoreLabel = NewHudLabel("Num.fnt", text);
    PlaceHudNode(m_ContentLayer, m_ScoreLabel, {panel->getPositionX() - size.width / 2 + 20.0f, panel->getPositionY()});
}

// A fruit target: the pop-up number, the fruit picture, "cut / needed", the record.
void PlayNumLayer::BuildTargetRows(int needTotal, int record)
{
    m_CutNumLabel = NewHudLabel("sz4.fnt", "");
    if (m_CutNumLabel) {
        m_CutNumLabel->setScale(2.0f);
        m_ContentLayer->addChild(m_CutNumLabel, 0, 0);
    }

    const FruitList& fruits = GameGlobalMgr::instance()->GetFruitList();
    const auto fruit = fruits.find(m_NeedCutType);
    if (fruit != fruits.end()) {
        m_NeedFruitSprite = zen::Sprite::createWithSpriteFrameName(fruit->second.Pic);
        if (m_NeedFruitSprite) {
            m_NeedFruitSprite->setScale(0.6f);
        }
        PlaceHudNode(this, m_NeedFruitSprite, {30.0f, 400.0f}, 1);
    }

    char text[kHudTextSize];
    m_CutCount = 0;
    WriteNumber(text, m_CutCount);
    m_CutCountLabel = NewHudLabel("sz4.fnt", text);
    if (PlaceHudNode(m_ContentLayer, m_CutCountLabel, {78.0f, 400.0f})) {
        zen::Label* slash = NewHudLabel("sz1.fnt", "/");
        if (slash) {
            slash->setScale(1.2f);
        }
        if (PlaceHudNode(m_ContentLayer, slash, m_CutCountLabel->getPosition() + Vec2(32.0f, 0.0f))) {
            WriteNumber(text, needTotal);
            m_NeedTotalLabel = NewHudLabel("sz1.fnt", text);
            if (m_NeedTotalLabel) {
                m_NeedTotalLabel->setScale(1.2f);
            }
            PlaceHudNode(m_ContentLayer, m_NeedTotalLabel, BesideRightOf(slash, m_NeedTotalLabel, 0.0f));
        }
    }

    BuildRecordRow({45.0f, 360.0f}, record);
}

// The "best" badge with the record to its right.
void PlayNumLayer::BuildRecordRow(Vec2 badgePosition, int record)
{
    zen::Sprite* badge = NewHudImage("best.png");
    if (!PlaceHudNode(this, badge, badgePosition)) {
        return;
    }
    char text[kHudTextSize];
    WriteNumber(text, record);
    zen::Label* recordLabel = NewHudLabel("Num.fnt", text);
    PlaceHudNode(m_ContentLayer, recordLabel, BesideRightOf(badge, recordLabel, 10.0f));
}

// Mode 1: the running score in the top left corner (where the level mode has its
// knife or clock panel; the panel is placed by its own width) and the record below it.
void PlayNumLayer::BuildModeOneRows(int record)
{
    const zen::Size win = zen::Director::instance().getWinSize();
    zen::Sprite* panel = NewHudImage("ui_1.png");
    if (!panel) {
        return;
    }
    panel->setAnchorPoint({1.0f, 0.5f});
    const zen::Size size = panel->getContentSize();
    PlaceHudNode(this, panel, {size.width + 4.0f, win.height - size.height / 2});

    char text[kHudTextSize];
    WriteNumber(text, 0);
    m_ScoreLabel = NewHudLabel("Num.fnt", text);
    PlaceHudNode(m_ContentLayer, m_ScoreLabel, {panel->getPositionX() - size.width / 2 + 20.0f, panel->getPositionY()});

    zen::Sprite* badge = NewHudImage("best.png");
    if (!PlaceHudNode(this, badge, {44.0f, panel->getPositionY() - 46.0f})) {
        return;
    }
    WriteNumber(text, record);
    zen::Label* recordLabel = NewHudLabel("Num.fnt", text);
    // Offset by half the score panel's width (not the badge's), as the layout was drawn.
    PlaceHudNode(m_ContentLayer, recordLabel, badge->getPosition() + Vec2(size.width / 2 + 20.0f, 0.0f));
}
