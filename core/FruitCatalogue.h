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

// Adds the fruits of a catalogue document held in `bytes` to `catalogue` (a fruit
// whose Num is already present is dropped). Returns true when the whole document was
// read or the fruit cap was reached; false when it is not a well-formed document, has
// no root element, or reading stopped at an incomplete fruit. Fruits read before a
// stop stay in the catalogue.
bool ParseFruitsConfig(const unsigned char* bytes, std::size_t size, FruitList& catalogue);
