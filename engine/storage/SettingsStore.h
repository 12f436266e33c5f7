// The key-value settings store: typed values with defaults for absent keys, kept in
// one file in the user's data folder.
//
// Every write reaches the disk at once and atomically (temporary file in the same
// folder, flush, rename over the old file, flush the folder), so a process killed at
// any moment leaves either the old or the new file. A file that was read and cannot be
// parsed loads as empty and is moved aside as "<file>.damaged" (".damaged.1", ...
// when that is taken), never silently overwritten.
//
// A path that cannot be read as the settings file for now (too many open files, no
// permission, an I/O error, or a folder, a FIFO or a device in its place) may hold
// the player's records once it is back: it is neither moved nor written over, and
// nothing is written there before it has been read. This run's changes are kept in
// memory and the read is tried again at every read and write; once it succeeds, the
// file's values with this run's changes laid over them by each key's merge rule are
// written, and the owner is told that the values changed under it. Changes that could
// not be written (an unread file, a folder that cannot be written) are written again
// at the next write, at flush() and at close(). The owner hears of a run's first
// unsaved change, of every file moved aside, and at close() of changes that were
// never saved, through the problem handler, and the game plays on.
//
// Two games may share one data folder: every write takes the folder's lock, reads the
// file again and lays this run's changes over what it holds now (a key that another
// game changed since this store last saw it meets this run's change by the key's
// merge rule; the keys this run did not change keep the file's values), writes, and
// lets go. Neither game loses the other's values, and one killed at any moment leaves
// the lock free.
//
// Reading under another type: integers, floats and bools read as one another (a float
// read as an integer truncates toward zero; one outside the int range, or NaN, gives
// the default; a bool is 0 or 1; a number is true when non-zero). A string reads as a
// number only when it is one, whole ("42", "-7"; "2.5" for a float; "true"/"false" or
// an integer for a bool). Text that is not a number, and a number read as a string,
// give the default.
#pragma once

#include "engine/storage/DurableFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zen {

class SettingsStore {
public:
    static SettingsStore& instance();

    // Loads the file (creating nothing until the first write). Closing writes what is
    // unsaved once more, then forgets the values in memory; the file stays.
    void open(const std::string& filePath);
    // The settings file of a data folder: the one name every front end and the test
    // stage open (the bare name for an empty folder).
    static std::string fileIn(const std::string& folder);
    void close();
    bool isOpen() const { return !m_FilePath.empty(); }
    const std::string& filePath() const { return m_FilePath; }

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    // Each removal below is one atomic write, however many keys go.
    void removeKey(const std::string& key);
    void removeKeys(const std::vector<std::string>& keys);
    void removeAllKeys();

    // Writes what has not reached the file yet (every change is written at once, so
    // this only retries a write that failed); true when the file holds every value.
    bool flush();
    // Files written since the store was opened.
    std::uint64_t writeCount() const { return m_WriteCount; }

    using Value = std::variant<int, bool, float, std::string>;

    enum class Problem {
        NotSaved, // a change could not reach the file (said once per opening)
        MovedAside, // a damaged file was moved aside; the message says where
        LostAtClose, // closed with changes that never reached the file
    };
    // The message is one sentence naming the file and the reason. The handler stays
    // across open() and close(); pass nullptr to stop hearing.
    using ProblemHandler = std::function<void(Problem, const std::string& message)>;
    void setProblemHandler(ProblemHandler handler) { m_OnProblem = std::move(handler); }
    // Opens the settings file for reading, as open(2) does (-1 and errno on failure).
    // Tests put a failing one here; nullptr restores open(2).
    using ReadOpener = std::function<int(const char* path, int flags)>;
    void setReadOpener(ReadOpener opener) { m_ReadOpener = std::move(opener); }
    // The calls a write makes to put the file on the disk (engine/storage/DurableFile.h).
    // Tests wrap them to see the order a write keeps and to make one step fail.
    using FileCalls = zen::FileCalls;
    void setFileCalls(FileCalls calls) { m_FileCalls = std::move(calls); }

    // How a change made while the file could not be read meets the file's value once
    // it is read, and how a change meets a value another game wrote meanwhile: this
    // run's value, or the larger of two integers (a best score must not fall to a
    // lower one set while the stored best was unknown, or beaten elsewhere). Rules
    // stay across open() and close().
    enum class Merge { TakeThisRun, KeepLarger };
    void setMergeRule(const std::string& key, Merge rule) { m_MergeRules.insert_or_assign(key, rule); }
    // Called after a file that could not be read at open() has been read: the values
    // the owner read before may have changed. Stays across open() and close().
    void setLateReadHandler(std::function<void()> handler) { m_OnLateRead = std::move(handler); }

private:
    void set(const std::string& key, Value value);
    void noteRemoval(const std::string& key);
    void load();
    std::optional<std::map<std::string, Value>> readFileValues();
    bool readBack();
    void takeFileValues(std::map<std::string, Value> fileValues);
    bool readUnreadFile();
    void retryUnreadFile() const;
    void layChangesOver(std::map<std::string, Value>& values, const std::map<std::string, Value>& file);
    bool changedElsewhere(const std::string& key, const Value& inFile) const;
    void setAside();
    bool write();
    bool writeUnderLock();
    void report(Problem problem, const std::string& message);
    void reportNotSaved(const std::string& message);

    std::string m_FilePath;
    std::map<std::string, Value> m_Values;
    // Set when a damaged file could not be moved aside: writing would destroy it.
    bool m_WritesBlocked = false;
    std::string m_BlockedReason;
    // The file is there but could not be read: m_Values holds only this run's changes.
    bool m_Unread = false;
    std::string m_UnreadReason;
    // This run's changes not yet in the file (nullopt for a removal), laid over what
    // the file holds at each write; m_ClearedAll: every key was removed first.
    std::map<std::string, std::optional<Value>> m_Changes;
    bool m_ClearedAll = false;
    // The file's values as this store last read or wrote them (unknown while unread):
    // a value the file holds otherwise was written by someone else since.
    std::map<std::string, Value> m_FileValues;
    bool m_FileValuesKnown = false;
    bool m_Dirty = false;
    bool m_NotSavedReported = false;
    std::uint64_t m_WriteCount = 0;
    ProblemHandler m_OnProblem;
    ReadOpener m_ReadOpener;
    FileCalls m_FileCalls;
    std::map<std::string, Merge> m_MergeRules;
    std::function<void()> m_OnLateRead;
};

} // namespace zen
