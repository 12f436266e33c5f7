#include "bot/BotPlayer.h"

#include "bot/BotButtons.h"
#include "core/GameKinds.h"
#include "engine/director/Director.h"
#include "engine/node/Menu.h"
#include "engine/node/Scene.h"
#include "play/FlyingKnife.h"
#include "play/LeaderSprite.h"
#include "play/PlayRules.h"
#include "play/PlayTags.h"
#include "play/PlayingGameLayer.h"

#include <algorithm>
#include <optional>

namespace bot {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// A knife at full pull moves 20 points a flight tick, a tick every 0.01 s.
constexpr float kKnifeSpeed = 2000.0f;
// Where a thrown knife appears, from the launcher's centre: the front end of the drawn
// knife at full pull.
constexpr float kFrontReach = 60.0f;
// Far enough from the launcher for full pull at either cap.
constexpr float kFullPull = 70.0f;
// Finger down, a move and the lift, a frame apart: the knife leaves two frames after
// the decision.
constexpr float kWindUpSeconds = 2 * kFrameSeconds;
// A fruit is reached within play's reach (FruitReach); the bot aims for a safer margin
// around what it must avoid.
constexpr float kAvoidMargin = 30.0f;
// Frames between throws, and a random extra, so that throws do not come like clockwork.
constexpr std::uint64_t kThrowGapFrames = 8;
constexpr std::uint64_t kThrowGapJitter = 8;
// Frames a plan that found nothing to throw at holds while nothing changes: a fruit
// that moves into reach meanwhile waits at most this long.
constexpr std::uint64_t kReplanFrames = 3;
// Frames between two looks for buttons.
constexpr std::uint64_t kLookEveryFrames = 6;
// Frames every button on the screen must have stood still before one is pressed.
constexpr std::uint64_t kSettleFrames = 45;
// Frames a fruit stays left to the knife thrown at it beyond the knife's flight.
constexpr std::uint64_t kClaimSlackFrames = 6;
// Frames between button presses, and how long a button that led nowhere rests.
constexpr std::uint64_t kPressGapFrames = 40;
constexpr std::uint64_t kButtonRestFrames = 600;
// Fruits enter from below and the sides: they are worth a knife once inside this.
const Field kAimField{40.0f, 20.0f, 780.0f, 470.0f};
// Knives leave by the sides and the bottom; above the screen the bot stops caring.
const Field kKnifeField{KnifeField::kLeaveLeftX, KnifeField::kLeaveBelowY, KnifeField::kLeaveRightX, 520.0f};

bool Ordinary(int kind)
{
    return kind < kKindOrdinaryBelow;
}

struct Target {
    const zen::Node* fruit = nullptr;
    zen::Vec2 aim;
    float score = 0.0f;
};

// How much a fruit is worth a knife: 0 for none. `spare` when every knife counts.
int KindScore(const PlayingGameLayer& play, int kind, bool fireKnife, bool spare)
{
    const bool deflectBombs =
        play.state().m_GameMode == GameMode::Levels && play.state().m_TargetType == TargetType::DeflectBombs;
    switch (kind) {
    case kKindBomb: return deflectBombs && fireKnife ? 100 : 0;
    case kKindGiant: return 90;
    case kKindFire: return deflectBombs && !fireKnife ? 95 : 60;
    case kKindNet: return 70; // its freeze holds the field still
    default: break;
    }
    if (!Ordinary(kind))
        return 0; // smoke: it hides the field
    if (play.state().m_GameMode != GameMode::Levels)
        return 50;
    switch (play.state().m_TargetType) {
    case TargetType::ClearScreen: return 80; // clear the screen: every fruit counts
    case TargetType::CutFruit: return kind == play.state().m_NeedCutType ? 80 : (spare ? 0 : 20);
    default: return spare ? 0 : 10;
    }
}

// Frames until a fruit outside the aim field is predicted inside it, at most a replan's
// wait.
std::uint64_t FramesToEnter(const Mover& fruit)
{
    for (std::uint64_t frames = 1; frames < kReplanFrames; ++frames)
        if (kAimField.contains(fruit.at(float(frames) * kFrameSeconds)))
            return frames;
    return kReplanFrames;
}

} // namespace

BotPlayer::BotPlayer(BotOptions options)
    : m_Options(options)
    , m_RandomState(options.seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull)
{
}

BotPlayer::~BotPlayer() = default;

// splitmix64: small, fast and the same on every platform, unlike the standard
// distributions.
std::uint64_t BotPlayer::nextRandom()
{
    std::uint64_t z = (m_RandomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::vector<BotTouch> BotPlayer::decide()
{
    ++m_Frame;
    zen::Director& director = zen::Director::instance();
    zen::Scene* scene = director.getRunningScene();
    // The level followed is held, so a node at its address is that level: no cast.
    zen::Node* child = scene ? scene->getChildByTag(kTagPlayLayer) : nullptr;
    auto* play = child && child == m_Play.get() ? m_Play.get() : dynamic_cast<PlayingGameLayer*>(child);
    followLevel(play);
    if (m_Pending != Pending::None)
        return continueTouch();
    if (!scene || director.isInTransition())
        return {};
    if (play) {
        trackFruits(*play);
        if (playFieldOpen(*play))
            return planThrow(*play);
    }
    return pressButton(scene, play);
}

// --- Looking ------------------------------------------------------------------------------

void BotPlayer::followLevel(PlayingGameLayer* play)
{
    if (play == m_Play.get())
        return;
    m_Play = play;
    m_Fruits.clear();
    m_Claimed.clear();
}

bool BotPlayer::isClaimed(const zen::Node* fruit) const
{
    auto claim = m_Claimed.find(fruit);
    return claim != m_Claimed.end() && m_Frame < claim->second;
}

void BotPlayer::trackFruits(const PlayingGameLayer& play)
{
    std::erase_if(m_Claimed, [this](const auto& claim) { return claim.second <= m_Frame; });
    std::swap(m_Fruits, m_FruitsBefore);
    m_Fruits.clear();
    // Both lists keep the level's order, so the last frame's track of a fruit is found
    // from where the previous one was.
    auto before = m_FruitsBefore.begin();
    for (const FlyingFruitMap::Entry& entry : play.state().m_FlyingFruits) {
        Track track;
        auto old =
            std::find_if(before, m_FruitsBefore.end(), [&entry](const Tracked& t) { return t.fruit == entry.sprite; });
        if (old != m_FruitsBefore.end()) {
            track = old->track;
            before = old + 1;
        }
        track.positions[2] = track.positions[1];
        track.positions[1] = track.positions[0];
        track.positions[0] = entry.sprite->getPosition();
        track.seen = std::min(track.seen + 1, 3);
        m_Fruits.push_back({entry.sprite, track});
    }
}

const BotPlayer::Track& BotPlayer::trackOf(const zen::Node* fruit) const
{
    static const Track kUnseen;
    auto found = std::find_if(m_Fruits.begin(), m_Fruits.end(), [fruit](const Tracked& t) { return t.fruit == fruit; });
    return found == m_Fruits.end() ? kUnseen : found->track;
}

// What a plan depends on besides the fruits' motion, folded into one number.
std::uint64_t BotPlayer::sightSignature(const PlayingGameLayer& play) const
{
    std::uint64_t signature = 0xcbf29ce484222325ull;
    const auto fold = [&signature](std::uint64_t value) { signature = (signature ^ value) * 0x100000001b3ull; };
    for (const Tracked& tracked : m_Fruits)
        if (tracked.track.seen == 3)
            fold(reinterpret_cast<std::uintptr_t>(tracked.fruit));
    for (const auto& [fruit, until] : m_Claimed)
        fold(reinterpret_cast<std::uintptr_t>(fruit) ^ until);
    fold(std::uint64_t(play.state().m_KnifeNum));
    fold(std::uint64_t(play.GetLeaderKnife()->GetKnifeIsOnFire()));
    return signature;
}

bool BotPlayer::planDue(const PlayingGameLayer& play) const
{
    return m_Frame >= m_NextPlanFrame || sightSignature(play) != m_PlannedSignature;
}

bool BotPlayer::playFieldOpen(const PlayingGameLayer& play) const
{
    return !play.state().HasLevelEnded() && play.IsTouchEnabled() && play.state().m_KnifeNum > 0 && play.GetLeaderKnife() &&
        !play.getChildByTag(kTagBoard) && !play.getChildByTag(kTagFrontBoard);
}

// --- Throwing ----------------------------------------------------------------------------

std::vector<BotTouch> BotPlayer::continueTouch()
{
    const Pending pending = m_Pending;
    m_Pending = pending == Pending::AimMove ? Pending::ThrowLift : Pending::None;
    switch (pending) {
    case Pending::AimMove: return {{TouchKind::Move, m_Finger}};
    default: return {{TouchKind::Up, m_Finger}};
    }
}

std::vector<BotTouch> BotPlayer::planThrow(const PlayingGameLayer& play)
{
    if (m_Frame < m_NextThrowFrame || !planDue(play))
        return {};
    m_PlannedSignature = sightSignature(play);
    m_NextPlanFrame = m_Frame + kReplanFrames;
    const zen::Vec2 launcher = play.GetLeaderKnife()->getPosition();
    const KnifeFlight knife{launcher, kFrontReach, kKnifeSpeed, kWindUpSeconds};
    const bool fireKnife = play.GetLeaderKnife()->GetKnifeIsOnFire() == 1;
    // A knife budget is spent on what the level counts; a clock lets every fruit be tried.
    const bool spare = play.state().m_GameMode == GameMode::Levels && play.state().m_LimitType == LimitType::Knives;

    std::vector<Mover> avoid;
    std::optional<Target> best;
    for (const FlyingFruitMap::Entry& entry : play.state().m_FlyingFruits) {
        const Track& track = trackOf(entry.sprite);
        if (track.seen < 3)
            continue; // not enough frames yet to tell where it goes
        Mover fruit;
        fruit.position = track.positions[0];
        fruit.velocity = (track.positions[0] - track.positions[1]) * (1.0f / kFrameSeconds);
        fruit.acceleration = (track.positions[0] - track.positions[1] * 2.0f + track.positions[2]) *
            (1.0f / (kFrameSeconds * kFrameSeconds));
        fruit.reach = FruitReach(entry.data.Size);

        const int worth = KindScore(play, entry.data.Num, fireKnife, spare);
        if (worth <= 0) {
            Mover danger = fruit;
            danger.reach = float(entry.data.Size) + kAvoidMargin;
            if (entry.data.Num == kKindBomb)
                avoid.push_back(danger);
            continue;
        }
        if (!kAimField.contains(fruit.position)) {
            m_NextPlanFrame = std::min(m_NextPlanFrame, m_Frame + FramesToEnter(fruit));
            continue;
        }
        if (isClaimed(entry.sprite))
            continue;
        const std::optional<zen::Vec2> aim = Intercept(knife, fruit, kAimField);
        // Among fruits worth the same, the nearest: a short flight leaves the least to
        // the prediction.
        const float score = aim ? float(worth) * 1000.0f - aim->distance(launcher) : 0.0f;
        if (aim && (!best || score > best->score))
            best = Target{entry.sprite, *aim, score};
    }
    if (!best)
        return {};
    for (const Mover& danger : avoid)
        if (!fireKnife && ThrowMeets(knife, best->aim, danger, kKnifeField))
            return {};

    // The knife is on its way: the fruit is left to it until it has had time to arrive.
    const float flight = kWindUpSeconds + best->aim.distance(launcher) / kKnifeSpeed;
    m_Claimed[best->fruit] = m_Frame + std::uint64_t(flight / kFrameSeconds) + kClaimSlackFrames;
    m_Finger = FingerFor(launcher, best->aim, kFullPull);
    m_Pending = Pending::AimMove;
    m_NextThrowFrame = m_Frame + kThrowGapFrames + nextRandom() % kThrowGapJitter;
    return {{TouchKind::Down, launcher}};
}

// --- Boards and menus --------------------------------------------------------------------

std::vector<BotTouch> BotPlayer::pressButton(zen::Node* scene, const PlayingGameLayer* play)
{
    // A person takes in a board every few frames, not every frame; so does the bot,
    // which keeps its walk of the scene off most frames.
    if (m_Frame < m_NextPressFrame || m_Frame % kLookEveryFrames != 0)
        return {};
    const std::vector<Button> buttons = FindButtons(*scene, play ? play->getChildByTag(kTagPauseMenu) : nullptr);
    restButtons(buttons);
    noteSightings(buttons);
    const Button* best = nullptr;
    int bestRank = 0;
    for (const Button& button : buttons) {
        const int rank = ButtonRank(button.image, m_Options.mode);
        if (rank > bestRank && !isResting(button.item.get()) && hasSettled(button.item.get())) {
            best = &button;
            bestRank = rank;
        }
    }
    if (!best)
        return {};
    m_LastPressed = best->item;
    m_NextPressFrame = m_Frame + kPressGapFrames;
    m_Finger = best->centre;
    m_Pending = Pending::PressLift;
    return {{TouchKind::Down, best->centre}};
}

void BotPlayer::restButtons(const std::vector<Button>& buttons)
{
    std::erase_if(m_Resting, [this](const auto& rest) { return rest.second <= m_Frame; });
    if (!m_LastPressed)
        return;
    for (const Button& button : buttons)
        if (button.item.get() == m_LastPressed.get())
            m_Resting.emplace_back(m_LastPressed, m_Frame + kButtonRestFrames);
    m_LastPressed.reset();
}

// Boards bring their buttons in one after another; a person waits for the board to
// settle and then picks, instead of taking the first button that shows.
void BotPlayer::noteSightings(const std::vector<Button>& buttons)
{
    std::vector<std::pair<zen::RefPtr<zen::MenuItem>, std::uint64_t>> seen;
    for (const Button& button : buttons) {
        auto before = std::find_if(m_Sightings.begin(), m_Sightings.end(),
                                   [&button](const auto& s) { return s.first.get() == button.item.get(); });
        seen.emplace_back(button.item, before == m_Sightings.end() ? m_Frame : before->second);
    }
    m_Sightings = std::move(seen);
}

bool BotPlayer::hasSettled(const zen::MenuItem* item) const
{
    std::uint64_t latest = 0;
    std::uint64_t mine = m_Frame;
    for (const auto& [seen, since] : m_Sightings) {
        latest = std::max(latest, since);
        if (seen.get() == item)
            mine = since;
    }
    return m_Frame >= mine + kSettleFrames && m_Frame >= latest + kSettleFrames;
}

bool BotPlayer::isResting(const zen::MenuItem* item) const
{
    return std::any_of(m_Resting.begin(), m_Resting.end(),
                       [item](const auto& rest) { return rest.first.get() == item; });
}

} // namespace bot
