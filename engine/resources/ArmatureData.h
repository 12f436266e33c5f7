// Skeletal-animation files: our own small JSON format (see docs/content-formats.md).
//
//   { "format": "zestora-armature", "version": 1,
//     "armatures": [ { "name": ..., "movements": [
//         { "name": ..., "duration": seconds, "loop": bool, "frames": [frame names] } ] } ] }
//
// Every armature needs a non-empty name and at least one movement; every movement a
// name, a finite duration of 0 or more, and at least one frame name; "loop" is
// optional (false). Anything else, including nesting deeper than kMaxArmatureJsonDepth
// (the JSON reader recurses), refuses the whole file. Depends on nlohmann-json.
#pragma once

#include "engine/base/Ref.h"
#include "engine/resources/SpriteFrame.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zen {

inline constexpr int kMaxArmatureJsonDepth = 64;

struct ArmatureMovementData {
    std::string name;
    float duration = 0.0f;
    bool loop = false;
    std::vector<std::string> frameNames;
    // Filled when the file is registered: the frames themselves, so an armature
    // keeps playing after its atlas is unloaded.
    std::vector<RefPtr<SpriteFrame>> frames;
};

struct ArmatureData {
    std::string name;
    std::vector<ArmatureMovementData> movements;
};

// Nullopt when the text is refused.
std::optional<std::vector<ArmatureData>> parseArmatureConfig(std::string_view json);

} // namespace zen
