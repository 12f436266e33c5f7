// Fuzz target for the property-list reader: any bytes must give a value or nullopt,
// never a crash, a hang or a stack overflow. Every value read is walked with the
// accessors, and every string is also tried as an atlas point and rectangle.
// libFuzzer entry point; built only with ZESTORA_FUZZ (clang).
#include "engine/io/PropertyList.h"

#include <cstddef>
#include <cstdint>

namespace {

void walk(const zen::PlistValue& value)
{
    (void)value.asInt(1);
    (void)value.asReal(1.0);
    (void)value.asBool(true);
    const std::string text = value.asString();
    (void)zen::parsePlistPoint(text);
    (void)zen::parsePlistRect(text);
    (void)value.get("frames").get(0).asString("none");
    if (const auto* array = value.asArray()) {
        for (const auto& item : *array)
            walk(item);
    } else if (const auto* dict = value.asDict()) {
        for (const auto& [key, item] : *dict) {
            (void)value.find(key);
            walk(item);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto list = zen::parsePropertyList(reinterpret_cast<const char*>(data), size);
    if (list)
        walk(*list);
    return 0;
}
