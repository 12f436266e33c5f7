// Small building blocks shared by the boards laid over the play layer: pictures and
// labels that may fail to load (a missing one is left out, the board still works),
// the numbers they show, and the play layer a board talks to when it leaves.
#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace zen {
class Label;
class Node;
class Sprite;
} // namespace zen
class PlayingGameLayer;

// A sprite of the image file added to `parent` at `position`; null (and nothing
// added) when the image or the parent is missing.
zen::Sprite* AddBoardImage(zen::Node* parent, const std::string& file, zen::Vec2 position, int zOrder = 0);

// A bitmap-font label added the same way; null when the font is missing.
zen::Label* AddBoardLabel(zen::Node* parent, const std::string& font, const std::string& text, zen::Vec2 position,
                          int zOrder = 0);

// The decimal text of a number, as the boards' labels show it.
std::string BoardNumber(int value);

// The play layer the board was added to, or null when it sits anywhere else (a
// board made on its own in a tool or test then tells nobody).
PlayingGameLayer* PlayLayerUnder(const zen::Node& board);
