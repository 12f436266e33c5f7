// Knife flight and cutting: the 0.01 s tick that moves every knife, bounces it off
// the barricades and the fire wall, finds the fruit it reaches, cuts it, and ends the
// level when the last knife leaves the field.
//
// Cutting runs other code (sounds, the HUD, the special-fruit handlers) that erases
// fruits from the map, so the scan for a knife only finds the fruit and the cut
// happens after it. A knife cuts at most one fruit per tick, and every removal of a
// knife ends the tick, so no knife iterator outlives a change of the list.
#include "play/PlayingGameLayer.h"
#include "play/PlayRules.h"

#include "core/GameKinds.h"
#include "core/GameRandom.h"
#include "core/GameGlobalMgr.h"
#include "core/ScoreMath.h"
#include "core/SoundMgr.h"
#include "engine/action/Actions.h"
#include "engine/node/ParticleSystem.h"
#include "engine/node/Sprite.h"
#include "hud/PlayNumLayer.h"
#include "play/PlaySounds.h"
#include "play/PlayTimers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A bomb outside this box cannot be reached.
constexpr float kBombBoxMin = 30.0f;
constexpr float kBombBoxMaxX = 770.0f;
constexpr float kBombBoxMaxY = 450.0f;

bool InBombBox(zen::Vec2 f)
{
    return f.x >= kBombBoxMin && f.x <= kBombBoxMaxX && f.y >= kBombBoxMin && f.y <= kBombBoxMaxY;
}

bool LeftTheField(zen::Vec2 p)
{
    return p.y < KnifeField::kLeaveBelowY || p.x > KnifeField::kLeaveRightX || p.x < KnifeField::kLeaveLeftX;
}

const char* CutSound(int kind)
{
    switch (kind) {
    case 5:
    case 7:
    case 11: return PlaySound::kCutSounds[0];
    case 4:
    case 8:
    case 10: return PlaySound::kCutSounds[1];
    case 6:
    case 9:
    case 12:
    case 13: return PlaySound::kCutSounds[2];
    case 1:
    case 2: return PlaySound::kCutSounds[3];
    default: return nullptr;
    }
}

const char* JuiceSound(int kind)
{
    switch (kind) {
    case 4:
    case 5:
    case 6:
    case 12: return PlaySound::kJuiceSounds[0];
    case 7:
    case 9:
    case 11:
    case 13: return PlaySound::kJuiceSounds[1];
    case 1:
    case 2:
    case 3:
    case 8:
    case 10: return PlaySound::kJuiceSounds[2];
    default: return nullptr;
    }
}

void Play(const char* effect)
{
    if (effect)
        CSoundMgr::instance()->PlayEffect(effect);
}

// A particle that removes itself when it has finished, on `parent`.
void Burst(zen::Node* parent, const char* file, zen::Vec2 at, int z)
{
    zen::ParticleSystem* burst = zen::ParticleSystem::create(file);
    if (!burst)
        return;
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(at);
    parent->addChild(burst, z);
}

} // namespace

int CutPoints(int fruitScore, int hitCount)
{
    return std::clamp(fruitScore * hitCount, 10, 60);
}

float PlayingGameLayer::CaculateDistanceBetween(zen::Vec2& a, zen::Vec2& b)
{
    return a.distance(b);
}

int PlayingGameLayer::CheckIFCuted(const FruitData& data, zen::Sprite* fruit, zen::Sprite* knife)
{
    zen::Vec2 f = fruit->getPosition();
    if (f.y < 0)
        return -1;
    zen::Vec2 k = knife->getPosition();
    return CaculateDistanceBetween(k, f) < FruitReach(data.Size) ? 0 : -1;
}

void PlayingGameLayer::CallBackForSplitOver(zen::Node* node)
{
    if (!node)
        return;
    m_State.m_FlyingFruits.erase(node);
    node->removeFromParentAndCleanup(true);
}

void PlayingGameLayer::ScoreFadeOverCaLL(zen::Node* node)
{
    if (!node)
        return;
    // Points still on their way when the run ended arrive too late: the result board
    // already has the score.
    if (m_State.HasLevelEnded()) {
        node->removeFromParentAndCleanup(true);
        return;
    }
    m_State.m_CurrentScore = SaturatingAdd(m_State.m_CurrentScore, node->getTag());
    if (m_PlayNumLayer)
        m_PlayNumLayer->UpdateScore(m_State.m_CurrentScore);
    GameGlobalMgr::instance()->SetTotalScore(m_State.m_CurrentScore);
    node->removeFromParentAndCleanup(true);
}

// --- The tick -------------------------------------------------------------------------

void PlayingGameLayer::FlyingCheckSchedule(float)
{
    int ordinarySeen = 0;
    for (auto it = m_State.m_FlyingKnives.begin(); it != m_State.m_FlyingKnives.end(); ++it) {
        FlyingKnife& knife = *it;
        const zen::Vec2 p = knife.m_Node->getPosition();
        BounceKnife(knife, p);

        const zen::Vec2 step{static_cast<float>(knife.m_SpeedX * 5 * 0.1),
                             static_cast<float>(knife.m_SpeedY * 5 * 0.1)};
        const int shownSpin = knife.m_Spin;
        knife.m_Spin += 30;

        const FruitHit hit = FindFruitInReach(knife.m_Node, ordinarySeen);
        if (hit.fruit && CutFruit(knife, hit, step))
            return; // a bomb was reached; `it` may be gone

        const zen::Vec2 next = p + step;
        knife.m_Node->setPosition(next);
        knife.m_Node->setRotation(float(shownSpin));
        if (LeftTheField(next)) {
            knife.m_Node->removeFromParentAndCleanup(true);
            m_State.m_FlyingKnives.erase(it);
            KnifeLeft(ordinarySeen);
            return; // the other knives wait for the next tick
        }
    }
}

void PlayingGameLayer::BounceKnife(FlyingKnife& knife, zen::Vec2 p)
{
    if (p.x > KnifeField::kPillarX && knife.m_SpeedX > 0 && getChildByTag(kTagPillar)) {
        knife.m_SpeedX = -knife.m_SpeedX;
        KnifeSpark(knife, {p.x + KnifeField::kSparkOffset, p.y});
    }
    if (p.y < KnifeField::kFloorY && knife.m_SpeedY < 0 && getChildByTag(kTagFloor)) {
        knife.m_SpeedY = -knife.m_SpeedY;
        KnifeSpark(knife, {p.x, p.y - KnifeField::kSparkOffset});
    }
    zen::Node* fire = getChildByTag(kTagFireBackdrop);
    if (fire && p.x < KnifeField::kFireWallX && knife.m_SpeedX < 0 && fire->getChildByTag(kTagFireWall)) {
        knife.m_SpeedX = -knife.m_SpeedX;
        KnifeSpark(knife, {p.x + KnifeField::kSparkOffset, p.y});
    }
}

void PlayingGameLayer::KnifeSpark(const FlyingKnife& knife, zen::Vec2 at)
{
    CSoundMgr::instance()->PlayEffect(PlaySound::kHitIron);
    Burst(this, knife.m_IsFire ? "Fire_Star.plist" : "Knife_Stars.plist", at, 2);
}

PlayingGameLayer::FruitHit PlayingGameLayer::FindFruitInReach(zen::Sprite* knife, int& ordinarySeen)
{
    // The knife counter must be fresh after every fruit the knife passes. The
    // count cannot change during the scan and nothing reads the HUD in between, so one
    // refresh at the end of the scan (before any cut) shows exactly the same; it spares
    // the HUD dozens of identical label updates per knife and tick.
    bool refreshKnives = false;
    FruitHit hit;
    for (const FlyingFruitMap::Entry& entry : m_State.m_FlyingFruits) {
        const int kind = entry.data.Num;
        if (kind == kKindBomb && !InBombBox(entry.sprite->getPosition()))
            continue;
        if (IsOrdinaryKind(kind))
            ++ordinarySeen;
        if (CheckIFCuted(entry.data, entry.sprite, knife) != 0) {
            refreshKnives = true;
            continue;
        }
        hit = {entry.sprite, entry.data};
        break;
    }
    if (refreshKnives && m_PlayNumLayer)
        m_PlayNumLayer->UpdateKnifeNum(m_State.m_KnifeNum);
    return hit;
}

// --- A cut ------------------------------------------------------------------------------

bool PlayingGameLayer::CutFruit(FlyingKnife& knife, const FruitHit& hit, zen::Vec2 step)
{
    zen::Sprite* fruit = hit.fruit;
    const int kind = hit.data.Num;
    Play(CutSound(kind));
    if (kind != kKindGiant && kind != kKindBomb)
        fruit->stopAllActions();
    const zen::Vec2 f = fruit->getPosition();
    if (kind == kKindBomb) {
        CutBomb(knife, fruit, f, step);
        return true;
    }

    CutSpecialFruit(kind, f, fruit);
    if (kind != kKindGiant)
        SplitFruit(hit, f);
    Burst(this, hit.data.JuicePlist, f, 2);

    knife.m_HitCount += 1;
    // Knives still in flight after the end cut what they meet, but the level's counts
    // and score are settled: a late cut changes neither.
    if (!m_State.HasLevelEnded()) {
        if (knife.m_HitCount == 2)
            CountCombo(knife, f);
        ScoreCut(knife, hit, f);
    }
    // The giant fruit stays in the map: it takes many cuts and leaves on its own.
    if (kind != kKindGiant)
        m_State.m_FlyingFruits.erase(fruit);
    return false;
}

void PlayingGameLayer::CutBomb(FlyingKnife& knife, zen::Sprite* bomb, zen::Vec2 f, zen::Vec2 step)
{
    if (!knife.m_IsFire) {
        // A plain knife sets the bomb off and is lost in the blast.
        CutEndBomb(f, bomb);
        zen::Sprite* node = knife.m_Node;
        m_State.m_FlyingKnives.remove_if([node](const FlyingKnife& k) { return k.m_Node == node; });
        node->removeFromParentAndCleanup(true);
        return;
    }
    // A fire knife knocks the bomb away; in a deflect-bombs level that is the target.
    if (m_State.m_TargetType == TargetType::DeflectBombs && !m_State.HasLevelEnded())
        CountTargetCut(f);
    BombDeflectionCallFor(f, bomb, step.y, step.x);
}

void PlayingGameLayer::CutSpecialFruit(int kind, zen::Vec2 f, zen::Sprite* fruit)
{
    if (kind == kKindNet)
        CutNetFruitCall(f, fruit);
    else if (kind == kKindFire)
        CutFireFruitCall(f, fruit);
    else if (IsSmokeKind(kind))
        CSoundMgr::instance()->PlayEffect(PlaySound::kSmoke);
}

void PlayingGameLayer::CountCombo(const FlyingKnife& knife, zen::Vec2 f)
{
    CSoundMgr::instance()->PlayEffect(PlaySound::kHitCombo);
    // A bonus stage counts no combos.
    if (IsBonusStage(m_State.m_CurLevel))
        return;
    m_State.m_ComboCount += 1;
    if (knife.m_IsFire)
        return; // a fire knife's combo counts without the caption
    if (zen::Sprite* combo = zen::Sprite::create("ui_zi_13.png")) {
        combo->setPosition(f.x - 100, f.y + 10);
        addChild(combo, 1);
        combo->runAction(zen::Sequence::create({zen::MoveBy::create(1.0f, {0.0f, 30.0f}), zen::RemoveSelf::create()}));
    }
}

void PlayingGameLayer::ScoreCut(const FlyingKnife& knife, const FruitHit& hit, zen::Vec2 f)
{
    if (m_State.m_GameMode == GameMode::ScoreGame)
        FlyPoints(CutPoints(hit.data.Score, knife.m_HitCount), f);
    else if (m_State.m_TargetType == TargetType::CutFruit)
        CountTargetCut(f);
    else if (IsBonusStage(m_State.m_CurLevel))
        CountBonusCut(f);
}

void PlayingGameLayer::FlyPoints(int points, zen::Vec2 f)
{
    // The points fly to the score counter and count when they arrive there.
    char frame[64];
    std::sprintf(frame, "Score-%d.png", points);
    zen::Sprite* number = zen::Sprite::createWithSpriteFrameName(frame);
    if (!number)
        number = zen::Sprite::create(); // the points must still arrive
    number->setPosition(f);
    addChild(number, 1, points);
    number->setScale(0.8f);
    const zen::Vec2 target = m_PlayNumLayer ? m_PlayNumLayer->GetScorePosition() : zen::Vec2{780.0f, 460.0f};
    number->runAction(
        zen::Sequence::create({zen::Spawn::create({zen::FadeTo::create(1.0f, 255), zen::MoveTo::create(1.0f, target)}),
                               zen::CallFuncN::create([this](zen::Node* node) { ScoreFadeOverCaLL(node); })}));
}

void PlayingGameLayer::CountTargetCut(zen::Vec2 f)
{
    // The pop-up shows what was still needed before this cut, the counter the cuts
    // with this one.
    const int stillNeeded = m_State.m_NeedCutTotal - m_State.m_CutCount;
    m_State.m_CutCount += 1;
    if (m_PlayNumLayer) {
        m_PlayNumLayer->SetCutPosition(f);
        m_PlayNumLayer->UpdateNeedCut(stillNeeded);
    }
}

void PlayingGameLayer::CountBonusCut(zen::Vec2 f)
{
    // A bonus stage counts up: the counter shows the cuts so far, beside the fruit.
    if (m_PlayNumLayer)
        m_PlayNumLayer->SetCutPosition({f.x + 190, f.y});
    m_State.m_CutCount += 1;
    if (m_PlayNumLayer)
        m_PlayNumLayer->UpdateNeedCut(m_State.m_CutCount);
}

void PlayingGameLayer::SplitFruit(const FruitHit& hit, zen::Vec2 f)
{
    CallBackForSplitOver(hit.fruit);
    float fall = static_cast<float>(f.y * 1.6 / 480);
    const int turn = GameRand() % 100 + 500;

    zen::Sprite* left = zen::Sprite::createWithSpriteFrameName(hit.data.LeftCut);
    if (left) {
        left->setPosition(f.x - left->getContentSize().width * 0.5f, f.y + 20);
        addChild(left, 1);
        left->runAction(zen::Sequence::create(
            {zen::Spawn::create({zen::RotateBy::create(fall, float(turn)),
                                 zen::EaseSineOut::create(zen::MoveTo::create(fall, {left->getPositionX(), -80.0f}))}),
             zen::CallFuncN::create([this](zen::Node* node) { RemoveItself(node); })}));
    }
    zen::Sprite* right = zen::Sprite::createWithSpriteFrameName(hit.data.RightCut);
    if (right) {
        right->setPosition(f.x + right->getContentSize().width * 0.5f, f.y + 20);
        addChild(right, 1);
    }
    Play(JuiceSound(hit.data.Num));
    if (GameRand() % 2 == 1)
        fall = static_cast<float>(fall * (GameRand() % 2 == 1 ? 1.2 : 0.8));
    if (right) {
        right->runAction(zen::Sequence::create(
            {zen::Spawn::create({zen::RotateBy::create(fall, -float(turn)),
                                 zen::EaseSineOut::create(zen::MoveTo::create(fall, {right->getPositionX(), -80.0f}))}),
             zen::CallFuncN::create([this](zen::Node* node) { RemoveItself(node); })}));
    }
}

// --- A knife left the field -----------------------------------------------------------

void PlayingGameLayer::KnifeLeft(int ordinarySeen)
{
    if (m_State.m_KnifeNum == 3 && m_PlayNumLayer)
        m_PlayNumLayer->ShakeTheLimite(); // the low-knives warning

    // The last knife to leave clears the screen when it saw no ordinary fruit left.
    if (ordinarySeen == 0 && m_State.m_TargetType == TargetType::ClearScreen && m_State.m_FlyingKnives.empty())
        SettleLevel(LevelCause::ScreenCleared);
    if (m_State.m_KnifeNum > 0 || !m_State.m_FlyingKnives.empty())
        return;
    SettleLevel(LevelCause::LastKnife);
}
