// Contact sheets: every picture of the manifest (and every fruit with its two
// halves) on a checkerboard with its name, a few pages of them, so the whole
// art set can be looked over at once. Not part of the content; asked for with
// --sheet DIR.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/FruitArt.h"
#include "tools/contentgen/Manifest.h"
#include "tools/contentgen/Parallel.h"
#include "tools/contentgen/Writers.h"

#include <algorithm>
#include <cmath>

namespace zcg {

namespace {

// Lays pictures out in a grid of 200 by 200 cells, each with an 18-pixel caption strip below, and
// encodes every page as one PNG. The whole list of entries is built before any page starts and is
// just read from then on, so the pages can be worked on independently, each with its own canvas.
// An entry's index alone fixes its page, column and row. Pictures that don't already fit at their
// own size go through scaledTo first.
struct Entry {
    std::string name;
    Canvas picture;
};

Canvas scaledTo(const Canvas& src, float scale)
{
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.width()) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.height()) * scale)));
    // The work canvas takes the larger of source and target in each direction, so an enlarged
    // picture has room to grow: 50x50 at scale 2 is centred on 100x100 with 25 pixels around it.
    Canvas big(std::max(w, src.width()), std::max(h, src.height()));
    big.draw(src, (big.width() - src.width()) / 2, (big.height() - src.height()) / 2);
    Canvas t = transformed(big, 0.0f, scale);
    return t.cropped((t.width() - w) / 2, (t.height() - h) / 2, w, h);
}

} // namespace

void writeSheets(Output& out, const Font& font)
{
    std::vector<Entry> entries;
    for (const ImageSpec& s : images())
        entries.push_back({s.name, drawImage(s, font)});
    for (const FruitSpec& f : fruits()) {
        Canvas trio(f.w * 2 + 8, f.h);
        trio.draw(drawFruit(f), 0, 0);
        trio.draw(drawFruitHalf(f, true), f.w + 4, 0);
        // With f.w = 100 the canvas is 208 wide and the pictures start at 0, 104 and 158, which
        // leaves 50 for the second half.
        trio.draw(drawFruitHalf(f, false), f.w + 4 + f.w / 2 + 4, 0);
        entries.push_back({std::to_string(f.num) + " " + f.key, trio});
    }
    const int cell = 200, label = 18, columns = 6, rows = 5;
    const size_t perPage = static_cast<size_t>(columns * rows);
    // Rounds up, so 31 entries need two pages and an empty list gives none.
    const size_t pages = (entries.size() + perPage - 1) / perPage;
    parallelFor(pages, [&](size_t page) {
        Canvas sheet(columns * cell, rows * (cell + label));
        sheet.fill(rect(0, 0, static_cast<float>(sheet.width()), static_cast<float>(sheet.height())),
                   [](float x, float y) {
                       const bool dark = (static_cast<int>(x / 10) + static_cast<int>(y / 10)) % 2 == 0;
                       return dark ? hex(0x9E9E9E) : hex(0xBDBDBD);
                   });
        TextStyle t;
        t.px = 12;
        t.top = t.bottom = hex(0x000000);
        for (size_t k = 0; k < perPage && page * perPage + k < entries.size(); ++k) {
            const Entry& e = entries[page * perPage + k];
            const int cx = static_cast<int>(k % columns) * cell, cy = static_cast<int>(k / columns) * (cell + label);
            const float fit = std::min(static_cast<float>(cell - 8) / static_cast<float>(e.picture.width()),
                                       static_cast<float>(cell - 8) / static_cast<float>(e.picture.height()));
            // The tighter side decides the fit and enlargement stops at 2: a 400x100 picture is
            // shown at 0.48, a 50x50 one at 2 although 3.84 would fit.
            const float scale = std::min(fit, 2.0f);
            const Canvas shown = scale == 1.0f ? e.picture : scaledTo(e.picture, scale);
            sheet.draw(shown, cx + (cell - shown.width()) / 2, cy + (cell - shown.height()) / 2);
            sheet.fill(rect(static_cast<float>(cx), static_cast<float>(cy + cell), static_cast<float>(cx + cell),
                            static_cast<float>(cy + cell + label)),
                       hex(0xFFFFFF));
            font.draw(sheet, e.name, static_cast<float>(cx) + cell * 0.5f, static_cast<float>(cy + cell) + label * 0.5f,
                      t);
        }
        out.write("sheet-" + std::to_string(page + 1) + ".png", encodePng(sheet));
    });
}

} // namespace zcg
