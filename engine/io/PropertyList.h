// XML property lists: the atlases, particle descriptions and data files of the game.
//
// A list is a <plist> element holding one <dict> or <array>; values are dict, array,
// string, integer, real, <true/> and <false/>. Anything else (other elements, a dict
// whose keys and values do not pair up, numbers that do not parse, bytes that are not
// UTF-8, nesting deeper than kMaxPlistDepth) refuses the whole file: the reader
// answers nullopt and never throws.
// The accessors never throw either: a missing key or a value of another kind gives
// the caller's default. Depends on TinyXML and FileUtils.
#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zen {

// Deepest element nesting accepted, counting <plist> itself.
inline constexpr int kMaxPlistDepth = 256;

class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dict = std::map<std::string, PlistValue>; // ordered by key
    // None is what a lookup answers when there is nothing; the reader never makes one.
    enum class Type { None, String, Integer, Real, Bool, Array, Dict };

    PlistValue() = default;
    explicit PlistValue(std::string text)
        : m_Value(std::move(text))
    {
    }
    explicit PlistValue(const char* text)
        : m_Value(std::string(text))
    {
    }
    explicit PlistValue(long long number)
        : m_Value(number)
    {
    }
    explicit PlistValue(int number)
        : m_Value(static_cast<long long>(number))
    {
    }
    explicit PlistValue(double number)
        : m_Value(number)
    {
    }
    explicit PlistValue(bool flag)
        : m_Value(flag)
    {
    }
    explicit PlistValue(Array items)
        : m_Value(std::move(items))
    {
    }
    explicit PlistValue(Dict entries)
        : m_Value(std::move(entries))
    {
    }

    Type type() const { return static_cast<Type>(m_Value.index()); }
    bool isNone() const { return type() == Type::None; }
    bool isString() const { return type() == Type::String; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Real; }
    bool isBool() const { return type() == Type::Bool; }
    bool isArray() const { return type() == Type::Array; }
    bool isDict() const { return type() == Type::Dict; }

    // Null unless this is a dict holding the key / an array long enough.
    const PlistValue* find(const std::string& key) const;
    const PlistValue* at(std::size_t index) const;
    // The same, answering a None value instead of null, so lookups chain:
    // root.get("metadata").get("size").asString().
    const PlistValue& get(const std::string& key) const;
    const PlistValue& get(std::size_t index) const;

    // Null when the value is of another kind.
    const Array* asArray() const { return std::get_if<Array>(&m_Value); }
    const Dict* asDict() const { return std::get_if<Dict>(&m_Value); }
    // Entries of a dict or items of an array; 0 for anything else.
    std::size_t size() const;

    // Typed reads. Integer and real convert to each other (a real truncates toward
    // zero; one out of the range of long long, or not finite, gives the default);
    // a number reads as a bool (non-zero is true). Strings are only strings.
    std::string asString(const std::string& defaultValue = "") const;
    long long asInt(long long defaultValue = 0) const;
    double asReal(double defaultValue = 0.0) const;
    bool asBool(bool defaultValue = false) const;

    bool operator==(const PlistValue&) const = default;

private:
    std::variant<std::monostate, std::string, long long, double, bool, Array, Dict> m_Value;
};

// Parses a whole property list held in memory. The bytes need no terminating NUL.
std::optional<PlistValue> parsePropertyList(const char* data, std::size_t size);

// Reads a property list by name through FileUtils; nullopt when the file is missing
// or refused. dictionaryFromFile also refuses a list whose root is not a dict.
std::optional<PlistValue> propertyListFromFile(const std::string& name);
std::optional<PlistValue> dictionaryFromFile(const std::string& name);

// The geometry strings of atlases: "{x,y}" and "{{x,y},{w,h}}". Blanks may surround
// any part; numbers are decimal (integers or reals). Anything else, or a number that
// is not finite, gives nullopt.
std::optional<Vec2> parsePlistPoint(std::string_view text);
std::optional<Size> parsePlistSize(std::string_view text);
std::optional<Rect> parsePlistRect(std::string_view text);

} // namespace zen
