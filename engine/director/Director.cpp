#include "engine/director/Director.h"

#include "engine/director/Transition.h"
#include "engine/node/Scene.h"
#include "engine/render/Renderer.h"

#include <cmath>
#include <utility>

namespace zen {

Director& Director::instance()
{
    static Director director;
    return director;
}

void Director::setOpenGLView(GLView* view)
{
    if (view == m_View.get()) {
        return;
    }
    m_View = view;
}

Size Director::getWinSize() const
{
    return m_View ? m_View->getDesignResolutionSize() : Size{800, 480};
}

Vec2 Director::convertToGL(Vec2 viewPoint) const
{
    if (!m_View) {
        return {viewPoint.x, getWinSize().height - viewPoint.y};
    }
    return m_View->viewToDesign(viewPoint);
}

void Director::setAnimationInterval(float seconds)
{
    if (seconds > 0.0f) {
        m_Interval = seconds;
    }
}

void Director::stepFrame()
{
    if (m_Stopped) {
        return;
    }
    applyPendingScene();
    m_Scheduler.beginFrame(); // timers scheduled by actions from here wait for the next frame
    m_Actions.update(m_Interval);
    m_Scheduler.update(m_Interval);
    m_TotalTime += m_Interval;
    ++m_Frames;
    AutoreleasePool::instance().drain();
}

void Director::stepFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        stepFrame();
    }
}

void Director::stepSeconds(double seconds)
{
    if (seconds <= 0.0) {
        return;
    }
    auto frames = static_cast<long long>(std::llround(seconds / m_Interval));
    stepFrames(static_cast<int>(frames < 1 ? 1 : frames));
}

void Director::runWithScene(Scene* scene)
{
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        return;
    }
    m_NextScene = scene;
    if (!m_RunningScene) {
        applyPendingScene(); // the first scene is there at once
    }
}

void Director::applyPendingScene()
{
    if (m_Applying) {
        return; // asked from a hook of the change under way: the loop below takes it
    }
    m_Applying = true;
    for (;;) {
        if (RefPtr<Scene> next = std::move(m_NextScene)) {
            changeTo(next.get()); // kept until the change is over, whatever its hooks ask
        } else if (TransitionScene* finished = std::exchange(m_FinishedTransition, nullptr)) {
            completeTransition(finished);
        } else {
            break;
        }
    }
    m_Applying = false;
    m_Events.setEnabled(!isInTransition());
}

bool Director::isInTransition() const
{
    return m_RunningScene && m_RunningScene->isTransition();
}

void Director::transitionDidFinish(TransitionScene* transition)
{
    if (transition && transition == m_RunningScene.get()) {
        m_FinishedTransition = transition;
    }
}

// After every hook below, a request it made (m_NextScene) stops the change where it
// stands: the scene that was about to be entered is not, and the loop in
// applyPendingScene() takes the newer request from a state where each scene that was
// entered is still running, so that leaving it later exits it exactly once.

void Director::changeTo(Scene* next)
{
    auto* transition = dynamic_cast<TransitionScene*>(next);
    auto* runningTransition = dynamic_cast<TransitionScene*>(m_RunningScene.get());
    if (!transition && runningTransition && next == runningTransition->getInScene()) {
        completeTransition(runningTransition); // the scene a fade heads for: end the fade now
        return;
    }
    if (transition && m_RunningScene && !runningTransition) {
        startTransition(transition); // the scene on screen stays on as the one fading out
        return;
    }
    leaveRunningScene();
    if (m_NextScene) {
        return; // the scenes that left asked for another: this one is never entered
    }
    if (transition) {
        startTransition(transition);
    } else {
        enterPlainScene(next);
    }
}

void Director::startTransition(TransitionScene* transition)
{
    // A fade that replaces another fade starts from an empty scene: both scenes of the
    // fade it replaces have already left.
    transition->setOutScene(m_RunningScene ? m_RunningScene.get() : Scene::create());
    m_RunningScene = transition; // the transition holds the outgoing scene now
    Scene* outgoing = transition->getOutScene();
    if (outgoing->isRunning()) {
        outgoing->onExitTransitionDidStart();
        if (m_NextScene) {
            return;
        }
    }
    transition->getInScene()->onEnter();
    if (m_NextScene) {
        return;
    }
    transition->onEnter();
}

void Director::completeTransition(TransitionScene* transition)
{
    if (transition != m_RunningScene.get()) {
        return;
    }
    m_FinishedTransition = nullptr;
    Scene* outgoing = transition->getOutScene();
    Scene* incoming = transition->getInScene();
    // The director's reference to the transition lasts until the fade is cleaned up.
    RefPtr<Scene> held = std::exchange(m_RunningScene, RefPtr<Scene>(incoming));
    incoming->setVisible(true);
    bool outgoingRan = outgoing->isRunning();
    if (outgoingRan) {
        outgoing->onExit();
    }
    if (!incoming->isRunning() && !m_NextScene) {
        incoming->onEnter(); // the fade was cut short before the incoming scene entered
    }
    if (incoming->isRunning() && !m_NextScene) {
        incoming->onEnterTransitionDidFinish();
    }
    if (outgoingRan) {
        outgoing->cleanup();
    }
    if (transition->isRunning()) {
        transition->onExit();
    }
    transition->cleanup();
}

void Director::enterPlainScene(Scene* scene)
{
    m_RunningScene = scene;
    scene->onEnter();
    if (m_NextScene) {
        return;
    }
    scene->onEnterTransitionDidFinish();
}

namespace {
// The outgoing scene of a fade has had exit-transition-start when the fade began.
void leaveScene(Scene* scene, bool exitStarted)
{
    if (!scene->isRunning()) {
        return; // never entered: nothing to exit or clean up
    }
    if (!exitStarted) {
        scene->onExitTransitionDidStart();
    }
    scene->onExit();
    scene->cleanup();
}
} // namespace

void Director::leaveRunningScene()
{
    RefPtr<Scene> held = std::move(m_RunningScene);
    Scene* running = held.get();
    if (!running) {
        return;
    }
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
        if (m_FinishedTransition == transition) {
            m_FinishedTransition = nullptr;
        }
        leaveScene(transition->getOutScene(), true);
        leaveScene(transition->getInScene(), false);
        // A scene may be asked for again later; a cut-short fade leaves none hidden.
        transition->getOutScene()->setVisible(true);
        transition->getInScene()->setVisible(true);
        if (transition->isRunning()) {
            transition->onExit();
        }
        transition->cleanup();
    } else {
        leaveScene(running, false);
    }
}

void Director::drawScene(Renderer& renderer)
{
    renderer.beginFrame();
    if (m_RunningScene) {
        m_RunningScene->visit(renderer, AffineTransform::identity(), 255, true);
    }
    renderer.endFrame();
}

void Director::reset()
{
    m_Applying = true; // scenes asked for by the leaving scene's hooks are dropped below
    leaveRunningScene();
    m_Applying = false;
    m_FinishedTransition = nullptr;
    m_NextScene.reset();
    m_Events.clear();
    m_Events.setEnabled(true);
    m_Scheduler.clear();
    m_Actions.clear();
    AutoreleasePool::instance().drain();
    setOpenGLView(nullptr);
    m_Interval = 1.0f / 60.0f;
    m_TotalTime = 0.0;
    m_Frames = 0;
    m_Stopped = false;
}

} // namespace zen
