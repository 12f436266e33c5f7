// Fuzz target: the fruit catalogue, parsed as the game parses "FruitsData.xml". Any
// bytes must give a catalogue or a refusal and records whose texts stay terminated.
// TinyXML itself is not instrumented, so a read past the text inside it shows only
// under valgrind (where the catalogue's tests run), not here.
#include "core/FruitCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FruitList catalogue;
    (void)ParseFruitsConfig(data, size, catalogue);
    for (const auto& [num, fruit] : catalogue) {
        // Every text field stays terminated within its record.
        if (num != fruit.Num || std::strlen(fruit.Pic) >= sizeof fruit.Pic ||
            std::strlen(fruit.JuicePlist) >= sizeof fruit.JuicePlist)
            __builtin_trap();
    }
    if (catalogue.size() > static_cast<std::size_t>(kMaxFruitKinds))
        __builtin_trap();
    return 0;
}
