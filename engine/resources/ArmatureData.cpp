// Reading armature files.
#include "engine/resources/ArmatureData.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace zen {

namespace {

using nlohmann::json;

// Bracket depth outside strings; the reader is recursive, so depth is checked first.
bool shallowEnough(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so an escaped quote does not end the string and
                // brackets after it are still ignored.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth 64 passes and the 65th open bracket refuses the text.
            if (++depth > kMaxArmatureJsonDepth) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            // May go below zero on unbalanced text; the parser stops at such a bracket and refuses
            // the text itself.
            --depth;
        }
    }
    return true;
}

// The pointer leads into the object and is valid only while that object lives; null means the key
// is absent.
const json* member(const json& object, const char* key)
{
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<ArmatureMovementData> readMovement(const json& m)
{
    if (!m.is_object()) {
        return std::nullopt;
    }
    const json* name = member(m, "name");
    const json* duration = member(m, "duration");
    const json* loop = member(m, "loop");
    const json* frames = member(m, "frames");
    // A missing loop is accepted, but one of another type refuses the movement. The null checks
    // come before each type check.
    if (!name || !name->is_string() || !duration || !duration->is_number() || (loop && !loop->is_boolean()) ||
        !frames || !frames->is_array() || frames->empty()) {
        return std::nullopt;
    }
    ArmatureMovementData movement;
    movement.name = name->get<std::string>();
    double seconds = duration->get<double>();
    // Checked as a double before narrowing: 1000000 seconds passes, 1000001 does not.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 1e6) {
        return std::nullopt;
    }
    movement.duration = static_cast<float>(seconds);
    movement.loop = loop && loop->get<bool>();
    for (const json& frame : *frames) {
        if (!frame.is_string() || frame.get_ref<const std::string&>().empty()) {
            return std::nullopt;
        }
        movement.frameNames.push_back(frame.get<std::string>());
    }
    return movement;
}

std::optional<ArmatureData> readArmature(const json& a)
{
    if (!a.is_object()) {
        return std::nullopt;
    }
    const json* name = member(a, "name");
    const json* movements = member(a, "movements");
    if (!name || !name->is_string() || name->get_ref<const std::string&>().empty() || !movements ||
        !movements->is_array() || movements->empty()) {
        return std::nullopt;
    }
    ArmatureData armature;
    armature.name = name->get<std::string>();
    for (const json& m : *movements) {
        auto movement = readMovement(m);
        if (!movement) {
            // One bad movement refuses the armature, and through parseArmatureConfig the whole
            // file, so callers never see a partial list.
            return std::nullopt;
        }
        armature.movements.push_back(std::move(*movement));
    }
    return armature;
}

} // namespace

std::optional<std::vector<ArmatureData>> parseArmatureConfig(std::string_view text)
{
    if (!shallowEnough(text)) {
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return std::nullopt;
    }
    const json* format = member(root, "format");
    const json* version = member(root, "version");
    const json* armatures = member(root, "armatures");
    // The integer test is needed beside the comparison, as the library treats 1.0 and 1 as equal;
    // a version written 1.0 is refused.
    if (!format || *format != "zestora-armature" || !version || !version->is_number_integer() || *version != 1 ||
        !armatures || !armatures->is_array() || armatures->empty()) {
        return std::nullopt;
    }
    std::vector<ArmatureData> out;
    for (const json& a : *armatures) {
        auto armature = readArmature(a);
        if (!armature) {
            return std::nullopt;
        }
        // Order follows the file, and repeated names are kept as separate entries.
        out.push_back(std::move(*armature));
    }
    return out;
}

} // namespace zen
