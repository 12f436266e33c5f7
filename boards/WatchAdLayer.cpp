// The continue prompt: its elements, the touch blocker, the wait for the video and
// the one way out.
#include "boards/WatchAdLayer.h"

#include "core/SceneNodes.h"
#include "core/GameKinds.h"
#include "core/GameGlobalMgr.h"
#include "core/host/HostBridge.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "play/PlayingGameLayer.h"

namespace {

constexpr float kPollInterval = 0.4f;
constexpr int kVideoWatched = 1;
constexpr int kVideoNotCompleted = 2;

} // namespace

bool WatchAdLayer::init()
{
    if (!zen::Layer::init())
        return false;
    m_VisibleSize = zen::Director::instance().getWinSize();
    m_LimitType = GameGlobalMgr::instance()->GetLimitofGame();
    BuildElements();
    // The play field under the prompt must not aim or throw, and its pause button
    // must not pause a level being decided.
    BlockTouchesBelow(*this);
    return true;
}

void WatchAdLayer::BuildElements()
{
    m_FrameImage =
        AddImage(this, "ui_box_guankashow_frame.png", {m_VisibleSize.width / 2, m_VisibleSize.height / 2 + 60});
    if (!m_FrameImage)
        return; // every other element sits on the frame
    const zen::Size frame = m_FrameImage->getContentSize();
    const float fw = frame.width;
    const float fh = frame.height;
    AddImage(m_FrameImage, "ui_zi_csb2.png", {fw / 2, fh / 2 + 80});
    // What going on gives: knives for a knife budget, seconds for a time budget.
    AddImage(m_FrameImage, m_LimitType == LimitType::Knives ? "Gift_1.png" : "Gift_2.png", {fw / 2, fh / 2 - 30});

    std::vector<zen::MenuItem*> items;
    if (auto* giveUp = zen::MenuItemImage::create("ui_an7.png", "ui_an8.png",
                                                  [this](zen::Ref* sender) { ReturnToolCallBack(sender); })) {
        giveUp->setPosition(fw - 35, fh / 2 + 70);
        giveUp->setScale(0.7f);
        items.push_back(giveUp);
    }
    if (auto* video = zen::MenuItemImage::create("ui_an9.png", "ui_an10.png",
                                                 [this](zen::Ref* sender) { NextSceneCallBack(sender); })) {
        video->setPosition(fw / 2, 80.0f);
        items.push_back(video);
    }
    m_Menu = zen::Menu::createWithArray(items);
    m_Menu->setPosition(0.0f, 0.0f);
    m_FrameImage->addChild(m_Menu, 1);
}

void WatchAdLayer::ReturnToolCallBack(zen::Ref*)
{
    Leave(&WatchAdLayer::RemoveItself);
}

void WatchAdLayer::NextSceneCallBack(zen::Ref*)
{
    if (m_Leaving)
        return;
    HostBridge::PlayVideoAD();
    // Polled even when the host could not be asked to play: giving up stays possible.
    schedule([this](float dt) { CheckTheRewardNum(dt); }, kPollInterval, "CheckTheRewardNum");
}

void WatchAdLayer::CheckTheRewardNum(float)
{
    // A host that cannot be asked answers 0, which keeps the wait going like any
    // status that is not final.
    const int status = HostBridge::GetVideoADPlayStatus();
    if (status == kVideoWatched)
        Leave(&WatchAdLayer::ContinueRemoveItself);
    else if (status == kVideoNotCompleted)
        Leave(&WatchAdLayer::RemoveItself);
}

void WatchAdLayer::Leave(void (WatchAdLayer::*then)(zen::Node*))
{
    if (m_Leaving)
        return;
    m_Leaving = true;
    // The first way out is the only one: a late video status or a second press
    // during the 0.3 s exit must not end or continue the level a second time.
    unschedule("CheckTheRewardNum");
    if (m_Menu)
        m_Menu->setEnabled(false);
    runAction(zen::Sequence::create({zen::MoveBy::create(0.3f, {0.0f, 300.0f}),
                                     zen::CallFuncN::create([this, then](zen::Node* node) { (this->*then)(node); })}));
}

void WatchAdLayer::RemoveItself(zen::Node*)
{
    if (PlayingGameLayer* play = PlayLayerUnder(*this))
        play->LevelFailShow();
    removeFromParentAndCleanup(true);
}

void WatchAdLayer::ContinueRemoveItself(zen::Node* node)
{
    if (PlayingGameLayer* play = PlayLayerUnder(*this))
        play->ContinueGameStart(m_LimitType);
    if (node)
        node->removeFromParentAndCleanup(true);
}
