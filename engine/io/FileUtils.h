// File utilities: where the game's files are and how to read them.
//
// Two kinds of folder matter: the content folders (read-only art, fonts, data files),
// searched in order, and the writable folder (the user's data folder: settings,
// leaderboards). A name is looked up as given when it is absolute, else in each
// search path in turn. Folders (search paths, the writable path, the executable's
// folder) are kept with a trailing '/'. Only regular files count as files: a folder of
// the name is passed over. Nothing here throws or logs: a missing file is an empty
// answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zen {

class FileUtils {
public:
    static FileUtils& instance();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return m_SearchPaths; }

    // The user's data folder; created on demand by the callers that write there.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return m_WritablePath; }

    // Full path of an existing file, or "" when no search path holds it.
    std::string fullPathForFilename(const std::string& name) const;
    // A relative name is looked up through the search paths.
    bool isFileExist(const std::string& fullPath) const;

    // Whole file as bytes (by name through the search paths, or by full path);
    // nullopt when it is missing or cannot be read.
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;

    // Folder of the running executable ("" when it cannot be told).
    static std::string executableDirectory();

private:
    std::vector<std::string> m_SearchPaths;
    std::string m_WritablePath;
};

} // namespace zen
