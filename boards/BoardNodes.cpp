// Building blocks of the boards; see BoardNodes.h.
#include "boards/BoardNodes.h"

#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "play/PlayingGameLayer.h"

#include <cstdio>

zen::Sprite* AddBoardImage(zen::Node* parent, const std::string& file, zen::Vec2 position, int zOrder)
{
    // The parent is tested before the image is loaded, so a null parent costs no loading.
    if (!parent)
        return nullptr;
    zen::Sprite* sprite = zen::Sprite::create(file);
    if (!sprite)
        return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, zOrder);
    return sprite;
}

zen::Label* AddBoardLabel(zen::Node* parent, const std::string& font, const std::string& text, zen::Vec2 position,
                          int zOrder)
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

std::string BoardNumber(int value)
{
    char text[64];
    // The longest int, -2147483648, takes 11 characters and the terminator, so the buffer never
    // cuts a number short.
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

PlayingGameLayer* PlayLayerUnder(const zen::Node& board)
{
    // Only the direct parent counts: a board nested inside another node of the play layer gets
    // null, as does one with no parent, since dynamic_cast passes null through.
    return dynamic_cast<PlayingGameLayer*>(board.getParent());
}
