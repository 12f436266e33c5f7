// Helpers for building the result board.
#include "boards/EndLevelNodes.h"

#include "engine/action/Actions.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"

#include <vector>

// Builds result board elements from pictures and fonts that may be missing, so a failed creation
// can be passed straight on. PlaceBoardNode is the gate: it positions and attaches a node only
// when both it and its parent exist, and PlaceCaption turns a refusal into null. Labels, items and
// menus come back unattached, so the caller has to add them.
bool PlaceBoardNode(zen::Node* parent, zen::Node* node, const zen::Vec2 position, const int zOrder)
{
    if (!parent || !node) {
        return false;
    }
    node->setPosition(position);
    parent->addChild(node, zOrder);
    return true;
}

zen::Sprite* PlaceCaption(zen::Node* parent, const char* image, const zen::Vec2 position)
{
    zen::Sprite* caption = zen::Sprite::create(image);
    if (!PlaceBoardNode(parent, caption, position)) {
        return nullptr;
    }
    caption->setAnchorPoint({0.0f, 0.5f});
    return caption;
}

zen::Label* NewValueLabel(const char* font, const char* text)
{
    zen::Label* label = zen::Label::createWithBMFont(font, text);
    if (label) {
        label->setAnchorPoint({1.0f, 0.5f});
    }
    return label;
}

zen::MenuItem* NewBoardItem(const char* normal, const char* pressed, std::function<void(zen::Ref*)> handler)
{
    return zen::MenuItemImage::create(normal, pressed, std::move(handler));
}

zen::Menu* NewBoardMenu(std::initializer_list<zen::MenuItem*> items)
{
    // Missing items are dropped here, so one absent picture costs its own button and not the whole
    // menu.
    std::vector<zen::MenuItem*> present;
    for (zen::MenuItem* item : items) {
        if (item) {
            present.push_back(item);
        }
    }
    zen::Menu* menu = zen::Menu::createWithArray(present);
    if (menu) {
        menu->setPosition(0.0f, 0.0f);
    }
    return menu;
}

void PlaceHidden(zen::Node* node, const zen::Vec2 position)
{
    if (!node) {
        return;
    }
    // The node stays invisible until a later GrowTo scales it up.
    node->setPosition(position);
    node->setScale(0.0f);
}

void GrowTo(zen::Node* node, const float scale)
{
    if (node) {
        node->runAction(zen::ScaleTo::create(0.3f, scale));
    }
}

void RemoveNode(zen::Node* node)
{
    if (node) {
        node->removeFromParentAndCleanup(true);
    }
}
