// Small helpers for building the HUD: labels and images that may fail to load, and
// the placement rule the layout uses for a text to the right of another element.
#pragma once

#include "engine/base/Geometry.h"

namespace zen {
class Label;
class Node;
class Sprite;
} // namespace zen

// Null when the font or the image is missing.
zen::Label* NewHudLabel(const char* font, const char* text);
zen::Sprite* NewHudImage(const char* file);

// Adds `node` to `parent` at `position` (tag 0); false, doing nothing, when either is
// missing.
bool PlaceHudNode(zen::Node* parent, zen::Node* node, zen::Vec2 position, int zOrder = 0);

// Where `node` sits right of `left`, their edges `gap` apart (both centred):
// left x + left w / 2 + own w / 2 + gap, at left's height.
zen::Vec2 BesideRightOf(const zen::Node* left, const zen::Node* node, float gap);
