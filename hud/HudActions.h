// The HUD's restartable actions.
//
// A counter can be refreshed many times a frame (the knife counter for every fruit a
// knife passes), and each refresh asks for the same pulse. A pile of pulses costs one
// live action per refresh, yet shows only this: the newest pulse writes the scale
// last, and it begins from what the pulse before it wrote in that frame. HudPulse is
// that picture with one action: further refreshes only count, and at the next frame
// each counted pulse begins in turn from what the one before it wrote.
//
// Pop-ups that re-place their label (the cut number, the countdown digit) simply
// replace their running sequence, so an earlier pop-up's rise or shrink cannot leak
// into the new one.
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Ref.h"

namespace zen {
class Node;
class Sequence;
} // namespace zen

inline constexpr int kHudPulseTag = 2221;
inline constexpr int kHudPopTag = 2222;

// Scales to `peak` in `upTime`, then to `rest` in `downTime`; every pulse on one node
// has the same shape.
class HudPulse final : public zen::ActionInterval {
public:
    static HudPulse* create(float peak, float upTime, float rest, float downTime)
    {
        return zen::create<HudPulse>(peak, upTime, rest, downTime);
    }
    bool init(float peak, float upTime, float rest, float downTime);
    ~HudPulse() override; // where the pulse's type is complete

    // One more pulse, beginning at the next frame.
    void restart() { ++m_Restarts; }

    void startWithTarget(zen::Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;

private:
    void replacePulse();

    float m_Peak = 1.0f, m_UpTime = 0.0f, m_Rest = 1.0f, m_DownTime = 0.0f;
    zen::RefPtr<zen::Sequence> m_Pulse; // the newest pulse
    int m_Restarts = 0;
};

// Runs the pulse on the node, or counts one more on the pulse it is running.
void RunHudPulse(zen::Node* node, float peak, float upTime, float rest, float downTime);
// Runs `action` under `tag`, stopping the node's running actions of that tag first.
void RunReplacing(zen::Node* node, zen::FiniteTimeAction* action, int tag);
