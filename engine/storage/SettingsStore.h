// The key-value settings store: typed values with defaults for absent keys, kept in
// one file in the user's data folder.
//
// Every write reaches the disk at once and atomically (temporary file in the same
// folder, flush, rename over the old file, flush the folder), so a process killed at
// any moment leaves either the old or the new file. A file that cannot be parsed
// loads as empty and is moved aside as "<file>.damaged" (".damaged.1", ... when that
// is taken), never silently overwritten.
//
// Reading under another type: integers, floats and bools read as one another (a float
// read as an integer truncates toward zero; one outside the int range, or NaN, gives
// the default; a bool is 0 or 1; a number is true when non-zero). A string reads as a
// number only when it is one, whole ("42", "-7"; "2.5" for a float; "true"/"false" or
// an integer for a bool). Text that is not a number, and a number read as a string,
// give the default.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace zen {

class SettingsStore {
public:
    static SettingsStore& instance();

    // Loads the file (creating nothing until the first write). Closing forgets the
    // values in memory; the file stays.
    void open(const std::string& filePath);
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
    void removeKey(const std::string& key);
    void removeAllKeys();

    // Writes the file now; every setter already does, so this only repeats it.
    bool flush();

    using Value = std::variant<int, bool, float, std::string>;

private:
    void set(const std::string& key, Value value);
    void load();
    bool write();

    std::string m_FilePath;
    std::map<std::string, Value> m_Values;
    // Set when a damaged file could not be moved aside: writing would destroy it.
    bool m_WritesBlocked = false;
};

} // namespace zen
