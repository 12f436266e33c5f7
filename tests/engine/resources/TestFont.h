// A small bitmap font written into a fresh content folder: the font and label tests
// measure and draw with it, and break copies of it to see a bad font refused.
#pragma once

#include "support/EngineTest.h"
#include "tests/engine/resources/ContentFixture.h"

#include <string>

namespace zen::test {

// A font of four glyphs on a 64 x 64 page: 'A' and 'B' ordinary, 'W' wider than its
// advance, a space that only advances; A then B kerned by -2.
inline const char* const kFont = R"(info face="Test" size=16 bold=0 padding=0,0,0,0 spacing=1,1
common lineHeight=16 base=13 scaleW=64 scaleH=64 pages=1 packed=0
page id=0 file="page.png"
chars count=4
char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0 chnl=15
char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15
char id=87 x=20 y=0 width=20 height=12 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15
kernings count=1
kerning first=65 second=66 amount=-2
)";

class FontTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        content.writePng("fonts/page.png", 64, 64);
        content.write("fonts/test.fnt", kFont);
    }
    ContentFixture content;
};

// The text with its first `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

} // namespace zen::test
