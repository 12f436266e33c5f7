// Scenes and layers: full-window nodes whose position is their lower left corner.
// A colour layer also fills its rectangle with one colour.
#pragma once

#include "engine/input/EventListener.h"
#include "engine/node/Node.h"

namespace zen {

class Scene : public Node {
public:
    static Scene* create() { return zen::create<Scene>(); }
    bool init();
    const char* typeName() const override { return "Scene"; }
    // True for a scene that plays the change from one scene to another. Asked every
    // frame, so answered without a cast.
    virtual bool isTransition() const { return false; }
};

class Layer : public Node {
public:
    static Layer* create() { return zen::create<Layer>(); }
    bool init();
    ~Layer() override;
    const char* typeName() const override { return "Layer"; }

    // Routes key events of the running scene to onKeyPressed/onKeyReleased. Removing
    // the layer with clean-up turns its keys off; it may turn them on again.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return m_KeyListener && !m_KeyListener->isRemoved(); }
    virtual void onKeyPressed(KeyCode key) { (void)key; }
    virtual void onKeyReleased(KeyCode key) { (void)key; }

private:
    RefPtr<EventListenerKeyboard> m_KeyListener;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color) { return zen::create<LayerColor>(color); }
    static LayerColor* create(const Color4B& color, float width, float height)
    {
        return zen::create<LayerColor>(color, width, height);
    }
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    // The opacity is the colour's alpha: a dimming layer dims what lies under it, not
    // the board standing on it.
    std::uint8_t opacityForChildren() const override { return 255; }
};

} // namespace zen
