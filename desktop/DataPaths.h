// Where the desktop finds its content and keeps the player's data.
//
// Content: the folder given on the command line first (taken from the current folder
// when relative), then the built-in content: the first that exists of the "content"
// folder beside the executable, "../share/zestora/content" from it (an installed
// layout), and the build tree's content folder named at compile time. The
// hand-written data under assets/ joins the build tree's search. Data: the folder given,
// else the user's data folder for the game (on Linux where SDL's preference folder is,
// found without SDL). Depends on std::filesystem.
#pragma once

#include <string>
#include <vector>

namespace desktop {

// Search paths for FileUtils; empty (with a warning) when no content folder exists.
std::vector<std::string> ContentSearchPaths(const std::string& givenDir, std::string& warning);
// The built-in content (and assets) alone, in search order; empty when none exists.
std::vector<std::string> BuiltInContentPaths();

// The user's data folder for the game, made if need be ("" when the system has none
// to give); an empty XDG_DATA_HOME is taken as unset, and left unset.
std::string DefaultDataDir();

} // namespace desktop
