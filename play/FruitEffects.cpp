// Special fruits: the bomb (explosion, or knocked away by a fire knife), the net
// fruit that catches fruits in the middle of the field, the fire fruit that gives fire
// knives and raises the fire wall, and the giant fruit's burst in the bonus stage.
#include "play/PlayingGameLayer.h"
#include "play/PlayRules.h"

#include "core/GameKinds.h"
#include "core/GameGlobalMgr.h"
#include "core/ScoreMath.h"
#include "core/SoundMgr.h"
#include "engine/action/Actions.h"
#include "engine/node/Armature.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/node/ParticleSystem.h"
#include "engine/node/Sprite.h"
#include "play/LeaderSprite.h"
#include "play/ShakeAction.h"
#include "play/PlaySounds.h"
#include "play/PlayTimers.h"

#include <cmath>

namespace {

constexpr zen::Vec2 kScreenCentre{400.0f, 240.0f};
// Caught fruits stay caught while strictly inside this zone.
constexpr float kNetMinX = 80.0f, kNetMaxX = 720.0f, kNetMinY = 60.0f, kNetMaxY = 400.0f;

// The burst removes itself when it finishes, so a caller must not keep the returned pointer beyond
// that.
zen::ParticleSystem* AddBurst(zen::Node* parent, const char* file, zen::Vec2 at, int z)
{
    zen::ParticleSystem* burst = zen::ParticleSystem::create(file);
    if (!burst)
        return nullptr;
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(at);
    parent->addChild(burst, z);
    return burst;
}

// A picture that stays for `seconds` and then goes.
void AddCaption(zen::Node* parent, const char* frame, zen::Vec2 at, int z, float seconds)
{
    zen::Sprite* caption = zen::Sprite::createWithSpriteFrameName(frame);
    if (!caption)
        return;
    caption->setPosition(at);
    parent->addChild(caption, z);
    // The move by zero serves only as a wait before the removal.
    caption->runAction(zen::Sequence::create({zen::MoveBy::create(seconds, {0.0f, 0.0f}), zen::RemoveSelf::create()}));
}

} // namespace

// Follows the knife's direction from `pos` to the edge of the window. With an 800 x 480 window, a
// start at (400, 240) and dy 1, dx 2, the slope c is 0.5, below the 240 / 400 = 0.6 of the top
// right corner, so the bomb ends at (800, 440). With dy 2, dx 1 the slope 2 is steeper than the
// corner, and it ends on the top edge at (520, 480).
zen::Vec2 BombDeflectionEnd(zen::Vec2 pos, float dy, float dx, zen::Size win)
{
    const float x = pos.x;
    const float y = pos.y;
    const float w = win.width;
    const float h = win.height;
    // The zero for dx == 0 only avoids the division; that case returns before c is used.
    const float c = dx == 0.0f ? 0.0f : std::fabs(dy / dx);
    if (dy == 0.0f)
        return {w, y};
    if (dx == 0.0f)
        return {x, h};
    // A slope up to that of the corner meets the side, a steeper one the top. The scan accepts
    // bombs only within x 30 to 770 and y 30 to 450, so on the 800 x 480 screen w - x does not
    // reach zero here.
    if (dy > 0.0f && dx > 0.0f)
        return c <= (h - y) / (w - x) ? zen::Vec2{w, y + (w - x) * c} : zen::Vec2{x + (h - y) / c, h};
    if (dy > 0.0f)
        return c <= (h - y) / x ? zen::Vec2{0.0f, y + x * c} : zen::Vec2{x - (h - y) / c, h};
    return c <= y / (w - x) ? zen::Vec2{w, y - (w - x) * c} : zen::Vec2{x + y / c, 0.0f};
}

// --- Bomb -------------------------------------------------------------------------------

void PlayingGameLayer::CutEndBomb(zen::Vec2 pos, zen::Sprite*)
{
    // Must come before the bomb's own sound, which it would otherwise cut off.
    CSoundMgr::instance()->StopAllEffect();
    CSoundMgr::instance()->PlayEffect(PlaySound::kBomb);
    // A level already ended (a second bomb during the explosion, a bomb after a
    // mode-1 checkpoint or after the last knife) must not end again: that would bring
    // in a second result board and settle the level twice. It only bursts.
    const bool alreadyEnded = m_State.HasLevelEnded();
    m_State.StopPlay();
    // Kept because EndBombFire runs from a timer and receives no position. A second bomb before
    // that timer fires moves the later burst to itself.
    m_State.m_BombPos = pos;
    AddBurst(this, "OverBowFire.plist", pos, 3);
    if (alreadyEnded)
        return;
    // Set before the shake and white-out begin, so a bomb cut while they run takes the early
    // return above.
    m_State.m_LevelEnd = LevelEnd::Exploding;
    ScheduleOnceAfter(&PlayingGameLayer::EndBombFire, PlayTimer::kEndBombFireAfter, PlayTimer::kEndBombFire);
    // A zoomed layer goes back to full size at the origin first, since the white picture is placed
    // in the layer's own coordinates and has to sit on the screen centre.
    if (getScale() != 1.0f) {
        setScale(1.0f);
        setPosition(0.0f, 0.0f);
    }
    unschedule(PlayTimer::kUpdateTimeFlow);
    // The end is a chain: the shake of 1.5 s, then CurrentLayerPositon with its 2 s white-out,
    // then TransToGameOverShow, about 3.5 s after the cut.
    runAction(zen::Sequence::create(
        {ShakeAction::create(1.5f, 20.0f), zen::CallFuncN::create([this](zen::Node*) { CurrentLayerPositon(); })}));
}

void PlayingGameLayer::EndBombFire(float)
{
    AddBurst(this, "OverBow.plist", m_State.m_BombPos, 3);
}

void PlayingGameLayer::CurrentLayerPositon()
{
    // Takes back whatever offset the shake left, before the white picture is laid over the layer.
    setPosition(0.0f, 0.0f);
    zen::Sprite* white = zen::Sprite::create("BaiSeBg.png");
    if (!white) {
        // The level must still end when the white-out picture is missing.
        scheduleOnce([this](float) { TransToGameOverShow(); }, PlayTimer::kBombWhiteOutAfter, PlayTimer::kBombWhiteOut);
        return;
    }
    white->setPosition(kScreenCentre);
    addChild(white, 3);
    white->runAction(
        zen::Sequence::create({zen::FadeTo::create(2.0f, 255), zen::CallFuncN::create([this](zen::Node* node) {
                                   // Removing first stops this action: hand over after.
                                   node->removeFromParentAndCleanup(true);
                                   TransToGameOverShow();
                               })}));
}

// The vertical part of the direction comes before the horizontal one; CutBomb passes step.y, then
// step.x.
void PlayingGameLayer::BombDeflectionCallFor(zen::Vec2 pos, zen::Sprite* bomb, float dy, float dx)
{
    CSoundMgr::instance()->PlayEffect(PlaySound::kBombDeflect);
    // In a deflect-bombs level CutBomb has already shown the remaining count at this spot, so the
    // caption is left out.
    if (m_State.m_TargetType != TargetType::DeflectBombs)
        AddCaption(this, "ui_text_bombdeflection.png", pos, 2, 1.0f);
    // Out of the map the bomb can no longer be cut or caught by the net, while its sprite stays on
    // the layer until BombDeflectionOverCall removes it.
    m_State.m_FlyingFruits.erase(bomb);
    const zen::Vec2 end = BombDeflectionEnd(pos, dy, dx, m_WinSize);
    // The flight takes 0.3 s whatever the distance, so a bomb far from the edge moves faster.
    bomb->runAction(
        zen::Sequence::create({zen::MoveTo::create(0.3f, end),
                               zen::CallFuncN::create([this](zen::Node* node) { BombDeflectionOverCall(node); })}));
}

void PlayingGameLayer::BombDeflectionOverCall(zen::Node* bomb)
{
    CSoundMgr::instance()->PlayEffect(PlaySound::kBombDeflectBurst);
    zen::Sprite* smoke = zen::Sprite::createWithSpriteFrameName("deflection_bomb.png");
    if (smoke) {
        // Read while the bomb is still on the layer; it is removed just below.
        smoke->setPosition(bomb->getPosition());
        addChild(smoke, 1);
    }
    bomb->removeFromParentAndCleanup(true);
    if (smoke)
        smoke->runAction(zen::Sequence::create({zen::FadeTo::create(1.2f, 200), zen::RemoveSelf::create()}));
}

// --- Net fruit ----------------------------------------------------------------------------

void PlayingGameLayer::CutNetFruitCall(zen::Vec2 pos, zen::Sprite*)
{
    CSoundMgr::instance()->PlayEffect(PlaySound::kNet);
    // This spreading net is only a picture. The catching is done by NetFruitCallSpecil, wherever
    // the net fruit was cut.
    if (zen::Sprite* net = zen::Sprite::createWithSpriteFrameName("Net.png")) {
        net->setPosition(pos);
        addChild(net, 1);
        net->setScale(0.1f);
        net->runAction(zen::Sequence::create(
            {zen::Spawn::create({zen::FadeTo::create(0.5f, 200), zen::ScaleTo::create(0.5f, 6.0f)}),
             zen::RemoveSelf::create()}));
    }
    if (getChildByTag(kTagNetBackdrop))
        return; // a running net is neither restarted nor lengthened
    if (zen::Sprite* backdrop = zen::Sprite::create("bg_net.png")) {
        backdrop->setPosition(kScreenCentre);
        // The tag doubles as the sign that a net is running, which the check above looks for.
        addChild(backdrop, -1, kTagNetBackdrop);
        backdrop->setScale(0.0f);
        backdrop->runAction(zen::ScaleTo::create(0.3f, 1.0f));
    }
    // The repeated tick also catches fruits that enter the zone after the net has opened.
    ScheduleEvery(&PlayingGameLayer::NetFruitCallSpecil, PlayTimer::kNetFruitTickEvery, PlayTimer::kNetFruitTick);
    ScheduleOnceAfter(&PlayingGameLayer::NetFruitBowOutOver, PlayTimer::kNetFruitOverAfter, PlayTimer::kNetFruitOver);
}

void PlayingGameLayer::NetFruitCallSpecil(float)
{
    for (const FlyingFruitMap::Entry& entry : m_State.m_FlyingFruits) {
        // NetFruitBowOutOver applies the same limit, so the kinds that can be paused here are the
        // ones it resumes. The two must change together.
        if (entry.data.Num > 99)
            continue;
        const zen::Vec2 f = entry.sprite->getPosition();
        // A fruit at x 80 flies on, one at 81 is held if its height fits. A held fruit keeps its
        // place in the map, so knives can still cut it.
        if (f.x > kNetMinX && f.x < kNetMaxX && f.y > kNetMinY && f.y < kNetMaxY)
            entry.sprite->pause();
    }
}

void PlayingGameLayer::NetFruitBowOutOver(float)
{
    // The tick has to stop before the fruits resume, or its next run would hold those in the zone
    // again.
    unschedule(PlayTimer::kNetFruitTick);
    if (zen::Node* backdrop = getChildByTag(kTagNetBackdrop))
        backdrop->runAction(zen::Sequence::create({zen::ScaleTo::create(0.2f, 0.0f), zen::RemoveSelf::create()}));
    for (const FlyingFruitMap::Entry& entry : m_State.m_FlyingFruits) {
        // No record is kept of which fruits were caught, so every fruit of these kinds is resumed,
        // held or not.
        if (entry.data.Num <= 99)
            entry.sprite->resume();
    }
}

// --- Fire fruit -----------------------------------------------------------------------------

namespace {

zen::Sprite* AddFireBackdrop(zen::Node* layer)
{
    zen::Sprite* backdrop = zen::Sprite::create("bg_black.png");
    if (!backdrop)
        return nullptr;
    backdrop->setPosition(kScreenCentre);
    // The tag marks a running fire effect for CutFireFruitCall and FireTheKinfe, and BounceKnife
    // looks for the fire wall under this node.
    layer->addChild(backdrop, -1, kTagFireBackdrop);
    backdrop->setOpacity(0);
    backdrop->runAction(zen::FadeIn::create(0.3f));
    return backdrop;
}

} // namespace

// The sprite is not used, so BonusTimeStartPlay can pass null and start flames from points above
// the screen.
void PlayingGameLayer::CutFireFruitCall(zen::Vec2 pos, zen::Sprite*)
{
    CSoundMgr::instance()->PlayEffect(PlaySound::kFire);
    if (zen::Sprite* ring = zen::Sprite::createWithSpriteFrameName("Cicle_Red.png")) {
        ring->setPosition(pos);
        addChild(ring, 1);
        ring->setScale(0.1f);
        ring->runAction(zen::Sequence::create(
            {zen::Spawn::create({zen::FadeTo::create(0.6f, 255), zen::ScaleTo::create(0.6f, 4.0f)}),
             zen::RemoveSelf::create()}));
    }
    if (zen::ParticleSystem* flame = zen::ParticleSystem::create("Fire.plist")) {
        flame->setScale(1.8f);
        flame->setPosition(pos);
        addChild(flame, 2);
        // The target is fixed when the flame starts; a launcher that moves during the 0.6 s is not
        // followed.
        const zen::Vec2 launcher = m_LeaderKnife ? m_LeaderKnife->getPosition() : zen::Vec2{100.0f, 240.0f};
        flame->runAction(
            zen::Sequence::create({zen::MoveTo::create(0.6f, launcher),
                                   zen::CallFuncN::create([this](zen::Node* node) { FireTheKinfe(node); })}));
    }
    if (getChildByTag(kTagFireBackdrop))
        return; // a running effect is neither restarted nor lengthened
    // Added while the flame is still in the air, so that FireTheKinfe finds it on arrival and
    // lights the knife instead of starting a new effect.
    AddFireBackdrop(this);
    ScheduleOnceAfter(&PlayingGameLayer::FireFruitBowOutOver, PlayTimer::kFireFruitOverAfter,
                      PlayTimer::kFireFruitOver);
    AddCaption(this, "ui_text_bombdeflection.png", {400.0f, 410.0f}, 2, 4.0f);
}

void PlayingGameLayer::FireTheKinfe(zen::Node* flame)
{
    if (zen::Node* backdrop = getChildByTag(kTagFireBackdrop)) {
        // During a running effect the first flame lights the knife, the next raises the wall, and
        // a further one changes nothing. Without a launcher the first flame already raises the
        // wall.
        if (m_LeaderKnife && m_LeaderKnife->GetKnifeIsOnFire() == 0) {
            m_LeaderKnife->SetKinfeOnFire();
        } else if (!backdrop->getChildByTag(kTagFireWall)) {
            if (zen::ParticleSystem* wall = zen::ParticleSystem::create("Fire_Wall.plist")) {
                wall->setPosition(10.0f, 240.0f);
                // As a child of the backdrop the wall needs no timer of its own: it goes when the
                // backdrop is removed.
                backdrop->addChild(wall, 2, kTagFireWall);
            }
        }
    } else {
        // The effect ended while the flame was flying: this flame starts a new one.
        AddFireBackdrop(this);
        // An effect started here has its own delay but ends through the same callback and timer
        // name as one started by the cut.
        ScheduleOnceAfter(&PlayingGameLayer::FireFruitBowOutOver, PlayTimer::kFireFruitOverFromFlameAfter,
                          PlayTimer::kFireFruitOver);
        if (m_LeaderKnife && m_LeaderKnife->GetKnifeIsOnFire() == 0)
            m_LeaderKnife->SetKinfeOnFire();
    }
    if (flame)
        flame->removeFromParentAndCleanup(true);
}

void PlayingGameLayer::FireFruitBowOutOver(float)
{
    if (m_LeaderKnife)
        m_LeaderKnife->SetKinfeOverFire();
    // The fire wall goes with its parent after the 0.3 s fade, and until then BounceKnife still
    // finds it and turns knives back.
    if (zen::Node* backdrop = getChildByTag(kTagFireBackdrop))
        backdrop->runAction(zen::Sequence::create({zen::FadeOut::create(0.3f), zen::RemoveSelf::create()}));
}

// --- Giant fruit ----------------------------------------------------------------------------

void PlayingGameLayer::TheBigFruitBowOut()
{
    if (m_State.m_FlyingFruits.empty())
        return;
    // Entries keep throw order, so this is the oldest fruit in flight. The giant bursts only when
    // it stands first; with another fruit there nothing happens.
    const FlyingFruitMap::Entry& first = *m_State.m_FlyingFruits.begin();
    if (first.data.Num != kKindGiant)
        return;
    CSoundMgr::instance()->PlayEffect(PlaySound::kGiantBowOut);
    // The giant stays in the map while it shakes and swells for 0.6 s, so knives can still reach
    // it until TheBigFruitBowOver.
    first.sprite->runAction(
        zen::Sequence::create({zen::Spawn::create({ShakeAction::create(0.6f, 20.0f), zen::ScaleTo::create(0.6f, 1.2f)}),
                               zen::CallFuncN::create([this](zen::Node* node) { TheBigFruitBowOver(node); })}));
}

void PlayingGameLayer::TheBigFruitBowOver(zen::Node* fruit)
{
    // Copied first, because the burst and the peach animation need the place and the fruit is
    // removed further down.
    const zen::Vec2 at = fruit->getPosition();
    AddBurst(this, "Huge_Peach.plist", at, 3);

    zen::ArmatureDataManager& armatures = zen::ArmatureDataManager::instance();
    // Drops an earlier registration of the same file before it is added again, since this runs for
    // each giant that bursts.
    armatures.removeArmatureFileInfo("EXP/PEACH.ExportJson");
    armatures.addArmatureFileInfo("EXP/PEACH0.png", "EXP/PEACH0.plist", "EXP/PEACH.ExportJson");
    if (zen::Armature* peach = zen::Armature::create("PEACH")) {
        peach->getAnimation()->playWithIndex(0);
        peach->setScale(1.2f);
        peach->setPosition(at);
        addChild(peach, 2);
    }

    // Knives stop moving and cutting from here, so no further cut changes the count added to the
    // score below.
    unschedule(PlayTimer::kFlyingCheck);
    fruit->removeFromParentAndCleanup(true);
    // The lookup compares only addresses and reads nothing from the sprite, which has already left
    // the layer.
    m_State.m_FlyingFruits.erase(fruit);
    GameGlobalMgr* global = GameGlobalMgr::instance();
    // Each counted cut is worth one point: 37 cuts on a total of 1200 give 1237.
    global->SetTotalScore(SaturatingAdd(global->GetTotalScore(), m_State.m_CutCount));
}
