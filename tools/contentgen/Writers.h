// The steps of the generator, one per kind of content; each reads its manifest
// table and writes its files through Output. Depends on everything else here.
#pragma once

#include "tools/contentgen/Output.h"
#include "tools/contentgen/Text.h"

namespace zcg {

void writePictures(Output& out, const Font& font); // image files, FruitSource and LOGO atlases
void writeFonts(Output& out, const Font& font); // .fnt files and their pages
void writeParticles(Output& out); // particle descriptions
void writeArmatures(Output& out); // skeletal animations and their frame lists
void writeSounds(Output& out); // effects and music
void writeSheets(Output& out, const Font& font); // contact sheets of the pictures (not content)

} // namespace zcg
