// The bot's aim: where to throw so that a knife meets a moving fruit, and whether a
// throw would meet something it must not touch. Pure geometry on predicted paths, so
// tables of cases can test it without a scene.
//
// A path is predicted from the last frames a fruit was seen at: position, velocity and
// acceleration (the tosses fall under a steady pull, the bounces and drifts do not).
// Everything is in design points and seconds.
#pragma once

#include "engine/base/Geometry.h"

#include <optional>

namespace bot {

struct Mover {
    zen::Vec2 position;
    zen::Vec2 velocity; // points per second
    zen::Vec2 acceleration; // points per second squared
    float reach = 0.0f; // a knife closer than this to its centre meets it

    zen::Vec2 at(float seconds) const
    {
        return position + velocity * seconds + acceleration * (0.5f * seconds * seconds);
    }
};

// How a thrown knife travels: it appears at the launcher's front end and flies straight.
struct KnifeFlight {
    zen::Vec2 launcher;
    float frontReach = 0.0f; // from the launcher's centre to where the knife appears
    float speed = 0.0f; // points per second
    float windUp = 0.0f; // seconds from the decision to the knife leaving

    zen::Vec2 start(zen::Vec2 direction) const { return launcher + direction * frontReach; }
};

// The playfield a knife can meet a fruit in; knives leave it at these bounds.
struct Field {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 800.0f;
    float top = 480.0f;
    bool contains(zen::Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};

// The point to aim at so that the knife meets the fruit, when the meeting falls inside
// the field and to the right of the launcher (the only way a knife can be thrown).
std::optional<zen::Vec2> Intercept(const KnifeFlight& knife, const Mover& fruit, const Field& field);

// Whether a knife thrown at `aim` passes within reach of `other` before it leaves the
// field (a bomb in the way, say).
bool ThrowMeets(const KnifeFlight& knife, zen::Vec2 aim, const Mover& other, const Field& field);

// Where the finger goes to throw at `aim` at full pull: `pull` points from the launcher
// along the throw.
zen::Vec2 FingerFor(zen::Vec2 launcher, zen::Vec2 aim, float pull);

} // namespace bot
