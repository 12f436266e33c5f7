#include "engine/node/Menu.h"

#include "engine/director/Director.h"
#include "engine/node/NodeDescription.h"
#include "engine/node/Sprite.h"

#include <algorithm>

namespace zen {

// --- MenuItem --------------------------------------------------------------------------

bool MenuItem::init(Callback callback)
{
    setAnchorPoint({0.5f, 0.5f});
    m_Callback = std::move(callback);
    return true;
}

void MenuItem::activate()
{
    if (m_Enabled && m_Callback) {
        RefPtr<MenuItem> self(this); // the callback may remove the item
        m_Callback(this);
    }
}

void MenuItem::describe(NodeDescription& out) const
{
    Node::describe(out);
    out.setBool("enabled", m_Enabled);
}

Rect MenuItem::getWorldRect() const
{
    AffineTransform t = getNodeToWorldTransform();
    Size size = getContentSize();
    Vec2 a = t.apply({0, 0});
    Vec2 b = t.apply({size.width, size.height});
    Vec2 c = t.apply({0, size.height});
    Vec2 d = t.apply({size.width, 0});
    float minX = std::min({a.x, b.x, c.x, d.x});
    float minY = std::min({a.y, b.y, c.y, d.y});
    float maxX = std::max({a.x, b.x, c.x, d.x});
    float maxY = std::max({a.y, b.y, c.y, d.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- MenuItemSprite ----------------------------------------------------------------------

bool MenuItemSprite::init(Node* normal, Node* pressed, Node* disabled, Callback callback)
{
    if (!normal || !MenuItem::init(std::move(callback))) {
        return false;
    }
    m_Normal = normal;
    m_Pressed = pressed;
    m_Disabled = disabled;
    for (Node* look : {m_Normal, m_Pressed, m_Disabled}) {
        if (look) {
            look->setAnchorPoint({0, 0});
            look->setPosition(0, 0);
            addChild(look);
        }
    }
    setContentSize(normal->getContentSize());
    updateLook();
    return true;
}

void MenuItemSprite::updateLook()
{
    Node* shown = m_Normal;
    if (!isEnabled() && m_Disabled) {
        shown = m_Disabled;
    } else if (isEnabled() && isSelected() && m_Pressed) {
        shown = m_Pressed;
    }
    for (Node* look : {m_Normal, m_Pressed, m_Disabled}) {
        if (look) {
            look->setVisible(look == shown);
        }
    }
}

void MenuItemSprite::describe(NodeDescription& out) const
{
    MenuItem::describe(out);
    for (Node* look : {m_Normal, m_Pressed, m_Disabled}) {
        if (look && look->isVisible()) {
            if (auto* sprite = dynamic_cast<const Sprite*>(look)) {
                out.setText("image", sprite->getImageName());
            }
            return;
        }
    }
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateLook();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateLook();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateLook();
}

// --- MenuItemImage -----------------------------------------------------------------------

bool MenuItemImage::init(const std::string& normalImage, const std::string& selectedImage,
                         const std::string& disabledImage, Callback callback)
{
    auto look = [](const std::string& file) -> Node* { return file.empty() ? nullptr : Sprite::create(file); };
    return MenuItemSprite::init(look(normalImage), look(selectedImage), look(disabledImage), std::move(callback));
}

// --- Menu --------------------------------------------------------------------------------

bool Menu::init(const std::vector<MenuItem*>& items)
{
    Layer::init();
    Size win = Director::instance().getWinSize();
    setPosition(win.width * 0.5f, win.height * 0.5f);
    int z = 0;
    for (MenuItem* item : items) {
        if (item) {
            addChild(item, z++);
        }
    }
    return true;
}

Menu::~Menu()
{
    dropSelection();
}

void Menu::describe(NodeDescription& out) const
{
    Layer::describe(out);
    out.setBool("enabled", m_Enabled);
}

void Menu::onEnter()
{
    Layer::onEnter();
    // Registered on entering, not at creation: a menu removed with clean-up (which
    // drops its listener) and added again must still hear touches.
    auto& events = Director::instance().getEventDispatcher();
    if (events.hasListenersFor(this)) {
        return;
    }
    m_Listener = EventListenerTouchOneByOne::create();
    m_Listener->setSwallowTouches(true);
    m_Listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    m_Listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    m_Listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    m_Listener->onTouchCancelled = [this](Touch*) { onTouchCancelled(); };
    events.addEventListenerWithSceneGraphPriority(m_Listener.get(), this);
}

void Menu::onExit()
{
    // Off the screen the menu no longer hears the touch that pressed an item, so the
    // press ends here: otherwise the item stays held (and retained) for good, and the
    // menu, if it comes back, refuses every touch.
    dropSelection();
    Layer::onExit();
}

// Boards keep buttons at scale 0 until they grow in: a button with no area on the screen
// shows nothing and takes no touch, even one that lands exactly on its point.
bool Menu::Pressable(const Rect& rect, Vec2 point)
{
    return rect.size.width > 0.0f && rect.size.height > 0.0f && rect.containsPoint(point);
}

void Menu::dropSelection()
{
    if (m_SelectedItem) {
        m_SelectedItem->unselected();
        m_SelectedItem.reset();
    }
}

bool Menu::shownOnScreen() const
{
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const
{
    Vec2 point = touch->getLocation();
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        MenuItem* item = (*it)->asMenuItem();
        if (item && item->isVisible() && item->isEnabled() && Pressable(item->getWorldRect(), point)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(const Touch* touch)
{
    if (!m_Enabled || !shownOnScreen() || m_SelectedItem) {
        return false;
    }
    m_SelectedItem = itemForTouch(touch);
    if (!m_SelectedItem) {
        return false;
    }
    m_SelectedItem->selected();
    return true;
}

void Menu::onTouchMoved(const Touch* touch)
{
    MenuItem* current = itemForTouch(touch);
    if (current == m_SelectedItem.get()) {
        return;
    }
    if (m_SelectedItem) {
        m_SelectedItem->unselected();
        m_SelectedItem.reset();
    }
    m_SelectedItem = current;
    if (m_SelectedItem) {
        m_SelectedItem->selected();
    }
}

void Menu::onTouchEnded(const Touch* touch)
{
    RefPtr<MenuItem> item = std::move(m_SelectedItem); // let go of at the end
    if (!item) {
        return;
    }
    item->unselected();
    // Fires only when the touch ends on the item it is on, in a menu still enabled;
    // an item disabled meanwhile does nothing (activate checks it).
    if (m_Enabled && item->getParent() == this && itemForTouch(touch) == item.get()) {
        item->activate();
    }
}

void Menu::onTouchCancelled()
{
    dropSelection();
}

} // namespace zen
