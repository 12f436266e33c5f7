// The director: owns the running scene, the clock, the timers, the actions and input.
//
// Time is stepped in fixed frames (setAnimationInterval; the game uses 1/60 s). Each
// frame: apply a pending scene change, step the actions, fire the timers, drain the
// autorelease pool. Headless, nothing moves until a caller steps; the desktop runs
// whole frames from a wall-clock accumulator and draws once per loop.
//
// Scene changes: menus and boards ask for the next scene from timers, action ends and
// hooks, often while a fade is still on screen. However the requests fall, the last one
// wins; every scene that was entered is exited and cleaned up exactly once, and the
// scene that ends up running gets enter and enter-transition-finished exactly once.
#pragma once

#include "engine/action/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/input/EventDispatcher.h"

#include <cstdint>

namespace zen {

class Renderer;
class Scene;
class TransitionScene;

class Director {
public:
    static Director& instance();

    // --- View ------------------------------------------------------------------
    GLView* getOpenGLView() const { return m_View.get(); }
    void setOpenGLView(GLView* view);
    // The design size once a view has one, else 800 x 480.
    Size getWinSize() const;
    // View pixels to design points.
    Vec2 convertToGL(Vec2 viewPoint) const;

    // --- Time ------------------------------------------------------------------
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return m_Interval; }
    // Runs one fixed frame (nothing while the frame loop is stopped).
    void stepFrame();
    void stepFrames(int frames);
    // Runs the whole frames that fit in the given time (at least one when seconds > 0
    // and the time covers less than a frame, rounding to the nearest frame).
    void stepSeconds(double seconds);
    double getTotalTime() const { return m_TotalTime; }
    std::uint64_t getTotalFrames() const { return m_Frames; }
    // Going to the background stops the frame loop; coming back starts it again.
    void stopAnimation() { m_Stopped = true; }
    void startAnimation() { m_Stopped = false; }
    bool isAnimationStopped() const { return m_Stopped; }

    // --- Scenes ----------------------------------------------------------------
    void runWithScene(Scene* scene);
    // The change happens at the start of the next frame, or at once when nothing runs
    // yet. A later request replaces an earlier one that has not been applied; a request
    // made from a scene hook while a change is being applied is taken right after it.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_RunningScene.get(); }
    // Applies a pending change now (the front end does this before drawing).
    void applyPendingScene();
    bool hasPendingScene() const { return static_cast<bool>(m_NextScene); }
    bool isInTransition() const;
    // A transition on screen has played to its end: its incoming scene takes over at
    // the start of the next frame, unless another scene has been asked for meanwhile.
    void transitionDidFinish(TransitionScene* transition);

    // --- Drawing ---------------------------------------------------------------
    void drawScene(Renderer& renderer);

    Scheduler& getScheduler() { return m_Scheduler; }
    ActionManager& getActionManager() { return m_Actions; }
    EventDispatcher& getEventDispatcher() { return m_Events; }

    // Ends the running scene, drops every timer, action and listener, and empties the
    // pool: a fresh engine for the next test or the end of the process.
    void reset();

private:
    Director() = default;
    void changeTo(Scene* next);
    void startTransition(TransitionScene* transition);
    void completeTransition(TransitionScene* transition);
    void enterPlainScene(Scene* scene);
    void leaveRunningScene();

    TransitionScene* m_FinishedTransition = nullptr; // the running scene, when its fade has played
    bool m_Applying = false;
    float m_Interval = 1.0f / 60.0f;
    double m_TotalTime = 0.0;
    std::uint64_t m_Frames = 0;
    bool m_Stopped = false;
    Scheduler m_Scheduler;
    ActionManager m_Actions;
    EventDispatcher m_Events;
    // Declared after the parts above so that, should the process end without a reset,
    // the scenes go while the actions, timers and listeners they unhook from remain.
    RefPtr<GLView> m_View;
    RefPtr<Scene> m_RunningScene;
    RefPtr<Scene> m_NextScene;
};

} // namespace zen
