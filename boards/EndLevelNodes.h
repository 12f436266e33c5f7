// Small helpers for building the result board: pictures, labels and buttons that may
// fail to load, and the two motions the board uses everywhere (an element placed at
// scale 0, and an element growing to its size in 0.3 s).
#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <initializer_list>

namespace zen {
class Label;
class Menu;
class MenuItem;
class Node;
class Ref;
class Sprite;
} // namespace zen

// Adds `node` to `parent` at `position`; false, doing nothing, when either is missing.
bool PlaceBoardNode(zen::Node* parent, zen::Node* node, zen::Vec2 position, int zOrder = 0);
// Adds a picture anchored at its left middle, as row captions are.
zen::Sprite* PlaceCaption(zen::Node* parent, const char* image, zen::Vec2 position);
// A label anchored at its right middle, as row values and percentages are; null when
// the font is missing.
zen::Label* NewValueLabel(const char* font, const char* text);

// A two-picture button; null when a picture is missing.
zen::MenuItem* NewBoardItem(const char* normal, const char* pressed, std::function<void(zen::Ref*)> handler);
// One menu at (0, 0) holding the items that exist.
zen::Menu* NewBoardMenu(std::initializer_list<zen::MenuItem*> items);

// Puts the node at `position` at scale 0, waiting to grow in.
void PlaceHidden(zen::Node* node, zen::Vec2 position);
// Scales the node to `scale` in 0.3 s.
void GrowTo(zen::Node* node, float scale = 1.0f);
// Removes the node from its parent with clean-up and clears the pointer.
template <class T>
void RemoveAndClear(T*& node);
void RemoveNode(zen::Node* node);

template <class T>
void RemoveAndClear(T*& node)
{
    RemoveNode(node);
    node = nullptr;
}
