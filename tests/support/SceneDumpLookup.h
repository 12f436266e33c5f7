// Reading a scene dump in tests: the parsed document, a node found by the tags on its
// way from the scene, or the first node below one that matches a test.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace zen::test {

using DumpJson = nlohmann::ordered_json;

inline DumpJson ParseDump(const std::string& text)
{
    return DumpJson::parse(text);
}

// Follows child tags from the node; null when a tag is missing on the way.
inline const DumpJson* DumpChildByTags(const DumpJson& node, const std::vector<int>& tags)
{
    const DumpJson* at = &node;
    for (int tag : tags) {
        const DumpJson* next = nullptr;
        for (const DumpJson& child : (*at)["children"]) {
            if (child["tag"] == tag) {
                next = &child;
                break;
            }
        }
        if (!next)
            return nullptr;
        at = next;
    }
    return at;
}

// The node itself or the first below it, depth first in drawing order, that matches.
inline const DumpJson* DumpFind(const DumpJson& node, const std::function<bool(const DumpJson&)>& matches)
{
    if (matches(node))
        return &node;
    for (const DumpJson& child : node["children"]) {
        if (const DumpJson* found = DumpFind(child, matches))
            return found;
    }
    return nullptr;
}

// Matches a node whose field has the value.
inline std::function<bool(const DumpJson&)> DumpHas(const std::string& field, DumpJson value)
{
    return [field, value](const DumpJson& node) { return node.contains(field) && node[field] == value; };
}

} // namespace zen::test
