// Small building blocks shared by the HUD, the boards and the menus: pictures and
// labels that may fail to load (a missing one is left out and the layer still works),
// the placement rule for a text right of another element, the numbers they show, and
// the touch blocker of a layer laid over others.
#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace zen {
class Label;
class Node;
class Sprite;
} // namespace zen

// Null when the font or the image is missing.
zen::Label* NewLabel(const char* font, const char* text);
zen::Sprite* NewImage(const char* file);

// Adds `node` to `parent` at `position` (tag 0); false, doing nothing, when either is
// missing.
bool PlaceNode(zen::Node* parent, zen::Node* node, zen::Vec2 position, int zOrder = 0);

// Where `node` sits right of `left`, their edges `gap` apart (both centred):
// left x + left w / 2 + own w / 2 + gap, at left's height.
zen::Vec2 BesideRightOf(const zen::Node* left, const zen::Node* node, float gap);

// A sprite of the image file added to `parent` at `position` (without a tag); null
// (and nothing added) when the image or the parent is missing.
zen::Sprite* AddImage(zen::Node* parent, const std::string& file, zen::Vec2 position, int zOrder = 0);

// A bitmap-font label added the same way; null when the font is missing.
zen::Label* AddLabel(zen::Node* parent, const std::string& font, const std::string& text, zen::Vec2 position,
                     int zOrder = 0);

// The scale at which `label` is at most `width` wide: `scale` when it already fits (or
// is missing), smaller when its text outgrew its place. Never larger than `scale`.
float FittingScale(const zen::Label* label, float width, float scale = 1.0f);
// Sets that scale on `label`; returns it.
float FitToWidth(zen::Label* label, float width, float scale = 1.0f);

// The decimal text of a number, as the labels show it.
std::string NumberString(int value);

// Makes `layer` modal: it claims every touch that reaches it at its place in the
// scene graph. Its own menus, drawn above it, still ask first; nothing below reacts.
void BlockTouchesBelow(zen::Node& layer);
