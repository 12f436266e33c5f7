// Fuzz target: the armature JSON reader.
// libFuzzer style; built only with the fuzz option (clang, -fsanitize=fuzzer).
#include "engine/resources/ArmatureData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto armatures = zen::parseArmatureConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    if (armatures) {
        for (const auto& armature : *armatures) {
            for (const auto& movement : armature.movements) {
                (void)movement.frameNames.front(); // every movement has a frame
            }
        }
    }
    return 0;
}
