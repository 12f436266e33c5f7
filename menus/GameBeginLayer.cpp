// GameBeginLayer: building the main menu, its entry and exit animations, the switches
// and the buttons that hand over to the host.
#include "menus/GameBeginLayer.h"

#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "core/host/HostBridge.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "menus/DeleteAccountLayer.h"
#include "menus/MenuTags.h"
#include "menus/ModeChooseLayer.h"

#include <vector>

namespace {

constexpr float kFadeToModeChoice = 0.4f;

// The main menu's buttons start at scale 0 and grow in when the layer enters.
zen::MenuItemImage* MakeButton(const char* normal, const char* pressed, const zen::Vec2 position, const float scale,
                               zen::MenuItem::Callback callback)
{
    zen::MenuItemImage* button = zen::MenuItemImage::create(normal, pressed, std::move(callback));
    if (!button)
        return nullptr;
    button->setPosition(position);
    button->setScale(scale);
    return button;
}

void ScaleIn(zen::Node* node, const float duration, const float scale)
{
    if (node)
        node->runAction(zen::ScaleTo::create(duration, scale));
}

// The exit animation takes over from an entry animation that may still be running,
// so that a quick press does not leave a button growing back after it shrank.
void ScaleOut(zen::Node* node, const float duration)
{
    if (!node)
        return;
    node->stopAllActions();
    node->runAction(zen::ScaleTo::create(duration, 0.0f));
}

} // namespace

zen::Scene* GameBeginLayer::scene()
{
    zen::Scene* scene = zen::Scene::create();
    if (!scene)
        return nullptr;
    if (GameBeginLayer* layer = create())
        scene->addChild(layer, -1, kTagMainMenuLayer);
    return scene;
}

GameBeginLayer::~GameBeginLayer() = default;

bool GameBeginLayer::init()
{
    if (!zen::Layer::init())
        return false;
    const zen::Size visible = zen::Director::instance().getWinSize();
    const zen::Vec2 origin{0.0f, 0.0f};
    zen::SpriteFrameCache::instance().addSpriteFramesWithFile("LOGO.plist");

    if (zen::Sprite* backdrop = zen::Sprite::createWithSpriteFrameName("enter_bg.png")) {
        backdrop->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
        addChild(backdrop, 0);
    }
    m_Logo = zen::Sprite::createWithSpriteFrameName("LogoPic.png");
    if (m_Logo) {
        m_Logo->setPosition(visible.width * 0.5f, 600.0f); // above the top edge; it comes down on entry
        addChild(m_Logo, 1);
    }

    BuildMenu(visible);

    setKeyboardEnabled(true);
    return true;
}

// Start, the music and sound switches (with their off marks as the settings are), like,
// share and account deletion, in one menu.
void GameBeginLayer::BuildMenu(const zen::Size visible)
{
    m_StartButton = MakeButton("ui_jy1.png", "ui_jy2.png", {visible.width * 0.5f, visible.height * 0.5f - 70.0f}, 0.0f,
                               [this](zen::Ref* sender) { menuCloseCallback(sender); });
    m_MusicSwitch = MakeButton("ui_tb_8.png", "ui_tb_8.png", {340.0f, 40.0f}, 0.0f,
                               [this](zen::Ref* sender) { SoundCallback(sender); });
    m_SoundSwitch = MakeButton("ui_tb_2.png", "ui_tb_2.png", {450.0f, 50.0f}, 0.0f,
                               [this](zen::Ref* sender) { MusicCallback(sender); });

    GameGlobalMgr* global = GameGlobalMgr::instance();
    if (!global->GetBgMusic() && m_MusicSwitch)
        AddOffMark("ui_tb_9.png", m_MusicSwitch, kTagMusicOffMark)->setScale(0.0f);
    if (!global->GetEffectMusic() && m_SoundSwitch)
        AddOffMark("ui_tb_3.png", m_SoundSwitch, kTagSoundOffMark)->setScale(0.0f);

    m_LikeButton = MakeButton("like.png", "like.png", {40.0f, 450.0f}, 0.0f,
                              [this](zen::Ref* sender) { DianZanCallback(sender); });
    m_ShareButton = MakeButton("fengxiang.png", "fengxiang.png", {100.0f, 450.0f}, 0.0f,
                               [this](zen::Ref* sender) { ShareCallback(sender); });
    zen::MenuItemImage* deleteAccount =
        MakeButton("DeleteAccount/DeleteAccount_1.png", "DeleteAccount/DeleteAccount_0.png", {760.0f, 450.0f}, 1.0f,
                   [this](zen::Ref* sender) { DeleteAccountCallFor(sender); });

    std::vector<zen::MenuItem*> items;
    for (zen::MenuItem* item : std::initializer_list<zen::MenuItem*>{m_StartButton, m_LikeButton, m_ShareButton,
                                                                     m_MusicSwitch, m_SoundSwitch, deleteAccount}) {
        if (item)
            items.push_back(item);
    }
    m_Menu = zen::Menu::createWithArray(items);
    if (m_Menu) {
        m_Menu->setPosition(0.0f, 0.0f);
        addChild(m_Menu, 1, kTagMainMenu);
    }
}

// A mark that no image could be made for is stood in for by an empty sprite, so the
// switch still finds its state by the tag.
zen::Sprite* GameBeginLayer::AddOffMark(const char* image, zen::Ref* sender, const int tag)
{
    zen::Sprite* mark = zen::Sprite::create(image);
    if (!mark)
        mark = zen::Sprite::create();
    if (auto* button = dynamic_cast<zen::Node*>(sender))
        mark->setPosition(button->getPosition());
    addChild(mark, 2, tag);
    return mark;
}

void GameBeginLayer::onEnter()
{
    zen::Layer::onEnter();
    if (GameGlobalMgr::instance()->GetBgMusic() && !CSoundMgr::instance()->IsPlayBackMusic())
        CSoundMgr::instance()->PlayBgMusic(kSoundMenuMusic, true);

    if (m_Logo)
        m_Logo->runAction(zen::MoveBy::create(0.6f, {0.0f, -250.0f}));
    ScaleIn(m_StartButton, 0.6f, 0.8f);
    for (zen::Node* node : {static_cast<zen::Node*>(m_SoundSwitch), static_cast<zen::Node*>(m_MusicSwitch),
                            static_cast<zen::Node*>(m_LikeButton), static_cast<zen::Node*>(m_ShareButton),
                            getChildByTag(kTagMusicOffMark), getChildByTag(kTagSoundOffMark)})
        ScaleIn(node, 0.7f, 1.0f);

    if (HostBridge::GoogleHasIcon() == 1)
        HostBridge::GoogleShowIcon(50, 50, 70, 380);
}

void GameBeginLayer::menuCloseCallback(zen::Ref* /*sender*/)
{
    CSoundMgr::instance()->PlayEffect(kSoundMainClick);
    // The menu is on its way out: a second press would start a second scene change.
    if (m_Menu)
        m_Menu->setEnabled(false);

    auto goOn = zen::CallFuncN::create([this](zen::Node* node) { TransToNextScene(node); });
    if (m_Logo) {
        m_Logo->stopAllActions();
        m_Logo->runAction(zen::Sequence::create({zen::MoveBy::create(0.5f, {0.0f, 500.0f}), goOn}));
    } else {
        runAction(zen::Sequence::create({zen::DelayTime::create(0.5f), goOn}));
    }
    ScaleOut(m_StartButton, 0.5f);
    ScaleOut(m_SoundSwitch, 0.5f);
    ScaleOut(m_MusicSwitch, 0.5f);
    ScaleOut(m_LikeButton, 0.3f);
    ScaleOut(m_ShareButton, 0.3f);
    ScaleOut(getChildByTag(kTagMusicOffMark), 0.5f);
    ScaleOut(getChildByTag(kTagSoundOffMark), 0.5f);
}

void GameBeginLayer::TransToNextScene(zen::Node* /*node*/)
{
    HostBridge::GoogleHideIcon();
    if (zen::Scene* modes = ModeChooseLayer::scene())
        zen::Director::instance().replaceScene(zen::TransitionFade::create(kFadeToModeChoice, modes));
}

void GameBeginLayer::SoundCallback(zen::Ref* sender)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    if (SwitchBgMusic()) {
        removeChildByTag(kTagMusicOffMark);
        CSoundMgr::instance()->PlayBgMusic(kSoundMenuMusic, true);
    } else {
        AddOffMark("ui_tb_9.png", sender, kTagMusicOffMark);
    }
}

void GameBeginLayer::MusicCallback(zen::Ref* sender)
{
    // Played before the switch changes: heard when switching effects off, not on.
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    if (SwitchEffects())
        removeChildByTag(kTagSoundOffMark);
    else
        AddOffMark("ui_tb_3.png", sender, kTagSoundOffMark);
}

void GameBeginLayer::DianZanCallback(zen::Ref* /*sender*/)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    HostBridge::GoogleLike();
}

void GameBeginLayer::ShareCallback(zen::Ref* /*sender*/)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    HostBridge::GoogleShare();
}

void GameBeginLayer::DeleteAccountCallFor(zen::Ref* /*sender*/)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    DeleteAccountLayer* dialog = DeleteAccountLayer::create();
    if (!dialog)
        return;
    dialog->setPosition(0.0f, 0.0f);
    addChild(dialog, 3, kTagDeleteAccountDialog);
}

// On the phone only the Back key reaches the game; on the desktop the arrows, Enter
// and Space do too, and they must not close the app.
void GameBeginLayer::onKeyReleased(zen::KeyCode key)
{
    if (key == zen::KeyCode::Back)
        HostBridge::GoogleExitGame();
}
