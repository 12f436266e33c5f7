#include "engine/node/NodeDescription.h"

namespace zen {

const NodeDescription::Value* NodeDescription::find(std::string_view name) const
{
    for (const Field& field : m_Fields) {
        if (field.name == name) {
            return &field.value;
        }
    }
    return nullptr;
}

void NodeDescription::set(std::string_view name, Value value)
{
    // A subclass may refine a field its base set; it stays where the base put it.
    for (Field& field : m_Fields) {
        if (field.name == name) {
            field.value = std::move(value);
            return;
        }
    }
    m_Fields.push_back({std::string(name), std::move(value)});
}

} // namespace zen
