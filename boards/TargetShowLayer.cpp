// The target board: built from the level parameters, then its own exit timeline.
#include "boards/TargetShowLayer.h"

#include "core/SceneNodes.h"
#include "core/FruitKinds.h"
#include "core/GameKinds.h"
#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "play/PlayTags.h"
#include "play/PlayingGameLayer.h"

namespace {

// The board rests this long after it was made (its 0.7 s arrival included), then
// takes 0.5 s to leave: the level starts 2.7 s after the board appeared.
constexpr float kRestUntil = 2.2f;

} // namespace

bool TargetShowLayer::init()
{
    if (!zen::Layer::init())
        return false;
    GameGlobalMgr* global = GameGlobalMgr::instance();
    const LimitType limitType = global->GetLimitofGame();
    const int needCutType = global->GetNeedCutType();
    const int needCutTotal = global->GetNeedCutTotal();
    const TargetType targetType = global->GetTargetType();
    const int totalScore = global->GetTotalScore();
    const zen::Size visible = zen::Director::instance().getWinSize();

    if (zen::Sprite* backdrop = AddImage(this, "TARGET_Board.png", {visible.width / 2, visible.height / 2 + 40}, -2))
        backdrop->setScale(1.1f);
    zen::Layer* content = zen::Layer::create();
    addChild(content, 0);

    AddImage(content, limitType == LimitType::Knives ? "ui_041.png" : "ui_051.png", {250.0f, 250.0f});
    const bool fruitTarget = targetType == TargetType::CutFruit || targetType == TargetType::DeflectBombs;
    AddImage(content, fruitTarget ? "ui_zi_19.png" : "ui_zi_11.png", {400.0f, 300.0f});
    if (fruitTarget) {
        m_NeedCutLabel = AddLabel(content, "sz4.fnt", NumberString(needCutTotal), {456.0f, 300.0f});
        AddTargetFruit(needCutType);
    }

    if (zen::Sprite* caption = AddImage(content, "ui_zi_4.png", {290.0f, 230.0f}))
        caption->setAnchorPoint({0.0f, 0.5f});
    if (zen::Label* total = AddLabel(content, "sz2.fnt", NumberString(totalScore), {520.0f, 230.0f}))
        total->setAnchorPoint({1.0f, 0.5f});

    CSoundMgr::instance()->PlayEffect(kSoundSlide);
    scheduleOnce([this](float dt) { TargetFlyStart(dt); }, kRestUntil, "TargetFlyStart");
    return true;
}

// The kind's catalogue picture; a kind the catalogue lacks shows none.
void TargetShowLayer::AddTargetFruit(const int kind)
{
    const FruitList& catalogue = GameGlobalMgr::instance()->GetFruitList();
    const auto found = catalogue.find(kind);
    if (found == catalogue.end())
        return;
    zen::Sprite* fruit = zen::Sprite::createWithSpriteFrameName(found->second.Pic);
    if (!fruit)
        return;
    fruit->setPosition(350.0f, 300.0f);
    fruit->setScale(0.8f);
    addChild(fruit, 2);
    if (kind == kKindBomb) {
        // The bomb throbs, a warning that these are to be knocked away, not cut.
        fruit->runAction(zen::RepeatForever::create(
            zen::Sequence::create({zen::ScaleTo::create(1.0f, 0.8f), zen::ScaleTo::create(1.0f, 0.6f)})));
    }
}

void TargetShowLayer::TargetFlyStart(float)
{
    runAction(
        zen::Sequence::create({zen::MoveBy::create(0.2f, {0.0f, -50.0f}), zen::MoveBy::create(0.3f, {0.0f, 500.0f}),
                               zen::CallFuncN::create([this](zen::Node* node) { RemoveItself(node); })}));
}

void TargetShowLayer::RemoveItself(zen::Node* node)
{
    if (PlayingGameLayer* play = PlayLayerUnder(*this))
        play->StartPlayGame();
    if (node)
        node->removeFromParentAndCleanup(true);
}
