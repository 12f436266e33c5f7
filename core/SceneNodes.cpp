// Building blocks of the layers; see SceneNodes.h.
#include "core/SceneNodes.h"

#include "core/NumberText.h"
#include "engine/director/Director.h"
#include "engine/input/EventListener.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"

// Wraps the engine's node creation and placement so that a null parent, node or label yields a
// null, false or default result. AddImage and AddLabel create, place and attach in one call.
// NewImage and NewLabel return a detached node, which can be measured with FitToWidth or
// BesideRightOf before PlaceNode attaches it.
zen::Label* NewLabel(const char* font, const char* text)
{
    return zen::Label::createWithBMFont(font, text);
}

float FittingScale(const zen::Label* label, const float width, const float scale)
{
    if (!label || width <= 0.0f)
        return scale;
    const float wide = label->getContentSize().width * scale;
    // With width 150 and scale 1, content 200 wide gives 0.75; at scale 0.5 it takes 100 and keeps
    // 0.5. Empty content never exceeds a positive width, so the division cannot meet zero.
    return wide > width ? width / label->getContentSize().width : scale;
}

float FitToWidth(zen::Label* label, const float width, const float scale)
{
    const float fitted = FittingScale(label, width, scale);
    if (label && fitted != label->getScale())
        label->setScale(fitted);
    return fitted;
}

zen::Sprite* NewImage(const char* file)
{
    return zen::Sprite::create(file);
}

bool PlaceNode(zen::Node* parent, zen::Node* node, const zen::Vec2 position, const int zOrder)
{
    if (!parent || !node)
        return false;
    node->setPosition(position);
    parent->addChild(node, zOrder, 0);
    return true;
}

zen::Vec2 BesideRightOf(const zen::Node* left, const zen::Node* node, const float gap)
{
    if (!left || !node)
        return {};
    // Left at x 100 and 40 wide, node 60 wide, gap 5: 100 + 20 + 30 + 5 = 155. No node scale
    // enters the sum.
    return {left->getPositionX() + left->getContentSize().width / 2 + node->getContentSize().width / 2 + gap,
            left->getPositionY()};
}

zen::Sprite* AddImage(zen::Node* parent, const std::string& file, const zen::Vec2 position, const int zOrder)
{
    if (!parent)
        return nullptr;
    zen::Sprite* sprite = zen::Sprite::create(file);
    if (!sprite)
        return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, zOrder);
    return sprite;
}

zen::Label* AddLabel(zen::Node* parent, const std::string& font, const std::string& text, const zen::Vec2 position,
                     const int zOrder)
{
    if (!parent)
        return nullptr;
    zen::Label* label = zen::Label::createWithBMFont(font, text);
    if (!label)
        return nullptr;
    label->setPosition(position);
    parent->addChild(label, zOrder);
    return label;
}

std::string NumberString(const int value)
{
    // WriteNumber accepts only an array of exactly this size; the returned string copies the text
    // out.
    char text[kNumberTextSize];
    WriteNumber(text, value);
    return text;
}

void BlockTouchesBelow(zen::Node& layer)
{
    auto* blocker = zen::EventListenerTouchOneByOne::create();
    if (!blocker)
        return;
    blocker->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing withholds only claimed touches, so both
    // settings are needed.
    blocker->onTouchBegan = [](zen::Touch*) { return true; };
    zen::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(blocker, &layer);
}
