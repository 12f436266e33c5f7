// Names of files that content files name for one another: an atlas its texture, a
// font its page images, a particle its picture. Such a name is read from the file,
// so it is taken only as a plain relative name beside the naming file: no absolute
// path, no "..", no empty part; anything else is refused rather than followed out
// of the content folder. Depends on nothing.
#pragma once

#include <string>
#include <string_view>

namespace zen {

// True for a relative name made of plain parts ("a.png", "EXP/a.png").
bool isPlainRelativeName(std::string_view name);

// The folder part of a path, with its trailing '/' ("" for a bare name).
std::string folderOf(std::string_view path);

// True when the full path is the name, or ends with "/" + name: a loaded file matched
// by the name it was loaded under, when the file itself has gone.
bool pathEndsWithName(std::string_view fullPath, std::string_view name);

// The path with its extension (from the last '.' of the last part) replaced.
std::string replaceExtension(std::string_view path, std::string_view extension);

} // namespace zen
