#include "engine/director/Director.h"

#include "engine/director/Transition.h"
#include "engine/node/Scene.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace zen {

Director& Director::instance()
{
    static Director director;
    return director;
}

void Director::setOpenGLView(GLView* view)
{
    if (view == m_View) {
        return;
    }
    if (view) {
        view->retain();
    }
    if (m_View) {
        m_View->release();
    }
    m_View = view;
}

Size Director::getWinSize() const { return m_View ? m_View->getDesignResolutionSize() : Size{800, 480}; }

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

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        return;
    }
    scene->retain();
    if (m_NextScene) {
        m_NextScene->release();
    }
    m_NextScene = scene;
    if (!m_RunningScene) {
        applyPendingScene(); // the first scene is there at once
    }
}

void Director::applyPendingScene()
{
    if (m_NextScene) {
        setNextScene();
    }
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(m_RunningScene) != nullptr; }

void Director::setNextScene()
{
    // Hook order: the outgoing scene gets exit-transition-start, exit and clean-up; the
    // incoming one enter and enter-transition-finished. A transition scene splits the
    // two halves over its run (see TransitionScene).
    bool runningIsTransition = isInTransition();
    bool nextIsTransition = dynamic_cast<TransitionScene*>(m_NextScene) != nullptr;
    Scene* outgoing = m_RunningScene;
    if (outgoing && !nextIsTransition) {
        if (!runningIsTransition) {
            outgoing->onExitTransitionDidStart();
        }
        outgoing->onExit();
        outgoing->cleanup();
    }
    m_RunningScene = m_NextScene;
    m_NextScene = nullptr;
    if (!runningIsTransition || nextIsTransition) {
        m_RunningScene->onEnter();
        if (!nextIsTransition) {
            m_RunningScene->onEnterTransitionDidFinish();
        }
    }
    if (outgoing) {
        outgoing->release();
    }
    m_Events.setEnabled(!nextIsTransition);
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
    if (m_NextScene) {
        m_NextScene->release();
        m_NextScene = nullptr;
    }
    if (m_RunningScene) {
        Scene* scene = m_RunningScene;
        m_RunningScene = nullptr;
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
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
