// Button menus. A menu is a full-window layer holding items; it listens to touches
// (claiming and swallowing the ones that land on an enabled item) and fires an item
// when the touch ends inside the item it started on or moved onto. Disabled items and
// disabled or hidden menus ignore touches; a menu that leaves the screen while an item
// is held lets the item go, and the touch's end fires nothing.
#pragma once

#include "engine/input/EventListener.h"
#include "engine/node/Scene.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace zen {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback) { return zen::create<MenuItem>(std::move(callback)); }
    bool init(Callback callback);
    const char* typeName() const override { return "MenuItem"; }
    MenuItem* asMenuItem() final { return this; }

    virtual void setEnabled(bool enabled) { m_Enabled = enabled; }
    bool isEnabled() const { return m_Enabled; }
    virtual void selected() { m_Selected = true; }
    virtual void unselected() { m_Selected = false; }
    bool isSelected() const { return m_Selected; }
    // Fires the callback when enabled.
    virtual void activate();
    void setCallback(Callback callback) { m_Callback = std::move(callback); }
    // The item's rectangle in world space.
    Rect getWorldRect() const;
    void describe(NodeDescription& out) const override;

private:
    Callback m_Callback;
    bool m_Enabled = true;
    bool m_Selected = false;
};

// An image button: shows the normal, pressed or disabled look (any nodes; a look that
// is missing falls back to the normal one). Its size is the normal look's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* pressed, Node* disabled, Callback callback)
    {
        return zen::create<MenuItemSprite>(normal, pressed, disabled, std::move(callback));
    }
    bool init(Node* normal, Node* pressed, Node* disabled, Callback callback);
    const char* typeName() const override { return "MenuItemSprite"; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

    Node* getNormalImage() const { return m_Normal; }
    Node* getSelectedImage() const { return m_Pressed; }
    Node* getDisabledImage() const { return m_Disabled; }
    // Adds the image of the look shown, when that look is a sprite.
    void describe(NodeDescription& out) const override;

protected:
    void updateLook();

    Node* m_Normal = nullptr;
    Node* m_Pressed = nullptr;
    Node* m_Disabled = nullptr;
};

// The image-button item of the game's menus; its looks are sprites of image files
// (through the texture cache) or any nodes. Null when the normal image is missing; a
// missing pressed or disabled image (or an empty name) leaves that look out, and the
// normal one shows instead.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(Node* normal, Node* pressed, Node* disabled, Callback callback)
    {
        return zen::create<MenuItemImage>(normal, pressed, disabled, std::move(callback));
    }
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage, Callback callback)
    {
        return zen::create<MenuItemImage>(normalImage, selectedImage, std::string(), std::move(callback));
    }
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback)
    {
        return zen::create<MenuItemImage>(normalImage, selectedImage, disabledImage, std::move(callback));
    }
    using MenuItemSprite::init;
    bool init(const std::string& normalImage, const std::string& selectedImage, const std::string& disabledImage,
              Callback callback);
    const char* typeName() const override { return "MenuItemImage"; }
};

class Menu : public Layer {
public:
    static Menu* create(std::initializer_list<MenuItem*> items = {})
    {
        return zen::create<Menu>(std::vector<MenuItem*>(items));
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items) { return zen::create<Menu>(items); }
    bool init(const std::vector<MenuItem*>& items);
    ~Menu() override;
    const char* typeName() const override { return "Menu"; }
    Menu* asMenu() final { return this; }

    void setEnabled(bool enabled) { m_Enabled = enabled; }
    bool isEnabled() const { return m_Enabled; }
    void onEnter() override;
    void describe(NodeDescription& out) const override;
    void onExit() override;

private:
    void dropSelection();
    MenuItem* itemForTouch(const Touch* touch) const;
    static bool Pressable(const Rect& rect, Vec2 point);
    bool shownOnScreen() const;
    bool onTouchBegan(const Touch* touch);
    void onTouchMoved(const Touch* touch);
    void onTouchEnded(const Touch* touch);
    void onTouchCancelled();

    RefPtr<EventListenerTouchOneByOne> m_Listener;
    RefPtr<MenuItem> m_SelectedItem; // held while pressed
    bool m_Enabled = true;
};

} // namespace zen
