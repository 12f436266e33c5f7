// zestora_contentgen: draws the game's placeholder content (pictures, atlases,
// bitmap fonts, particles, skeletal animations, sounds) into one folder.
//
//   zestora_contentgen --out DIR [--font DejaVuSans-Bold.ttf]
//   zestora_contentgen --sheet DIR    contact sheets of every picture, to look at
//
// Everything is drawn from the tables in Manifest.cpp, with fixed seeds and a
// fixed order, so two runs write byte-identical files. Exit status 0 on success,
// 1 when a file could not be written or the font not read, 2 on a usage error.
#include "tools/contentgen/Output.h"
#include "tools/contentgen/Text.h"
#include "tools/contentgen/Writers.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef ZESTORA_CONTENT_FONT
#define ZESTORA_CONTENT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: zestora_contentgen --out DIR [--font FILE.ttf]\n"
                 "       zestora_contentgen --sheet DIR [--font FILE.ttf]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string outDir, sheetDir;
    std::string fontPath = ZESTORA_CONTENT_FONT;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            outDir = argv[++i];
        else if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc)
            sheetDir = argv[++i];
        else if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc)
            fontPath = argv[++i];
        else
            return usage();
    }
    if (outDir.empty() == sheetDir.empty())
        return usage();

    zcg::Font font;
    if (!font.load(fontPath)) {
        std::fprintf(stderr, "zestora_contentgen: cannot read the font %s\n", fontPath.c_str());
        return 1;
    }
    const std::string target = sheetDir.empty() ? outDir : sheetDir;
    std::error_code ec;
    std::filesystem::create_directories(target, ec);
    if (ec || !std::filesystem::is_directory(target, ec)) {
        std::fprintf(stderr, "zestora_contentgen: cannot make the folder %s\n", target.c_str());
        return 1;
    }
    zcg::Output out(target);
    try {
        if (sheetDir.empty()) {
            zcg::writePictures(out, font);
            zcg::writeFonts(out, font);
            zcg::writeParticles(out);
            zcg::writeArmatures(out);
            zcg::writeSounds(out);
        } else {
            zcg::writeSheets(out, font);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zestora_contentgen: %s\n", e.what());
        return 1;
    }
    if (!out.ok()) {
        std::fprintf(stderr, "zestora_contentgen: %s\n", out.error().c_str());
        return 1;
    }
    std::printf("zestora_contentgen: %d files in %s\n", out.count(), target.c_str());
    return 0;
}
