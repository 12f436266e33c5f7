// Small drawing helpers shared by the fruit and interface art: repeatable jitter,
// smooth unions, and the recurring shapes (leaf, flame, heart, star, teardrop).
// Depends on Shapes.
#pragma once

#include "tools/contentgen/Shapes.h"

namespace zcg {

inline constexpr float kPi = 3.14159265358979f;

// A repeatable pseudo-random number in [0, 1) from integers; the art never uses
// the C library's rand(), so output never depends on what else ran.
float hash01(int a, int b, int seed);

Shape smoothUnite(const Shape& a, const Shape& b, float k);
// A leaf (two circle arcs meeting in points) from base to tip.
Shape leaf(Vec2 base, Vec2 tip, float width);
// A flame tongue standing on base, pointing at tip.
Shape flame(Vec2 base, Vec2 tip, float width);
// A teardrop with its round end at c and its point towards angleDeg.
Shape teardrop(Vec2 c, float r, float length, float angleDeg);
Shape heartShape(float cx, float cy, float size);
Shape star(float cx, float cy, float outer, float inner, int points, float rotationDeg = 0);

} // namespace zcg
