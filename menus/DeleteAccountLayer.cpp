// DeleteAccountLayer: the dialog's board and buttons, the touch blocker, and the
// erasing of everything the game has stored.
#include "menus/DeleteAccountLayer.h"

#include "core/SceneNodes.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "menus/MenuTags.h"

namespace {

zen::MenuItemImage* MakeButton(const char* normal, const char* pressed, const zen::Vec2 position,
                               zen::MenuItem::Callback callback)
{
    zen::MenuItemImage* button = zen::MenuItemImage::create(normal, pressed, std::move(callback));
    if (button)
        button->setPosition(position);
    return button;
}

} // namespace

DeleteAccountLayer::~DeleteAccountLayer() = default;

bool DeleteAccountLayer::init()
{
    if (!zen::LayerColor::init(zen::Color4B{0, 0, 0, 140}))
        return false;
    m_VisibleSize = zen::Director::instance().getWinSize();

    m_Board = zen::Sprite::create("DeleteAccount/DeleteAccount_Boad.png");
    if (!m_Board)
        return false;
    m_Board->setPosition(m_VisibleSize.width * 0.5f, m_VisibleSize.height * 0.5f + 100.0f);
    addChild(m_Board, 0, kTagDeleteBoard);
    m_Board->setScale(0.7f);
    m_Board->runAction(zen::Sequence::create({zen::ScaleTo::create(0.17f, 1.05f), zen::ScaleTo::create(0.11f, 1.0f)}));

    BuildButtons();
    // The dialog is modal: nothing of the main menu below can be pressed.
    BlockTouchesBelow(*this);
    return true;
}

// Close, delete and cancel, on the board.
void DeleteAccountLayer::BuildButtons()
{
    const zen::Size board = m_Board->getContentSize();
    auto close = [this](zen::Ref* sender) { CloseCallBack(sender); };
    std::vector<zen::MenuItem*> items;
    for (zen::MenuItem* item : {
             static_cast<zen::MenuItem*>(MakeButton("FB_CloseBtn_1.png", "FB_CloseBtn_2.png",
                                                    {board.width - 20.0f, board.height - 50.0f}, close)),
             static_cast<zen::MenuItem*>(MakeButton("DeleteAccount/Delete_Btn0.png", "DeleteAccount/Delete_Btn0.png",
                                                    {board.width * 0.5f - 85.0f, 100.0f},
                                                    [this](zen::Ref* sender) { SignOutShow(sender); })),
             static_cast<zen::MenuItem*>(MakeButton("DeleteAccount/DeleteCancel_Btn0.png",
                                                    "DeleteAccount/DeleteCancel_Btn1.png",
                                                    {board.width * 0.5f + 85.0f, 100.0f}, close)),
         }) {
        if (item)
            items.push_back(item);
    }
    m_Menu = zen::Menu::createWithArray(items);
    if (m_Menu) {
        m_Menu->setPosition(0.0f, 0.0f);
        m_Board->addChild(m_Menu, 2);
    }
}

void DeleteAccountLayer::CloseCallBack(zen::Ref* /*sender*/)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    CloseBoardWith(zen::Sequence::create({zen::ScaleTo::create(0.16f, 1.11f), zen::ScaleTo::create(0.15f, 0.6f)}));
}

void DeleteAccountLayer::SignOutShow(zen::Ref* /*sender*/)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    // One atomic write empties the store, so a kill leaves every key or none; the
    // flush retries that write if it failed.
    zen::SettingsStore& store = zen::SettingsStore::instance();
    store.removeAllKeys();
    store.flush();
    CloseBoardWith(zen::ScaleTo::create(0.3f, 0.6f));
}

// The dialog is leaving: its buttons go quiet so that a second press cannot start a
// second closing, and the closing takes over from a pop-in still under way.
void DeleteAccountLayer::CloseBoardWith(zen::FiniteTimeAction* shrink)
{
    if (m_Menu)
        m_Menu->setEnabled(false);
    m_Board->stopAllActions();
    m_Board->runAction(
        zen::Sequence::create({shrink, zen::CallFuncN::create([this](zen::Node* node) { RemoveItself(node); })}));
}

void DeleteAccountLayer::RemoveItself(zen::Node* node)
{
    if (node)
        node->removeFromParentAndCleanup(true);
    removeFromParentAndCleanup(true);
}
