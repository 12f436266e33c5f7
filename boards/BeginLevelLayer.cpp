// The level intro: its elements, the gift box that opens once, and the way out to the
// target board.
#include "boards/BeginLevelLayer.h"

#include "core/SceneNodes.h"
#include "core/GameKinds.h"
#include "core/GameRandom.h"
#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "core/host/HostBridge.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/node/Armature.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "play/PlayingGameLayer.h"

#include <cstdio>
#include <cstdlib>

namespace {

// These numbers leave this file: the chosen one goes to SetGiftType and also picks the picture, so
// gift 4 shows Gift_4.png. Renumbering one means changing its picture and whatever reads the gift
// type.
constexpr int kGiftKnives = 1;
constexpr int kGiftSeconds = 2;
constexpr int kGiftNet = 3;
constexpr int kGiftFire = 4;
constexpr int kGiftNetAndFire = 5;
constexpr int kGiftLife = 6;
constexpr int kMostLives = 3;

// The budget gift that fits the level: knives for a knife budget, seconds otherwise.
int BudgetGift(const LimitType limitType)
{
    return limitType == LimitType::Knives ? kGiftKnives : kGiftSeconds;
}

// Returns null, with nothing added, when the armature cannot be made. Otherwise the parent holds
// the node and the caller gets a borrowed pointer, which must be dropped before the node is
// removed.
zen::Armature* PlayArmature(const char* name, const zen::Vec2 position, zen::Node* parent)
{
    zen::Armature* armature = zen::Armature::create(name);
    if (!armature)
        return nullptr;
    armature->setPosition(position);
    armature->setScale(0.7f);
    parent->addChild(armature, 1);
    armature->getAnimation()->playWithIndex(0);
    return armature;
}

} // namespace

// The order of the tests sets the odds. Bomb levels return before the life test, so they never
// give a life; elsewhere a player below three lives gets one when the first draw ends in 0, about
// one time in ten.
int ChooseGiftType(const TargetType targetType, const LimitType limitType, const int level, const int lives)
{
    const int r = GameRand();
    // A bomb level is won with fire knives: its gift always brings fire fruits.
    if (targetType == TargetType::DeflectBombs)
        return kGiftFire + r % 2;
    if (r % 10 == 0 && lives < kMostLives)
        return kGiftLife;
    // A clear-the-screen level has no target fruits to swap for special ones.
    if (targetType == TargetType::ClearScreen)
        return BudgetGift(limitType);
    // This needs a draw of its own: with lives below three, a first draw ending in 0 has already
    // returned, so reusing it would make case 0 too rare. Draws 3 and 4 both reach the default, so
    // net and fire together come twice as often as each other gift.
    if (level > 5) {
        switch (GameRand() % 5) {
        case 0: return BudgetGift(limitType);
        case 1: return kGiftNet;
        case 2: return kGiftFire;
        default: return kGiftNetAndFire;
        }
    }
    // Levels 4 and 5 only: four draws in five give net fruits. Lower levels fall through to the
    // budget gift without a second draw.
    if (level >= 4)
        return GameRand() % 5 != 0 ? kGiftNet : BudgetGift(limitType);
    return BudgetGift(limitType);
}

bool BeginLevelLayer::init()
{
    if (!zen::Layer::init())
        return false;
    // Must come before BuildElements, which creates the gift box by its armature name.
    RegisterResources();

    const zen::Size visible = zen::Director::instance().getWinSize();
    zen::Layer* content = zen::Layer::create();
    content->setPosition(0.0f, 0.0f);
    addChild(content, -3);
    AddImage(content, "ui_box_guankashow_frame.png", {visible.width / 2, visible.height / 2 + 60});

    GameGlobalMgr* global = GameGlobalMgr::instance();
    m_CurLevel = global->GetCurrentLevel();
    m_TargetType = global->GetTargetType();
    // A copy for the life of the board. The life gift writes this copy plus one back to
    // GameGlobalMgr, so lives changed elsewhere in the meantime would be overwritten.
    m_LifeNum = global->GetModeLife();

    BuildElements(content);
    CSoundMgr::instance()->PlayEffect(kSoundSlide);
    return true;
}

void BeginLevelLayer::RegisterResources()
{
    zen::ArmatureDataManager& armatures = zen::ArmatureDataManager::instance();
    armatures.addArmatureFileInfo("EXP/GiftAnimation0.png", "EXP/GiftAnimation0.plist", "EXP/GiftAnimation.ExportJson");
    armatures.addArmatureFileInfo("EXP/PrizeFX0.png", "EXP/PrizeFX0.plist", "EXP/PrizeFX.ExportJson");
    zen::SpriteFrameCache::instance().addSpriteFramesWithFile("FruitSource.plist");
}

void BeginLevelLayer::BuildElements(zen::Layer* content)
{
    const zen::Size visible = zen::Director::instance().getWinSize();
    AddImage(content, "ui_zi_gq.png", {visible.width / 2 - 40, 390.0f});
    m_LevelLabel = AddLabel(content, "sz3.fnt", NumberString(m_CurLevel), {480.0f, 396.0f});
    m_GiftBox = PlayArmature("GiftAnimation", {400.0f, 240.0f}, this);

    char lives[64];
    // The picture number is one above the count: two lives load ui_life_3.png.
    std::snprintf(lives, sizeof lives, "ui_life_%d.png", m_LifeNum + 1);
    AddImage(content, lives, {400.0f, 180.0f});

    auto* start =
        zen::MenuItemImage::create("go1.png", "go2.png", [this](zen::Ref* sender) { SpecialToolCallBack(sender); });
    auto* gift = zen::MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                            [this](zen::Ref* sender) { ShowGiftAds(sender); });
    // Only items that loaded enter the menu. Without the gift item m_GiftItem stays null and
    // ShowGiftAds does nothing, while the start button still works.
    std::vector<zen::MenuItem*> items;
    if (start) {
        start->setPosition(400.0f, 120.0f);
        items.push_back(start);
    }
    if (gift) {
        gift->setPosition(400.0f, 260.0f);
        items.push_back(gift);
        m_GiftItem = gift;
    }
    m_Menu = zen::Menu::createWithArray(items);
    // With the menu at the origin, item positions are also layer positions; ShowGiftAds relies on
    // this when it places its effects at the gift item's position.
    m_Menu->setPosition(0.0f, 0.0f);
    addChild(m_Menu, 1);
}

void BeginLevelLayer::ShowGiftAds(zen::Ref*)
{
    if (!m_GiftItem)
        return;
    m_GiftItem->setEnabled(false); // one gift per intro
    HostBridge::PlayGiftAD(); // the gift does not wait for the advertisement

    const zen::Vec2 at = m_GiftItem->getPosition();
    PlayArmature("PrizeFX", at, this);
    if (m_GiftBox) {
        // CallFuncN hands over the node that ran the action, here the box, so SimpleRemoveItself
        // can recognise it and clear m_GiftBox.
        m_GiftBox->runAction(
            zen::Sequence::create({zen::FadeTo::create(0.3f, 180),
                                   zen::CallFuncN::create([this](zen::Node* node) { SimpleRemoveItself(node); })}));
    }
    if (zen::Sprite* light = AddImage(this, "Gift_light.png", at, 1))
        light->runAction(zen::RepeatForever::create(zen::RotateBy::create(1.0f, 10.0f)));

    const int gift = ChooseGiftType(m_TargetType, GameGlobalMgr::instance()->GetLimitofGame(), m_CurLevel, m_LifeNum);
    char picture[64];
    std::snprintf(picture, sizeof picture, "Gift_%d.png", gift);
    if (zen::Sprite* shown = AddImage(this, picture, at, 1)) {
        shown->runAction(zen::RepeatForever::create(
            zen::Sequence::create({zen::ScaleTo::create(1.0f, 1.0f), zen::ScaleTo::create(1.5f, 0.9f)})));
    }
    GameGlobalMgr::instance()->SetGiftType(gift);

    if (gift == kGiftLife && m_LifeNum <= 2) {
        // The heart is placed from the count before the gift, so this comes before the increment.
        // With one life it lands at x 397 and two lives are stored; incrementing first would put
        // it at 490.
        AddPulsingHeart();
        m_LifeNum += 1;
        GameGlobalMgr::instance()->SetModeLife(m_LifeNum);
    }
    CSoundMgr::instance()->PlayEffect(kSoundGiftReward);
}

// The heart over the slot of the life just given (the lives picture stays as it was).
void BeginLevelLayer::AddPulsingHeart()
{
    const float x = m_LifeNum == 1 ? 397.0f : (m_LifeNum == 2 ? 490.0f : 400.0f);
    zen::Sprite* heart = AddImage(this, "heart.png", {x, 180.0f}, 1);
    if (!heart)
        return;
    heart->runAction(zen::RepeatForever::create(
        zen::Sequence::create({zen::FadeTo::create(1.5f, 120), zen::FadeTo::create(1.5f, 255)})));
}

void BeginLevelLayer::SpecialToolCallBack(zen::Ref*)
{
    CSoundMgr::instance()->PlayEffect(kSoundMainClick);
    // A second press during the exit would bring a second target board, and with it a
    // second start of the level; the gift cannot be opened on the way out either.
    if (m_Menu)
        m_Menu->setEnabled(false);
    // The target board is asked for only in the callback, after the 0.3 s slide has carried this
    // one 600 units up.
    runAction(zen::Sequence::create({zen::MoveBy::create(0.3f, {0.0f, 600.0f}),
                                     zen::CallFuncN::create([this](zen::Node* node) { RemoveItself(node); })}));
}

void BeginLevelLayer::RemoveItself(zen::Node* node)
{
    // The play layer is found through this board's place in the scene, so it must be looked up
    // before the removal below.
    if (PlayingGameLayer* play = PlayLayerUnder(*this))
        play->ShowTargetLayer(0.0f);
    // The node is this layer itself. Removal may release its last reference, so no member may be
    // used after it.
    if (node)
        node->removeFromParentAndCleanup(true);
}

void BeginLevelLayer::SimpleRemoveItself(zen::Node* node)
{
    if (!node)
        return;
    // Cleared before the removal, so GetGiftBox and ShowGiftAds never see a pointer to a removed
    // box. Other nodes are simply removed.
    if (node == m_GiftBox)
        m_GiftBox = nullptr;
    node->removeFromParentAndCleanup(true);
}
