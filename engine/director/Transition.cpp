/*
 * Plays a scene change as a scene that holds the outgoing and incoming scenes and draws both
 * itself. The fade's onEnter starts an action sequence on an overlay, which swaps the scenes'
 * visibility halfway and finally reports to the director.
 */
#include "engine/director/Transition.h"

#include "engine/action/Actions.h"
#include "engine/director/Director.h"

#include <climits>

namespace zen {

namespace {
constexpr int kOverlayTag = INT_MAX;
}

bool TransitionScene::init(float duration, Scene* incoming)
{
    if (!incoming || !Scene::init()) {
        return false;
    }
    m_Duration = duration;
    m_In = incoming;
    Scene* running = Director::instance().getRunningScene();
    // With nothing running, an empty scene fills the outgoing place, so m_Out is not null.
    m_Out = running ? running : Scene::create();
    // Fails when the incoming scene is already running, as one scene cannot be both sides.
    return m_In.get() != m_Out.get();
}

void TransitionScene::setOutScene(Scene* scene)
{
    m_Out = scene;
}

void TransitionScene::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity)
{
    (void)nodeToWorld;
    (void)displayedOpacity;
    // Both scenes are drawn below the transition's own children (its overlay).
    m_Out->visit(renderer, AffineTransform::identity(), 255, true);
    m_In->visit(renderer, AffineTransform::identity(), 255, true);
}

void TransitionScene::finish()
{
    m_In->setVisible(true);
    Director::instance().transitionDidFinish(this);
}

void TransitionScene::hideOutShowIn()
{
    m_In->setVisible(true);
    m_Out->setVisible(false);
}

bool TransitionFade::init(float duration, Scene* scene, Color3B color)
{
    m_Color = color;
    return TransitionScene::init(duration, scene);
}

void TransitionFade::onEnter()
{
    TransitionScene::onEnter();
    // Hidden until the overlay is opaque, when hideOutShowIn swaps the two.
    m_In->setVisible(false);
    LayerColor* overlay = LayerColor::create({m_Color.r, m_Color.g, m_Color.b, 0});
    addChild(overlay, kOverlayTag, kOverlayTag);
    // A 1 s fade covers for 0.5 s and uncovers for 0.5 s.
    float half = m_Duration * 0.5f;
    overlay->runAction(Sequence::create({
        FadeIn::create(half),
        CallFunc::create([this] { hideOutShowIn(); }),
        FadeOut::create(half),
        CallFunc::create([this] { finish(); }),
    }));
}

} // namespace zen
