// Points, sizes, rectangles, colours and the 2-D affine transform.
// Design space: 800 x 480 points, origin bottom left, y up; angles in degrees, clockwise.
#pragma once

#include <cmath>
#include <cstdint>

namespace zen {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py)
        : x(px)
        , y(py)
    {
    }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares the floats exactly, with no tolerance, so positions reached by different arithmetic
    // may differ in the last bit and compare unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    bool isZero() const { return x == 0.0f && y == 0.0f; }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h)
        : width(w)
        , height(h)
    {
    }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h)
        : origin(x, y)
        , size(w, h)
    {
    }

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    bool containsPoint(Vec2 p) const
    {
        // All four edges count as inside, so a point on the border shared by two adjacent
        // rectangles is in both. A negative width or height contains nothing.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const
    {
        // Tests for a gap on either axis. Touching edges leave none: x ranges 0 to 10 and 10 to 15
        // intersect, given overlapping y ranges.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Maps p to (a*p.x + c*p.y + tx, b*p.x + d*p.y + ty).
struct AffineTransform {
    // The defaults are the identity, which identity() and the fallback in inverted() rely on.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * other): apply other first, then this.
    AffineTransform concat(const AffineTransform& o) const
    {
        // Order matters. Scaling by 2, concatenated with a shift of 5 in x, gives tx = 2 * 5 = 10,
        // so x = 1 maps to 12: shifted to 6, then doubled.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverted() const
    {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0 on one axis, has no inverse.
        // The identity comes back instead, and the caller gets no signal of it.
        if (det == 0.0f) {
            return {};
        }
        float inv = 1.0f / det;
        // The translation is undone through the inverted matrix, not just negated. For scale 2 and
        // tx 10, det is 4 and the result has a = 0.5 and tx = -5, so 12 maps back to 1.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

constexpr float kPi = 3.14159265358979323846f;
// The sign is kept, so a clockwise angle must be negated before it enters the usual
// counter-clockwise rotation formula with y up.
inline float degreesToRadians(float deg)
{
    return deg * kPi / 180.0f;
}

} // namespace zen
