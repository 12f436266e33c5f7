// The pause board: its rows, its buttons and the ways out of a pause.
#include "boards/PlaySuspendLayer.h"

#include "core/SceneNodes.h"
#include "core/GameKinds.h"
#include "core/GameGlobalMgr.h"
#include "core/NumberText.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "core/host/HostBridge.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/ParticleSystem.h"
#include "engine/node/Sprite.h"
#include "play/PlayBoards.h"
#include "play/PlayingGameLayer.h"

#include <cstdio>

namespace {

// Where the board rests while away: above the screen.
constexpr zen::Vec2 kAway{0.0f, 700.0f};
constexpr float kSlide = 0.3f;
constexpr float kFade = 0.3f;

zen::Sprite* AddPicture(zen::Node* parent, const char* file, const zen::Vec2 at)
{
    zen::Sprite* picture = zen::Sprite::create(file);
    if (picture) {
        picture->setPosition(at);
        parent->addChild(picture);
    }
    return picture;
}

zen::Sprite* CreateLifePicture(const int lives)
{
    char name[64];
    std::snprintf(name, sizeof name, "ui_life_%d.png", lives + 1);
    return zen::Sprite::create(name);
}

void ReplaceWithFade(zen::Scene* next)
{
    if (next)
        zen::Director::instance().replaceScene(zen::TransitionFade::create(kFade, next));
}

} // namespace

bool PlaySuspendLayer::init()
{
    if (!zen::Layer::init())
        return false;
    const zen::Size win = zen::Director::instance().getWinSize();

    m_ContentLayer = zen::Layer::create();
    addChild(m_ContentLayer, -3);
    const zen::Vec2 backdropAt{win.width / 2.0f, win.height / 2.0f + 60.0f};
    AddPicture(m_ContentLayer, "PAUSE_Board.png", backdropAt);
    m_BaseY = static_cast<int>(backdropAt.y - 40.0f);

    GameGlobalMgr* global = GameGlobalMgr::instance();
    m_GameMode = global->GetGameMode();
    m_LifeNum = global->GetModeLife();
    m_TotalScore = global->GetTotalScore();

    BuildRows();
    BuildMenu();

    // The board stands over a held play layer: nothing under it may be touched.
    BlockTouchesBelow(*this);

    CSoundMgr::instance()->PlayEffect(kSoundSlide);
    scheduleOnce([this](float dt) { ShowInterstitalAds(dt); }, 0.35f, "ShowInterstitalAds");
    return true;
}

void PlaySuspendLayer::BuildRows()
{
    const float y = static_cast<float>(m_BaseY);
    AddPicture(m_ContentLayer, "ui_zi_zt.png", {400.0f, y + 120.0f});

    // Mode 1 has no lives row: the total takes its place.
    const float totalY = m_GameMode == GameMode::ScoreGame ? y : y + 40.0f;
    if (zen::Sprite* caption = AddPicture(m_ContentLayer, "ui_zi_4.png", {280.0f, totalY}))
        caption->setAnchorPoint({0.0f, 0.5f});
    char text[kNumberTextSize];
    WriteNumber(text, m_TotalScore);
    if (zen::Label* total = zen::Label::createWithBMFont("sz2.fnt", text)) {
        total->setAnchorPoint({1.0f, 0.5f});
        total->setPosition(520.0f, totalY);
        m_ContentLayer->addChild(total);
    }

    if (m_GameMode == GameMode::Levels) {
        m_LifeImage = CreateLifePicture(m_LifeNum);
        if (m_LifeImage) {
            m_LifeImage->setPosition(400.0f, y);
            m_ContentLayer->addChild(m_LifeImage);
        }
    }
}

void PlaySuspendLayer::BuildMenu()
{
    const float y = static_cast<float>(m_BaseY);
    struct Button {
        const char* normal;
        const char* pressed;
        void (PlaySuspendLayer::*handler)(zen::Ref*);
        zen::Vec2 at;
        float scale;
    };
    const Button buttons[] = {
        {"Pause_ui_an1.png", "Pause_ui_an2.png", &PlaySuspendLayer::ReturnToolCallBack, {445.0f, y - 66.0f}, 1.0f},
        {"Pause_ui_an3.png", "Pause_ui_an4.png", &PlaySuspendLayer::ReplayToolCallBack, {540.0f, y - 66.0f}, 1.0f},
        {"ui_an7.png", "ui_an8.png", &PlaySuspendLayer::NextSceneCallBack, {590.0f, y + 110.0f}, 0.8f},
        {"SoundOn_1.png", "SoundOn_1.png", &PlaySuspendLayer::SoundCallback, {260.0f, y - 66.0f}, 1.0f},
        {"MusicOn_1.png", "MusicOn_1.png", &PlaySuspendLayer::MusicCallback, {350.0f, y - 66.0f}, 1.0f},
    };
    std::vector<zen::MenuItem*> items;
    for (const Button& b : buttons) {
        auto handler = b.handler;
        zen::MenuItemImage* item = zen::MenuItemImage::create(
            b.normal, b.pressed, [this, handler](zen::Ref* sender) { (this->*handler)(sender); });
        if (!item)
            continue;
        item->setPosition(b.at);
        item->setScale(b.scale);
        items.push_back(item);
        // The marks sit on the switches of the settings that are off.
        if (b.handler == &PlaySuspendLayer::SoundCallback && !GameGlobalMgr::instance()->GetBgMusic())
            AddMark("SoundOff_1.png", item, kTagPauseMusicOff);
        if (b.handler == &PlaySuspendLayer::MusicCallback && !GameGlobalMgr::instance()->GetEffectMusic())
            AddMark("MusicOff_1.png", item, kTagPauseEffectsOff);
    }
    m_Menu = zen::Menu::createWithArray(items);
    if (m_Menu) {
        m_Menu->setPosition(0.0f, 0.0f);
        addChild(m_Menu, 1);
    }
}

void PlaySuspendLayer::AddMark(const char* file, zen::Ref* sender, const int tag)
{
    auto* item = dynamic_cast<zen::Node*>(sender);
    zen::Sprite* mark = zen::Sprite::create(file);
    if (!item || !mark)
        return;
    mark->setPosition(item->getPosition());
    addChild(mark, 2, tag);
}

// --- Advertisements ----------------------------------------------------------------------

void PlaySuspendLayer::ShowInterstitalAds(float)
{
    HostBridge::GoogleShowInterstitial2(1, 2, 1);
    if (HostBridge::GoogleHasNative() == 1) {
        const zen::Size win = zen::Director::instance().getWinSize();
        HostBridge::GoogleShowNative(800, 240, static_cast<int>(win.width / 2.0f), 130);
    }
}

// --- Resume, replay, return ------------------------------------------------------------

void PlaySuspendLayer::Leave()
{
    if (m_Menu)
        m_Menu->setEnabled(false);
    // No advertisement after the player has chosen: a native one shown now would
    // outlive the board, as its hiding has already been asked for.
    unschedule("ShowInterstitalAds");
}

void PlaySuspendLayer::NextSceneCallBack(zen::Ref*)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    // The board stays while it slides out and its advertisements may still come
    // meanwhile; the native one is hidden when the board is removed, which also ends
    // the timer of any still to come.
    if (m_Menu)
        m_Menu->setEnabled(false);
    runAction(zen::Sequence::create(
        {zen::MoveTo::create(kSlide, kAway), zen::CallFuncN::create([this](zen::Node* node) { RemoveItself(node); })}));
}

void PlaySuspendLayer::RemoveItself(zen::Node* node)
{
    HostBridge::GoogleHideNative();
    if (auto* play = dynamic_cast<PlayingGameLayer*>(getParent()))
        play->ContinuePlayingGame();
    // Removing stops the action that called here: nothing of the board runs after.
    node->removeFromParentAndCleanup(true);
}

void PlaySuspendLayer::ReplayToolCallBack(zen::Ref*)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    HostBridge::GoogleHideNative();
    Leave();
    if (m_GameMode == GameMode::Levels)
        UpdateLifeNum(0.0f);
    else
        ReplaceWithFade(PlayingGameLayer::scene());
}

void PlaySuspendLayer::UpdateLifeNum(float)
{
    CSoundMgr::instance()->PlayEffect(kSoundHeartBreak);
    const float y = static_cast<float>(m_BaseY);
    // The heart that breaks is the rightmost one still whole.
    zen::Vec2 heart{0.0f, 0.0f};
    if (m_LifeNum >= 1 && m_LifeNum <= 3)
        heart = {310.0f + 90.0f * static_cast<float>(m_LifeNum - 1), y - 10.0f};
    if (zen::ParticleSystem* pieces = zen::ParticleSystem::create("Point.plist")) {
        pieces->setAutoRemoveOnFinish(true);
        pieces->setPosition(heart);
        m_ContentLayer->addChild(pieces, 5);
    }

    m_LifeNum -= 1;
    if (m_LifeImage)
        m_LifeImage->removeFromParentAndCleanup(true);
    m_LifeImage = CreateLifePicture(m_LifeNum);
    if (m_LifeImage) {
        m_LifeImage->setPosition(400.0f, y - 10.0f);
        m_ContentLayer->addChild(m_LifeImage);
    }

    GameGlobalMgr* global = GameGlobalMgr::instance();
    if (m_LifeNum < 1) {
        // The last life is gone: the run starts over from the first level.
        m_LifeNum = 3;
        global->StartNewRun();
    }
    global->SetModeLife(m_LifeNum);

    runAction(zen::Sequence::create({zen::DelayTime::create(0.5f), zen::MoveBy::create(kSlide, {0.0f, 400.0f}),
                                     zen::CallFuncN::create([this](zen::Node* node) { TansToNextScene(node); })}));
}

void PlaySuspendLayer::TansToNextScene(zen::Node* node)
{
    ReplaceWithFade(PlayingGameLayer::scene());
    node->removeFromParentAndCleanup(true);
}

void PlaySuspendLayer::ReturnToolCallBack(zen::Ref*)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    HostBridge::GoogleHideNative();
    Leave();
    GameGlobalMgr* global = GameGlobalMgr::instance();
    // An equal total is written again: the record keeps its value and the host's
    // leaderboard hears of it once more.
    if (m_TotalScore >= global->GetRecordScore())
        global->SetRecordScore(m_TotalScore);
    global->StartNewRun();
    if (zen::Scene* modes = CreateModeChooseScene())
        ReplaceWithFade(modes);
    else if (m_Menu)
        m_Menu->setEnabled(true); // nowhere to go: the board stays usable
}

// --- The switches ------------------------------------------------------------------------

void PlaySuspendLayer::SoundCallback(zen::Ref* sender)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    // Switched on, the music stays silent until the next menu starts it: levels have none.
    if (SwitchBgMusic())
        removeChildByTag(kTagPauseMusicOff, true);
    else
        AddMark("SoundOff_1.png", sender, kTagPauseMusicOff);
}

void PlaySuspendLayer::MusicCallback(zen::Ref* sender)
{
    // The click comes before the switch: switching effects off still clicks.
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    if (SwitchEffects())
        removeChildByTag(kTagPauseEffectsOff, true);
    else
        AddMark("MusicOff_1.png", sender, kTagPauseEffectsOff);
}
