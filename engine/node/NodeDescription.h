// What a node says about itself when someone looks inside a run: named fields, kept in
// the order they were set (a field set twice keeps its first place).
//
// Node::describe fills one for a node, each class adding its own fields after its
// base's; the scene dump (engine/stage/SceneDump) writes a tree of them out. The
// description holds plain values and no format, so a node class needs to know
// nothing of how a dump is written.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zen {

class NodeDescription {
public:
    using Value = std::variant<bool, long long, double, std::string, std::vector<double>, std::vector<std::string>>;
    struct Field {
        std::string name;
        Value value;
    };

    void setBool(std::string_view name, bool value) { set(name, Value(value)); }
    void setInt(std::string_view name, long long value) { set(name, Value(value)); }
    void setNumber(std::string_view name, double value) { set(name, Value(value)); }
    void setText(std::string_view name, std::string value) { set(name, Value(std::move(value))); }
    void setNumbers(std::string_view name, std::vector<double> values) { set(name, Value(std::move(values))); }
    void setTexts(std::string_view name, std::vector<std::string> values) { set(name, Value(std::move(values))); }

    const std::vector<Field>& fields() const { return m_Fields; }
    // Null when the field was not set.
    const Value* find(std::string_view name) const;

private:
    void set(std::string_view name, Value value);

    std::vector<Field> m_Fields;
};

} // namespace zen
