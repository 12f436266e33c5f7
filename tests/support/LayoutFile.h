// Layout tests against small files kept beside them.
//
// A layout is a subtree as text, one node a line in drawing order: its kind, tag and
// z-order, place, scale, rotation, whether it shows, and its picture or text, with numbers
// rounded to a thousandth as the scene dump has them. A test compares what the game
// draws with the file; `scripts/update-layouts.sh` writes every file anew from what
// the game draws now (ZESTORA_UPDATE_LAYOUTS=1), so a change of layout is reviewed as
// the diff of its files. Rules whose numbers matter are still checked by name in
// their own tests.
#pragma once

#include "support/SceneDumpLookup.h"

#include "engine/stage/SceneDump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace zen::test {

inline void WriteLayoutLine(const DumpJson& node, int depth, std::string& out)
{
    std::ostringstream line;
    line << std::string(static_cast<std::size_t>(depth) * 2, ' ') << node["type"].get<std::string>() << " tag "
         << node["tag"] << " z " << node["z"] << " at " << node["x"] << "," << node["y"] << " scale " << node["scale_x"]
         << "," << node["scale_y"];
    if (node["rotation"].get<double>() != 0.0)
        line << " rotation " << node["rotation"];
    if (!node["visible"].get<bool>())
        line << " hidden";
    if (node.contains("image"))
        line << " image " << node["image"].get<std::string>();
    if (node.contains("text"))
        line << " text \"" << node["text"].get<std::string>() << '"';
    out += line.str() + '\n';
    for (const DumpJson& child : node["children"])
        WriteLayoutLine(child, depth + 1, out);
}

inline std::string LayoutText(const Node& root)
{
    std::string out;
    WriteLayoutLine(ParseDump(describeTreeJson(root)), 0, out);
    return out;
}

// `path` is relative to the tests' folder (tests/menus/layouts/main-menu.layout).
inline ::testing::AssertionResult MatchesLayoutFile(const Node* root, const std::string& path)
{
    if (!root)
        return ::testing::AssertionFailure() << "no node to compare with " << path;
    const std::string full = std::string(ZESTORA_TEST_DIR) + "/" + path;
    const std::string now = LayoutText(*root);
    const char* update = std::getenv("ZESTORA_UPDATE_LAYOUTS");
    if (update && std::string(update) == "1") {
        std::ofstream(full, std::ios::binary) << now;
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << path << " is missing; scripts/update-layouts.sh writes it";
    std::ostringstream kept;
    kept << in.rdbuf();
    if (kept.str() == now)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the layout differs from " << path
                                         << " (scripts/update-layouts.sh writes it anew, review the diff); now:\n"
                                         << now;
}

} // namespace zen::test
