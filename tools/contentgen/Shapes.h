// Shapes and paints for the placeholder art.
//
// Every shape is a signed distance function in image pixels (y down, negative inside)
// with a bounding box, so filling, outlining, insetting and clipping all come from the
// same function and edges are antialiased by one pixel. Paints give the colour of a
// point. Depends on nothing but the standard library.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zcg {

struct Vec2 {
    float x = 0, y = 0;
};

// Colour with straight (not premultiplied) alpha, each channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha.
Rgba hex(uint32_t rgb, float alpha = 1.0f);
Rgba mix(Rgba a, Rgba b, float t);
Rgba lighten(Rgba c, float t); // towards white
Rgba darken(Rgba c, float t); // towards black
Rgba withAlpha(Rgba c, float alpha);

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

using Sdf = std::function<float(float x, float y)>;

struct Shape {
    Sdf sdf;
    Box box;
};

// Primitives.
Shape nothing(); // covers no pixel; a start for unions built in a loop
Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape roundRect(float x0, float y0, float x1, float y1, float radius);
Shape rect(float x0, float y0, float x1, float y1);
Shape polygon(std::vector<Vec2> points);
Shape capsule(Vec2 a, Vec2 b, float radius);
Shape polyline(const std::vector<Vec2>& points, float radius); // a thick open path
// Everything on the side of the line through p that the normal n points away from.
Shape halfPlane(Vec2 p, Vec2 n);

// Outlines made from a polar radius function r(angle) around a centre, and from a
// half-width profile hw(v) for v = 0 (top) .. 1 (bottom) of a vertical body.
std::vector<Vec2> polarOutline(float cx, float cy, const std::function<float(float)>& radius, int steps = 96);
std::vector<Vec2> profileOutline(float cx, float top, float height, const std::function<float(float)>& halfWidth,
                                 int steps = 64);
std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner, int points, float rotationDeg);

// Combinations.
Shape unite(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape grow(const Shape& s, float amount); // positive grows, negative insets
Shape shell(const Shape& s, float halfWidth); // a band of the given half width around the edge
Shape rotated(const Shape& s, float cx, float cy, float degrees); // clockwise on screen
Shape translated(const Shape& s, float dx, float dy);

using Paint = std::function<Rgba(float x, float y)>;

Paint solid(Rgba c);
Paint vertical(Rgba top, Rgba bottom, float y0, float y1);
Paint horizontal(Rgba left, Rgba right, float x0, float x1);
Paint radial(float cx, float cy, float radius, Rgba inner, Rgba outer);
// A three-stop radial paint: highlight, body, rim.
Paint radial3(float cx, float cy, float radius, Rgba inner, Rgba middle, Rgba outer, float middleAt);

} // namespace zcg
