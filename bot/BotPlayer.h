// BotPlayer: a built-in player that plays the game the way a person does.
//
// Once a frame it looks at the running scene and answers with the touches to make now,
// in design points: on the play field it picks a fruit, leads it by its motion and drags
// from the launcher to throw; on a board or a menu it presses the item that carries the
// run on. It reads the scene and never changes it, and its own choices draw from a
// generator of its own, so the game's GameRand() sequence stays the game's alone: the
// touches it makes are ordinary input, and a recorded bot session replays without it.
//
// Depends on the engine's scene graph and director, the play layer and the global state.
#pragma once

#include "bot/BotAim.h"
#include "bot/BotButtons.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class PlayingGameLayer;
namespace zen {
class MenuItem;
class Node;
} // namespace zen

namespace bot {

enum class TouchKind { Down, Move, Up };

struct BotTouch {
    TouchKind kind = TouchKind::Down;
    zen::Vec2 at; // design points
};

struct BotOptions {
    std::uint64_t seed = 1;
    // The mode sign it picks on the mode choice.
    int mode = 2;
};

class BotPlayer {
public:
    explicit BotPlayer(BotOptions options);
    ~BotPlayer();
    BotPlayer(const BotPlayer&) = delete;
    BotPlayer& operator=(const BotPlayer&) = delete;

    // Called once a frame, before the frame is stepped.
    std::vector<BotTouch> decide();

private:
    struct Track {
        zen::Vec2 positions[3]; // newest first
        int seen = 0;
        std::uint64_t lastFrame = 0;
    };

    struct Tracked {
        const zen::Node* fruit = nullptr;
        Track track;
    };

    void followLevel(PlayingGameLayer* play);
    void trackFruits(const PlayingGameLayer& play);
    const Track& trackOf(const zen::Node* fruit) const;
    std::uint64_t sightSignature(const PlayingGameLayer& play) const;
    bool planDue(const PlayingGameLayer& play) const;
    bool isClaimed(const zen::Node* fruit) const;
    bool playFieldOpen(const PlayingGameLayer& play) const;
    std::vector<BotTouch> continueTouch();
    std::vector<BotTouch> planThrow(const PlayingGameLayer& play);
    std::vector<BotTouch> pressButton(zen::Node* scene, const PlayingGameLayer* play);
    void restButtons(const std::vector<Button>& buttons);
    bool isResting(const zen::MenuItem* item) const;
    void noteSightings(const std::vector<Button>& buttons);
    bool hasSettled(const zen::MenuItem* item) const;
    std::uint64_t nextRandom();

    BotOptions m_Options;
    std::uint64_t m_RandomState;
    std::uint64_t m_Frame = 0;

    // The touch being made: a throw is finger down, one move and the lift, a press is
    // down and lift, a frame apart.
    enum class Pending { None, AimMove, ThrowLift, PressLift };
    Pending m_Pending = Pending::None;
    zen::Vec2 m_Finger;
    std::uint64_t m_NextThrowFrame = 0;
    // The bot plans a throw when something it cares about has changed since it last
    // planned (a fruit it can now follow, a fruit gone, a knife thrown, a claim over),
    // and otherwise looks again only when a fruit it saw may have come within reach.
    std::uint64_t m_PlannedSignature = 0;
    std::uint64_t m_NextPlanFrame = 0;

    // The level being played, held so that a new level's layer is never taken for it,
    // and the fruits seen on it.
    zen::RefPtr<PlayingGameLayer> m_Play;
    // In the order the level threw them, as its fruit list keeps them; two lists swapped
    // every frame, so tracking allocates nothing once they have grown.
    std::vector<Tracked> m_Fruits;
    std::vector<Tracked> m_FruitsBefore;
    // Fruits a knife is on its way to, until the frame it should have arrived by.
    std::map<const zen::Node*, std::uint64_t> m_Claimed;

    // The button pressed last; should it still stand there at the next press, it led
    // nowhere (a video that is not ready, say) and rests a while. Held, so that no other
    // button can be taken for it.
    zen::RefPtr<zen::MenuItem> m_LastPressed;
    std::vector<std::pair<zen::RefPtr<zen::MenuItem>, std::uint64_t>> m_Resting;
    std::uint64_t m_NextPressFrame = 0;
    // The buttons on the screen at the last look, with the frame each first showed.
    std::vector<std::pair<zen::RefPtr<zen::MenuItem>, std::uint64_t>> m_Sightings;
};

} // namespace bot
