// Fruit production: the periodic producer, the choice of kind, and the flight
// patterns that toss, drop, throw and bounce fruits across the field.
//
// Every pattern draws its random figures first, always in the same order, then makes
// the sprite: a missing picture loses the fruit but not the draws, so the sequence of
// the rest of the level (and a recorded session's replay) stays the same.
#include "play/PlayingGameLayer.h"
#include "play/PlayRules.h"

#include "core/GameKinds.h"
#include "core/GameRandom.h"
#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "engine/action/Actions.h"
#include "engine/node/ParticleSystem.h"
#include "engine/node/Sprite.h"
#include "play/PlaySounds.h"

#include <cstdlib>

namespace {

// Gift 5 satisfies both this test and FireGift, so a player holding it can be given nets as well
// as fire.
bool NetGift(int gift)
{
    return gift == 3 || gift == 5;
}
bool FireGift(int gift)
{
    return gift == 4 || gift == 5;
}

// Uses up one random draw per call, with the four kinds equally likely.
int SmokeKind()
{
    constexpr int kSmokeKinds[] = {kKindSmoke, kKindSmoke2, kKindSmoke3, kKindSmoke4};
    return kSmokeKinds[GameRand() % 4];
}

// Sets the odds of the choice: slot 0 and slot 1 each come up once in this many throws. On level
// 10 that is 1 in 10, on level 18 and above 1 in 9. It must stay above zero because it is used as
// a divisor.
int SlotCount(const GameMode mode, const int level)
{
    if (mode == GameMode::ScoreGame)
        return 10;
    if (mode == GameMode::Levels)
        return level < 8 ? 12 : (level < 18 ? 10 : 9);
    return 9;
}

// The choice for deflect-bombs levels, where bombs are the rule and fruits the exception. With 12
// slots, r 0 and 1 give the wanted fruit (or fire), r 3 depends on level and pattern, and the
// other nine give bombs. These bombs are not reported through bombAdded, so they neither count
// toward the bomb limit nor play the bomb sound.
int BombTargetKind(const FruitKindInputs& in, int r)
{
    if (r == 0 || r == 1)
        return FireGift(in.giftType) ? kKindFire : in.needCutType;
    if (r == 3) {
        if (in.patternIndex == 3)
            return FireGift(in.giftType) ? kKindFire : in.needCutType;
        // Only levels divisible by four, except 12, get smoke here: level 16 goes on to the draw
        // below, while levels 12 and 15 get a bomb.
        if (in.curLevel == 12 || in.curLevel % 4 != 0)
            return kKindBomb;
        return GameRand() % 4 == 0 ? kKindSmoke : kKindSmoke4;
    }
    return kKindBomb;
}

// The special slot; 0 means "an ordinary fruit".
int SpecialSlotKind(const FruitKindInputs& in)
{
    // Drawn before any test, so the special slot takes this draw even when the level or the time
    // rules out every special kind.
    const int f = GameRand() % 3;
    const int c = in.timeTicks;
    const int level = in.curLevel;
    if (in.gameMode == GameMode::ScoreGame) {
        // Each kind opens at its own tick, and a draw for one still closed falls through to 0. At
        // tick 25, f 0 gives a net, while f 1 and 2 give an ordinary fruit.
        if (c >= 21 && f == 0)
            return kKindNet;
        if (c >= 31 && f == 1)
            return SmokeKind();
        if (c >= 41 && f == 2)
            return kKindFire;
        return 0;
    }
    if (level >= 4 && f == 0)
        return NetGift(in.giftType) ? kKindNet : in.needCutType;
    if (level >= 5 && f == 1)
        return SmokeKind();
    // From level 6 on only f 2 gets this far, since 0 and 1 have returned above. On level 5 f 2
    // stops here, and on level 4 both 1 and 2 do.
    if (level < 6)
        return in.needCutType;
    if (in.patternIndex == 3)
        return SmokeKind();
    return FireGift(in.giftType) ? kKindFire : in.needCutType;
}

} // namespace

// Picks a slot, then turns it into a kind. It changes no game state itself: the new wanted type
// and the bomb flag go back in the result, and ChooseKind applies them.
FruitKindChoice ChooseFruitKind(const FruitKindInputs& in)
{
    FruitKindChoice out;
    out.needCutType = in.needCutType;
    const int r = GameRand() % SlotCount(in.gameMode, in.curLevel);

    if (in.targetType == TargetType::DeflectBombs) {
        out.kind = BombTargetKind(in, r);
        return out;
    }
    if (r == 0) {
        // The bomb limit holds only in Levels mode; ScoreGame bombs depend on the clock alone. If
        // neither condition is met, slot 0 falls through to an ordinary fruit.
        const bool levelBomb = in.bombCount < in.bombLimit && in.curLevel >= 4 && in.gameMode == GameMode::Levels;
        const bool runBomb = in.gameMode == GameMode::ScoreGame && in.timeTicks >= 21;
        if (levelBomb || runBomb) {
            out.kind = kKindBomb;
            out.bombAdded = true;
            return out;
        }
    } else if (r == 1) {
        out.kind = SpecialSlotKind(in);
        if (out.kind != 0)
            return out;
    }
    // An ordinary fruit.
    if (in.gameMode == GameMode::ScoreGame)
        out.needCutType = GameRand() % 13 + 1;
    // In Levels mode this is the wanted type as it came in; in ScoreGame it is the fresh 1 to 13
    // drawn just above, which also becomes the new wanted type.
    out.kind = out.needCutType;
    return out;
}

// --- The producer -------------------------------------------------------------------

void PlayingGameLayer::ProduceFruitsSchedule(float)
{
    const FruitList& catalogue = GameGlobalMgr::instance()->GetFruitList();
    if (!m_State.IsGameOver())
        CSoundMgr::instance()->PlayEffect(PlaySound::kThrowFruit);
    // Pattern 5 throws four at once under a single throw sound. Each one gets its own choice of
    // kind, so one call may mix fruits and bombs.
    const int fruits = m_State.m_PatternIndex == 5 ? 4 : 1;
    for (int i = 0; i < fruits; ++i)
        ThrowOneFruit(catalogue);
}

// Copies the state into the inputs, then writes the results back. Because the state is read anew
// on every call, the second of four simultaneous throws already sees a bomb counted by the first.
int PlayingGameLayer::ChooseKind()
{
    FruitKindInputs in;
    in.gameMode = m_State.m_GameMode;
    in.curLevel = m_State.m_CurLevel;
    in.targetType = m_State.m_TargetType;
    in.needCutType = m_State.m_NeedCutType;
    in.giftType = m_State.m_GiftType;
    in.timeTicks = m_State.m_TimeTicks;
    in.patternIndex = m_State.m_PatternIndex;
    in.bombCount = m_State.m_BombCount;
    in.bombLimit = m_State.m_BombLimit;
    const FruitKindChoice choice = ChooseFruitKind(in);
    m_State.m_NeedCutType = choice.needCutType;
    if (choice.bombAdded) {
        // Counted when the kind is chosen, before the catalogue or the picture is looked up, so
        // the limit is on bombs chosen and not on bombs visible.
        ++m_State.m_BombCount;
        if (!m_State.IsGameOver())
            CSoundMgr::instance()->PlayEffect(PlaySound::kBombThrown);
    }
    return choice.kind;
}

void PlayingGameLayer::ThrowOneFruit(const FruitList& catalogue)
{
    const int kind = ChooseKind();
    auto found = catalogue.find(kind);
    if (found == catalogue.end())
        return; // a kind the catalogue lacks is skipped
    const FruitData& data = found->second;
    FruitStageInfo info;
    switch (m_State.m_PatternIndex) {
    case 0:
        info.m_FlyTime = 5;
        SpriteFlyingAction(info, data);
        break;
    case 1:
    case 5: SpriteUpAction(info, data); break;
    case 2:
        // SpriteCEAction takes its flight duration from this field; left at the default 0, the
        // flight would have no length.
        info.m_FlyTime = 5;
        SpriteCEAction(info, data);
        break;
    case 3: SpriteBouceAction(info, data); break;
    case 4:
        info.m_FlyTime = 5;
        SpriteCETanAction(info, data);
        break;
    default: break;
    }
}

// --- Common steps of the patterns ---------------------------------------------------

zen::Sprite* PlayingGameLayer::AddFruitSprite(const FruitData& data, zen::Vec2 start)
{
    zen::Sprite* fruit = zen::Sprite::createWithSpriteFrameName(data.Pic);
    // On null nothing has been added to the layer, so callers must return before they build
    // actions or register the fruit.
    if (!fruit)
        return nullptr;
    addChild(fruit, 1);
    fruit->setAnchorPoint({0.5f, 0.5f});
    fruit->setPosition(start);
    return fruit;
}

// A bomb's fuse sparks sit at its top centre and turn against its spins, so that they
// keep pointing up while the bomb turns.
void PlayingGameLayer::AttachBombSparks(zen::Sprite* fruit, const FruitData& data,
                                        std::vector<zen::ActionInterval*> spins, bool forever)
{
    if (data.Num != kKindBomb)
        return;
    zen::ParticleSystem* sparks = zen::ParticleSystem::create("Frame.plist");
    if (!sparks)
        return;
    const zen::Size size = fruit->getContentSize();
    sparks->setPosition(size.width * 0.5f, size.height);
    fruit->addChild(sparks, -2, kTagBombSparks);
    std::vector<zen::FiniteTimeAction*> reversed;
    // The order is kept so that each counter-turn lasts as long as the spin it cancels. Callers
    // must therefore pass the fruit's spins in the order they run, and set forever only when the
    // fruit repeats them too.
    for (zen::ActionInterval* spin : spins)
        reversed.push_back(static_cast<zen::FiniteTimeAction*>(spin->reverse()));
    auto* sequence = zen::Sequence::create(reversed);
    if (forever)
        sparks->runAction(zen::RepeatForever::create(sequence));
    else
        sparks->runAction(sequence);
}

namespace {

zen::CallFuncN* SplitOverCall(PlayingGameLayer* layer)
{
    // Goes last in a sequence, so it fires once the flight is complete and hands over the fruit
    // that flew. The bouncing and jumping patterns have no such call, as their fruits do not leave
    // the field by themselves.
    return zen::CallFuncN::create([layer](zen::Node* node) { layer->CallBackForSplitOver(node); });
}

} // namespace

// --- The patterns ---------------------------------------------------------------------

void PlayingGameLayer::SpriteFlyingAction(FruitStageInfo info, FruitData data)
{
    info.m_RotateAngle = 1440;
    // A control point that pulls the curve up, not a height the fruit reaches. From a start and
    // end at -100, a cubic curve rises 4/9 of the way to it: 700 peaks near 256, and 1099 near
    // 433.
    const int y = GameRand() % 400 + 700;
    const int x0 = static_cast<int>(static_cast<float>(GameRand() % 320) + 320);
    const int s = (GameRand() % 2 == 1) ? -100 : 100;
    const int x1 = x0 + s;
    // Halfway between start and landing, which keeps the arc even: x0 400 with s -100 lands at 300
    // and bends over 350.
    const int m = (x0 + x1) / 2;

    zen::Sprite* fruit = AddFruitSprite(data, {float(x0), -100.0f});
    if (!fruit)
        return;
    const zen::BezierConfig path{{float(m), float(y)}, {float(x1), -100.0f}, {float(x1), -100.0f}};
    auto* spin = zen::RotateBy::create(6.0f, float(info.m_RotateAngle));
    fruit->runAction(
        zen::Sequence::create({zen::Spawn::create({zen::BezierTo::create(6.0f, path), spin}), SplitOverCall(this)}));
    AttachBombSparks(fruit, data, {spin}, false);
    // Registered only once the sprite exists, so the list gets no null fruit from here.
    m_State.m_FlyingFruits.insert(fruit, data);
}

void PlayingGameLayer::SpriteUpAction(FruitStageInfo, FruitData data)
{
    const int x = static_cast<int>(static_cast<float>(GameRand() % 320) + 320);
    // One of three fall times: 3.0, 3.8 or 4.6 seconds. The distance is fixed, from 580 down to
    // -70, so a longer time means a slower fruit.
    const float d = static_cast<float>((GameRand() % 3) * 0.8 + 3.0);

    zen::Sprite* fruit = AddFruitSprite(data, {float(x), 580.0f});
    if (!fruit)
        return;
    auto* spin = zen::RotateBy::create(d, 900.0f);
    auto* fall = zen::EaseIn::create(zen::Spawn::create({zen::MoveBy::create(d, {0.0f, -650.0f}), spin}), 1.0f);
    fruit->runAction(zen::Sequence::create({fall, SplitOverCall(this)}));
    AttachBombSparks(fruit, data, {spin}, false);
    m_State.m_FlyingFruits.insert(fruit, data);
}

void PlayingGameLayer::SpriteCEAction(FruitStageInfo info, FruitData data)
{
    info.m_RotateAngle = 1440;
    const float y0 = static_cast<float>(GameRand() % 100 + 350);
    const float e = static_cast<float>(GameRand() % 500 + 100);

    zen::Sprite* fruit = AddFruitSprite(data, {880.0f, y0});
    if (!fruit)
        return;
    const float flyTime = float(info.m_FlyTime);
    // The first control point lies at three quarters of y0 + 100, so a start at 400 gives 375. It
    // shares its x with the end point, which makes the path curve in from the right and then drop
    // steeply.
    const zen::BezierConfig path{{e, static_cast<float>((y0 + 100) * 3 * 0.25)}, {e, -100.0f}, {e, -100.0f}};
    auto* spin = zen::RotateBy::create(flyTime, -float(info.m_RotateAngle));
    fruit->runAction(
        zen::Sequence::create({zen::Spawn::create({zen::BezierTo::create(flyTime, path), spin}), SplitOverCall(this)}));
    AttachBombSparks(fruit, data, {spin}, false);
    m_State.m_FlyingFruits.insert(fruit, data);
}

void PlayingGameLayer::SpriteCETanAction(FruitStageInfo info, FruitData data)
{
    info.m_RotateAngle = 1440;
    const float c = static_cast<float>(GameRand() % 200 + 500);
    // One draw sets both pace and hops. With k 1 the fruit takes 3.0 s to come in, then 4.5 s to
    // cross to the left in three hops.
    const int k = GameRand() % 3;
    const float e = static_cast<float>(k * 0.5 + 2.5);

    zen::Sprite* fruit = AddFruitSprite(data, {880.0f, 520.0f});
    if (!fruit)
        return;
    const float angle = float(info.m_RotateAngle);
    auto* spinIn = zen::RotateBy::create(e, -angle);
    auto* spinOut = zen::RotateBy::create(1.5f * e, angle);
    auto* in = zen::Spawn::create({zen::JumpTo::create(e, {c, 60.0f}, 300.0f, 1), spinIn});
    auto* out = zen::Spawn::create({zen::JumpTo::create(1.5f * e, {-100.0f, 60.0f}, c * 0.5f, k + 2), spinOut});
    fruit->runAction(zen::Sequence::create({in, out, SplitOverCall(this)}));
    // Both spins are passed, in flight order, because the fruit reverses its turn at the first
    // landing and the sparks must reverse with it.
    AttachBombSparks(fruit, data, {spinIn, spinOut}, false);
    m_State.m_FlyingFruits.insert(fruit, data);
}

void PlayingGameLayer::SpriteBouceAction(FruitStageInfo, FruitData data)
{
    const int x = GameRand() % 500 + 200;
    const int h = GameRand() % 60 + 380;
    const float d = static_cast<float>((GameRand() % 2) * 0.5 + 1.7333333);
    // Gives a steady 300 degrees per second: 520 degrees for the 1.73 s drop. The bounce
    // multiplies time and angle by the same 40, so the speed does not change at the landing.
    const float a = d * 300;

    zen::Sprite* fruit = AddFruitSprite(data, {float(x), 520.0f});
    if (!fruit)
        return;
    auto* spinDrop = zen::RotateBy::create(d, a);
    auto* spinBounce = zen::RotateBy::create(d * 40, a * 40);
    auto* drop = zen::Spawn::create({zen::MoveBy::create(d, {0.0f, -460.0f}), spinDrop});
    // Forty jumps in d * 160 seconds make 4 * d each, about 6.9 s for the shorter d. The zero
    // offset brings every landing back to the height of 60 where the drop ended.
    auto* bounce = zen::Spawn::create({zen::JumpBy::create(d * 8 * 20, {0.0f, 0.0f}, float(h), 40), spinBounce});
    fruit->runAction(zen::Sequence::create({drop, bounce}));
    AttachBombSparks(fruit, data, {spinDrop, spinBounce}, false);
    m_State.m_FlyingFruits.insert(fruit, data);
}

void PlayingGameLayer::SpriteBigBouceAction(FruitStageInfo, FruitData data)
{
    const int h = GameRand() % 50 + 300;
    const float d = static_cast<float>((GameRand() % 2) * 0.5 + 1.6153846);
    const float a = d * 300;

    zen::Sprite* fruit = AddFruitSprite(data, {400.0f, 420.0f});
    if (!fruit)
        return;
    // Falls from 420 to 120, so this fruit bounces on a higher line than the one in
    // SpriteBouceAction, which lands at 60.
    auto* drop = zen::Spawn::create({zen::MoveBy::create(d, {0.0f, -300.0f}), zen::RotateBy::create(d, a)});
    auto* bounce = zen::Spawn::create(
        {zen::JumpBy::create(d * 8 * 20, {0.0f, 0.0f}, float(h), 40), zen::RotateBy::create(d * 40, a * 40)});
    fruit->runAction(zen::Sequence::create({drop, bounce}));
    m_State.m_FlyingFruits.insert(fruit, data);
}

void PlayingGameLayer::SpriteAllJumpAction(FruitStageInfo info, FruitData data, int index)
{
    info.m_RotateAngle = 1440;
    const float x = static_cast<float>(index * 80 + 180);
    const float h = static_cast<float>(GameRand() % 120 + 340);
    const bool odd = index % 2 != 0;
    // Either branch makes exactly one draw, so the parity of index does not alter the random
    // sequence. For h 360 the base time is 1.1 s when odd and 1.2 s when even, plus 0, 0.5 or 1.0.
    float t = odd ? static_cast<float>((GameRand() % 3) * 0.5 + (h - 30) / 300)
                  : static_cast<float>((GameRand() % 3) * 0.5 + h / 300);
    if (m_State.m_CurLevel < 8)
        t += 0.2f;

    // Neighbours move in opposition: even fruits start at 60 and leap up, odd ones start at height
    // h and come down first.
    if (!odd) {
        zen::Sprite* fruit = AddFruitSprite(data, {x, 60.0f});
        if (!fruit)
            return;
        auto* spin = zen::RotateBy::create(600.0f, float(info.m_RotateAngle) * 40);
        // A hundred jumps in t * 100 seconds, so t is the time of one jump. The spin's 600 s
        // outlasts them all, and the fruit keeps turning throughout.
        fruit->runAction(zen::Spawn::create({zen::JumpTo::create(t * 100, {x, 60.0f}, h - 30, 100), spin}));
        AttachBombSparks(fruit, data, {spin}, false);
        m_State.m_FlyingFruits.insert(fruit, data);
        return;
    }

    zen::Sprite* fruit = AddFruitSprite(data, {x, h});
    if (!fruit)
        return;
    auto* spinDown = zen::RotateBy::create(t, 130.0f);
    auto* spinUp = zen::RotateBy::create(t, 130.0f);
    auto* down = zen::Spawn::create({zen::MoveBy::create(t, {0.0f, 60 - h}), spinDown});
    auto* up = zen::Spawn::create({zen::MoveBy::create(t, {0.0f, h - 60}), spinUp});
    // The two moves cancel out, so every cycle starts again from height h and the endless repeat
    // does not drift.
    fruit->runAction(zen::RepeatForever::create(zen::EaseSineInOut::create(zen::Sequence::create({down, up}))));
    AttachBombSparks(fruit, data, {spinDown, spinUp}, true);
    m_State.m_FlyingFruits.insert(fruit, data);
}
