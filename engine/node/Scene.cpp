/*
 * Sizes scenes and layers to the window at init, switches a layer's keys on and off, and fills a
 * colour layer's rectangle with one quad. The listener pointer doubles as the on/off state. A
 * colour layer's alpha is kept as node opacity.
 */
#include "engine/node/Scene.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace zen {

namespace {
void makeFullWindow(Node& node)
{
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(Director::instance().getWinSize());
}
} // namespace

bool Scene::init()
{
    makeFullWindow(*this);
    return true;
}

bool Layer::init()
{
    makeFullWindow(*this);
    return true;
}

Layer::~Layer() = default;

void Layer::setKeyboardEnabled(bool enabled)
{
    auto& events = Director::instance().getEventDispatcher();
    if (m_KeyListener && m_KeyListener->isRemoved()) {
        // Dropped by a clean-up: forget it, so that keys can be enabled again.
        m_KeyListener.reset();
    }
    // Enabling twice would overwrite the pointer to a listener still registered, and its keys
    // could then no longer be turned off from here.
    if (enabled == static_cast<bool>(m_KeyListener)) {
        return;
    }
    if (!enabled) {
        events.removeEventListener(m_KeyListener.get());
        m_KeyListener.reset();
        return;
    }
    m_KeyListener = EventListenerKeyboard::create();
    m_KeyListener->onKeyPressed = [this](KeyCode key) { onKeyPressed(key); };
    m_KeyListener->onKeyReleased = [this](KeyCode key) { onKeyReleased(key); };
    events.addEventListenerWithSceneGraphPriority(m_KeyListener.get(), this);
}

bool LayerColor::init(const Color4B& color)
{
    Size win = Director::instance().getWinSize();
    return init(color, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height)
{
    // Layer::init sets the window's size, so the given size must come after it.
    Layer::init();
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    // {0, 0, 0, 128} becomes black with opacity 128; draw takes its alpha from displayedOpacity.
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity)
{
    Quad quad;
    quad.transform = nodeToWorld;
    quad.size = getContentSize();
    quad.color = {getColor().r, getColor().g, getColor().b, displayedOpacity};
    renderer.drawQuad(quad);
}

} // namespace zen
