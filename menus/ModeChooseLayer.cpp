// ModeChooseLayer: building the mode choice, the signs' drop and sway, and the ways
// on to play and back to the main menu.
#include "menus/ModeChooseLayer.h"

#include "core/GameGlobalMgr.h"
#include "core/NumberText.h"
#include "core/SceneNodes.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "core/host/HostBridge.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "menus/GameBeginLayer.h"
#include "menus/MenuTags.h"
#include "play/PlayingGameLayer.h"

#include <vector>

namespace {

constexpr float kFadeToPlay = 0.6f;
constexpr float kFadeToMainMenu = 0.6f;
// The signs hang above the screen until the fade has finished.
constexpr float kSignsStartAbove = 480.0f;
// The record slots of the two signs: six digits fill the left one; the right one hangs
// its tilted label lower, so five fill it before the low end leaves the sign.
constexpr float kModeOneRecordRoom = 180.0f;
constexpr float kModeTwoRecordRoom = 130.0f;

// The drop: down past the resting place, then back up by 50.
zen::FiniteTimeAction* Drop(const float depth)
{
    // The net fall is depth minus 50, taken in 0.4 + 0.2 = 0.6 s. A sign starts 480 above
    // mid-height, so a depth of 450 leaves it 80 above the middle and 510 leaves it 20 above.
    return zen::Sequence::create({zen::MoveBy::create(0.4f, {0.0f, -depth}), zen::MoveBy::create(0.2f, {0.0f, 50.0f})});
}

// A sign and its record label run the same moves, so the label keeps to its sign.
zen::Action* Sway(const float duration, const float dy)
{
    // The second move undoes the first, so a node ends each round where it began and does not
    // drift however long it sways. One round lasts twice `duration`.
    return zen::RepeatForever::create(
        zen::Sequence::create({zen::MoveBy::create(duration, {0.0f, dy}), zen::MoveBy::create(duration, {0.0f, -dy})}));
}

// A sign is null when its picture could not be made, and a record label is null when the mode has
// no record above 0. Going through here lets the callers treat both cases alike.
void RunIfPresent(zen::Node* node, zen::Action* action)
{
    if (node)
        node->runAction(action);
}

} // namespace

// Null comes back only when the scene itself cannot be made; if just the layer fails, the caller
// gets an empty scene.
zen::Scene* ModeChooseLayer::scene()
{
    zen::Scene* scene = zen::Scene::create();
    if (!scene)
        return nullptr;
    if (ModeChooseLayer* layer = create())
        scene->addChild(layer, -1);
    return scene;
}

ModeChooseLayer::~ModeChooseLayer() = default;

bool ModeChooseLayer::init()
{
    if (!zen::Layer::init())
        return false;
    // The main menu's pictures that nothing shows any more go before the signs load.
    zen::TextureCache::instance().removeUnusedTextures();
    const zen::Size visible = zen::Director::instance().getWinSize();
    const zen::Vec2 origin{0.0f, 0.0f};

    if (zen::Sprite* backdrop = zen::Sprite::create("mode_bg.png")) {
        backdrop->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
        addChild(backdrop, 0);
    }

    // The signs' start height follows from the window height, and the drop depths in
    // onEnterTransitionDidFinish() are measured from it. Changing kSignsStartAbove moves the
    // resting place as well unless those depths change too.
    BuildMenu(origin.y + visible.height * 0.5f + kSignsStartAbove);
    BuildRecords();

    HostBridge::GoogleShowBanner();
    // The sway starts from this timer, not from the end of the drop. With 0.6 s needed for the
    // drop, 1.2 s leaves 0.6 s for the fade before it; a longer fade or drop would make the two
    // movements overlap.
    scheduleOnce([this](float dt) { ModeMoveUpDown(dt); }, 1.2f, "ModeMoveUpDown");
    setKeyboardEnabled(true);
    return true;
}

// The two mode signs, hanging at `signY` until they drop in, and the Back button.
void ModeChooseLayer::BuildMenu(const float signY)
{
    // Both signs share this callback, and menuCloseCallback() tells them apart by tag, so each
    // sign must be given its tag.
    auto press = [this](zen::Ref* sender) { menuCloseCallback(sender); };
    m_ModeOneSign = zen::MenuItemImage::create("ui_xg1.png", "ui_xg1.png", press);
    if (m_ModeOneSign) {
        m_ModeOneSign->setPosition(246.0f, signY);
        m_ModeOneSign->setTag(kTagModeOneSign);
    }
    m_ModeTwoSign = zen::MenuItemImage::create("ui_xg2.png", "ui_xg2.png", press);
    if (m_ModeTwoSign) {
        m_ModeTwoSign->setPosition(570.0f, signY);
        m_ModeTwoSign->setTag(kTagModeTwoSign);
    }
    zen::MenuItemImage* back = zen::MenuItemImage::create("ui_tb_12.png", "ui_tb_11.png",
                                                          [this](zen::Ref* sender) { GoBackToMainMenu(sender); });
    if (back) {
        back->setPosition(100.0f, 36.0f);
        back->setScale(1.1f);
    }

    std::vector<zen::MenuItem*> items;
    for (zen::MenuItem* item : {static_cast<zen::MenuItem*>(m_ModeOneSign), static_cast<zen::MenuItem*>(m_ModeTwoSign),
                                static_cast<zen::MenuItem*>(back)}) {
        // Items that could not be made are left out, so the menu still works with the remaining
        // ones.
        if (item)
            items.push_back(item);
    }
    m_Menu = zen::Menu::createWithArray(items);
    if (m_Menu) {
        // With the menu at the origin, the positions set on the items above are also positions in
        // the layer.
        m_Menu->setPosition(0.0f, 0.0f);
        addChild(m_Menu, 1, kTagModeMenu);
    }
}

// The records painted on the signs, for the modes that have one.
void ModeChooseLayer::BuildRecords()
{
    m_RecordLayer = zen::Layer::create();
    addChild(m_RecordLayer, 1);

    GameGlobalMgr* global = GameGlobalMgr::instance();
    m_ModeOneRecord = global->GetModeRecordScore(GameMode::ScoreGame);
    m_ModeTwoRecord = global->GetModeRecordScore(GameMode::Levels);
    if (m_ModeOneRecord > 0)
        m_ModeOneRecordLabel = AddRecordLabel(m_ModeOneRecord, {240.0f, 650.0f}, 5.5f, kModeOneRecordRoom);
    if (m_ModeTwoRecord > 0)
        m_ModeTwoRecordLabel = AddRecordLabel(m_ModeTwoRecord, {580.0f, 616.0f}, -8.5f, kModeTwoRecordRoom);
}

zen::Label* ModeChooseLayer::AddRecordLabel(const int record, const zen::Vec2 position, const float rotation,
                                            const float room)
{
    char text[kNumberTextSize];
    WriteNumber(text, record);
    zen::Label* label = zen::Label::createWithBMFont("sz_over.fnt", text);
    if (!label || !m_RecordLayer)
        return nullptr;
    label->setPosition(position);
    FitToWidth(label, room, 0.65f);
    label->setRotation(rotation);
    m_RecordLayer->addChild(label);
    return label;
}

void ModeChooseLayer::onEnter()
{
    zen::Layer::onEnter();
    // Music that is already playing is left alone, so it carries on across the scene change
    // instead of starting over.
    if (GameGlobalMgr::instance()->GetBgMusic() && !CSoundMgr::instance()->IsPlayBackMusic())
        CSoundMgr::instance()->PlayBgMusic(kSoundMenuMusic, true);
}

void ModeChooseLayer::onEnterTransitionDidFinish()
{
    zen::Layer::onEnterTransitionDidFinish();
    CSoundMgr::instance()->PlayEffect(kSoundSlide);
    // Each sign and its label get the same depth, which keeps the number in place on the sign. The
    // two depths differ, so the signs come to rest at different heights.
    RunIfPresent(m_ModeOneSign, Drop(450.0f));
    RunIfPresent(m_ModeTwoSign, Drop(510.0f));
    RunIfPresent(m_ModeOneRecordLabel, Drop(450.0f));
    RunIfPresent(m_ModeTwoRecordLabel, Drop(510.0f));
}

void ModeChooseLayer::ModeMoveUpDown(float /*dt*/)
{
    // The first sign goes 10 down and back in 6 s, the second 20 up and back in 9 s, so they swing
    // out of step. A label's values must equal its sign's, or the two drift apart.
    RunIfPresent(m_ModeOneSign, Sway(3.0f, -10.0f));
    RunIfPresent(m_ModeOneRecordLabel, Sway(3.0f, -10.0f));
    RunIfPresent(m_ModeTwoSign, Sway(4.5f, 20.0f));
    RunIfPresent(m_ModeTwoRecordLabel, Sway(4.5f, 20.0f));
}

void ModeChooseLayer::menuCloseCallback(zen::Ref* sender)
{
    auto* sign = dynamic_cast<zen::Node*>(sender);
    if (m_Leaving || !sign)
        return;
    // Set before anything else starts, so that a second press, the back button or the Back key
    // finds it during the 0.3 s exit and does nothing.
    m_Leaving = true;
    CSoundMgr::instance()->PlayEffect(kSoundMainClick);
    GameGlobalMgr::instance()->SetGameMode(GameModeOf(sign->getTag()));

    // The scene change hangs on one action only, whichever sign was pressed, so it is asked for
    // once. If the first sign is missing, the layer waits the same 0.3 s in its place.
    auto goOn = zen::CallFuncN::create([this](zen::Node* node) { TransToNextScene(node); });
    const zen::Vec2 up{0.0f, 500.0f};
    if (m_ModeOneSign)
        m_ModeOneSign->runAction(zen::Sequence::create({zen::MoveBy::create(0.3f, up), goOn}));
    else
        runAction(zen::Sequence::create({zen::DelayTime::create(0.3f), goOn}));
    RunIfPresent(m_ModeTwoSign, zen::MoveBy::create(0.3f, up));
    RunIfPresent(m_ModeOneRecordLabel, zen::MoveBy::create(0.3f, up));
    RunIfPresent(m_ModeTwoRecordLabel, zen::MoveBy::create(0.3f, up));
}

void ModeChooseLayer::TransToNextScene(zen::Node* /*node*/)
{
    // Level and lives stay as GameGlobalMgr holds them: leaving play reset them.
    GameGlobalMgr::instance()->SetTotalScore(0);
    if (zen::Scene* play = PlayingGameLayer::scene())
        zen::Director::instance().replaceScene(zen::TransitionFade::create(kFadeToPlay, play));
}

void ModeChooseLayer::GoBackToMainMenu(zen::Ref* /*sender*/)
{
    if (m_Leaving)
        return;
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    // The flag is tested by the callers, not inside ReturnToMainMenu(), so a new caller has to
    // test it too. The click is played here, which leaves the Back key silent.
    ReturnToMainMenu();
}

void ModeChooseLayer::onKeyReleased(zen::KeyCode key)
{
    if (key == zen::KeyCode::Back && !m_Leaving)
        ReturnToMainMenu();
}

void ModeChooseLayer::ReturnToMainMenu()
{
    m_Leaving = true;
    if (zen::Scene* menu = GameBeginLayer::scene())
        zen::Director::instance().replaceScene(zen::TransitionFade::create(kFadeToMainMenu, menu));
}
