// A picture being drawn: premultiplied float RGBA pixels, filled with shapes and
// paints, composited with other pictures, and written out as an 8-bit RGBA PNG.
// Depends on Shapes and stb_image_write.
#pragma once

#include "tools/contentgen/Shapes.h"

#include <string>
#include <vector>

namespace zcg {

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return m_Width; }
    int height() const { return m_Height; }

    void fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void fill(const Shape& shape, Rgba colour) { fill(shape, solid(colour)); }
    // An outline of the given width centred on the shape's edge.
    void stroke(const Shape& shape, float width, Rgba colour) { fill(shell(shape, width * 0.5f), solid(colour)); }
    // Paint over the whole picture where coverage(x, y) is above 0.
    void fillCoverage(int x0, int y0, int w, int h, const std::vector<float>& coverage, const Paint& paint);

    // Source-over composite of another picture with its top left at (dx, dy).
    void draw(const Canvas& src, int dx, int dy, float opacity = 1.0f);
    // The picture turned by quarter turns, clockwise.
    Canvas rotatedQuarter() const;
    Canvas cropped(int x, int y, int w, int h) const;

    // Straight-alpha 8-bit RGBA, row 0 at the top.
    std::vector<unsigned char> rgba8() const;

private:
    void blend(int x, int y, Rgba straight, float coverage);

    int m_Width = 0;
    int m_Height = 0;
    std::vector<Rgba> m_Pixels; // premultiplied
};

// PNG bytes of a picture; deterministic for equal pictures.
std::vector<unsigned char> encodePng(const Canvas& canvas);

} // namespace zcg
