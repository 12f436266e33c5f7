// Scene transitions. While one runs it is the running scene: it shows the outgoing
// scene, then the incoming one, and the dispatcher drops all input. The director gives
// the two scenes their hooks: the outgoing scene gets exit-transition-start when the
// transition begins and exit and clean-up when it ends; the incoming scene gets enter
// when it begins and enter-transition-finished when it ends. A transition cut short by
// another request leaves both of its scenes at once.
#pragma once

#include "engine/base/Ref.h"
#include "engine/node/Scene.h"

namespace zen {

class TransitionScene : public Scene {
public:
    bool init(float duration, Scene* incoming);
    const char* typeName() const override { return "Transition"; }
    bool isTransition() const final { return true; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;

    Scene* getInScene() const { return m_In.get(); }
    Scene* getOutScene() const { return m_Out.get(); }
    float getDuration() const { return m_Duration; }

protected:
    // Hands over to the incoming scene at the start of the next frame.
    void finish();
    // The director binds the outgoing scene when the transition starts, since the scene
    // on screen then may not be the one that ran when the transition was made.
    friend class Director;
    void setOutScene(Scene* scene);
    void hideOutShowIn();

    float m_Duration = 0.0f;
    // Members go in reverse: the incoming scene is released before the outgoing one.
    RefPtr<Scene> m_Out;
    RefPtr<Scene> m_In;
};

// Fades the outgoing scene to a colour in the first half, the incoming one in from it
// in the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, Color3B color = Color3B::black())
    {
        return zen::create<TransitionFade>(duration, scene, color);
    }
    bool init(float duration, Scene* scene, Color3B color);
    void onEnter() override;

private:
    Color3B m_Color;
};

} // namespace zen
