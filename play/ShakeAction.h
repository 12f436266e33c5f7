// ShakeAction: jiggles a node around the place where it stood when the action
// started, with an amplitude that grows from nothing to full over the duration, and
// puts it back exactly there when the action ends or is stopped.
//
// Draws two GameRand() values per step (x first), so a shake changes the random sequence
// the rest of the game sees; the bomb explosion, the giant fruit and the HUD warning
// use it.
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

class ShakeAction : public zen::ActionInterval {
public:
    // Same strength on both axes; null when the base refuses the duration.
    static ShakeAction* create(float duration, float strength);
    bool init(float duration, float strength);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(zen::Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    zen::Vec2 m_StartPosition;
    float m_StrengthX = 0.0f;
    float m_StrengthY = 0.0f;
};
