// Reading the fruit catalogue ("FruitsData.xml") into a FruitList.
//
// Depends on TinyXML. The file is game content edited by hand, so every oddity has a
// quiet fallback instead of an error: a number that is not one reads as 0, a text
// that is too long is cut, an incomplete fruit ends the reading with what came
// before it. GameGlobalMgr::LoadFruitsConfig reads the file; the parse is separate
// so that it can be fed bytes directly.
#pragma once

#include "core/FruitData.h"

#include <cstddef>

// Longest catalogue the game takes; later fruits are not read.
inline constexpr int kMaxFruitKinds = 31;

// Deepest element nesting a catalogue may have, the root counting as one; a real
// catalogue has four levels (root, fruit, its cut pictures, one picture).
inline constexpr int kMaxCatalogueDepth = 256;

// True when the document could nest elements deeper than kMaxCatalogueDepth as
// TinyXML reads it (the bound is exact for plain markup and pessimistic for odd markup
// or bytes that are not UTF-8). Such a document is refused before TinyXML parses it.
bool CatalogueNestsTooDeep(const unsigned char* bytes, std::size_t size);

// Adds the fruits of a catalogue document held in `bytes` to `catalogue` (a fruit
// whose Num is already present is dropped). Returns true when the whole document was
// read or the fruit cap was reached; false when it is not a well-formed document, nests
// too deep, has no root element, or reading stopped at an incomplete fruit. Fruits read before a
// stop stay in the catalogue.
bool ParseFruitsConfig(const unsigned char* bytes, std::size_t size, FruitList& catalogue);
