// Helpers for building the HUD; see HudNodes.h. Depends on the engine's labels and
// sprites.
#include "hud/HudNodes.h"

#include "engine/node/Label.h"
#include "engine/node/Sprite.h"

// A null label or sprite from the creators can go straight into PlaceHudNode, which refuses it, or
// BesideRightOf, which then gives the origin.
zen::Label* NewHudLabel(const char* font, const char* text)
{
    return zen::Label::createWithBMFont(font, text);
}

zen::Sprite* NewHudImage(const char* file)
{
    return zen::Sprite::create(file);
}

bool PlaceHudNode(zen::Node* parent, zen::Node* node, const zen::Vec2 position, const int zOrder)
{
    if (!parent || !node) {
        return false;
    }
    node->setPosition(position);
    parent->addChild(node, zOrder, 0);
    return true;
}

zen::Vec2 BesideRightOf(const zen::Node* left, const zen::Node* node, const float gap)
{
    if (!left || !node) {
        return {};
    }
    // Left at x 100 and 40 wide, node 20 wide, gap 5: 100 + 20 + 10 + 5 = 135; no node's scale
    // enters the sum.
    return {left->getPositionX() + left->getContentSize().width / 2 + node->getContentSize().width / 2 + gap,
            left->getPositionY()};
}
