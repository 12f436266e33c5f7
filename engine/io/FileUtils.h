// File utilities: where the game's files are and how to read them.
//
// Two kinds of folder matter: the content folders (read-only art, fonts, data files),
// searched in order, and the writable folder (the user's data folder: settings,
// leaderboards). A name is looked up as given when it is absolute, else in each
// search path in turn. Folders (search paths, the writable path, the executable's
// folder) are kept with a trailing '/'. Only regular files count as files: a folder of
// the name is passed over. Nothing here throws or logs: a missing file is an empty
// answer, and a content name that is missing, cannot be read or (as its reader
// finds) is damaged is told to the content problem handler, for the front end to say
// which file it was.
//
// Where a relative name was found is remembered, so the caches that look a name up
// on every load (textures, fonts, particles, atlases) ask the file system once per
// name, not once per load. Content folders do not change while the game runs; the
// memory is forgotten when the search paths change, and purgeCachedEntries() forgets
// it for a caller that changes the folders' files. Names not found are not
// remembered: a file that appears later is found. Absolute names are always asked.
// Main thread only, like everything that loads content.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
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
    // Forgets where names were found (after files of the search paths changed).
    void purgeCachedEntries()
    {
        m_FoundPaths.clear();
        ++m_Generation;
    }
    // Changes whenever what a name reads may have changed (the paths set, the caches
    // purged): a reader keeping what it made of a file compares this to know it is
    // still good.
    unsigned contentGeneration() const { return m_Generation; }
    // A relative name is looked up through the search paths.
    bool isFileExist(const std::string& fullPath) const;

    // Whole file as bytes (by name through the search paths, or by full path);
    // nullopt when it is missing or cannot be read.
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& name) const;
    // The first `most` bytes at most (all of a shorter file), and the file's size.
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& name, size_t most,
                                                              size_t& fileSize) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;

    // Told of every content name looked up in vain ("is missing"), of a file found
    // that cannot be read ("cannot be read") and of a reader's "is damaged". Pass
    // nullptr to stop hearing.
    using ContentProblemHandler = std::function<void(const std::string& name, const std::string& problem)>;
    void setContentProblemHandler(ContentProblemHandler handler) { m_OnContentProblem = std::move(handler); }
    void reportContentProblem(const std::string& name, const std::string& problem) const;

    // Folder of the running executable ("" when it cannot be told).
    static std::string executableDirectory();

private:
    std::vector<std::string> m_SearchPaths;
    std::string m_WritablePath;
    mutable std::unordered_map<std::string, std::string> m_FoundPaths;
    unsigned m_Generation = 0;
    ContentProblemHandler m_OnContentProblem;

    // True for a full path inside a search folder (and not the writable folder).
    bool isInSearchFolder(const std::string& path) const;

    template <class Bytes>
    std::optional<Bytes> readContent(const std::string& name) const;
};

} // namespace zen
