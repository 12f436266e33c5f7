// The settings store: typed values in one small text file, written atomically.
//
// The file is plain text, one value a line, keys in sorted order:
//
//     zestora-settings 1
//     int<TAB>Mode1_Record<TAB>120
//     bool<TAB>m_isSound<TAB>true
//     float<TAB>volume<TAB>0.75
//     string<TAB>name<TAB>Ann\tLee
//     end
//
// Keys and strings escape backslash, tab, line feed, carriage return and NUL as \\ \t
// \n \r \0, and keep every other byte as it is (UTF-8 or not). Floats are written in
// the shortest form that reads back to the same float. The closing "end" line shows
// the file is whole. The file is written, moved aside and cleaned up by
// engine/storage/DurableFile.h.
#include "engine/storage/SettingsStore.h"

#include "engine/base/Numbers.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/StoredFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>


namespace zen {

namespace {

constexpr std::string_view kHeader = "zestora-settings 1";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kTempInfix = ".tmp-";

// ---------------------------------------------------------------------------------
// Text form
// ---------------------------------------------------------------------------------

constexpr std::string_view kEscaped("\\\t\n\r\0", 5);

void appendEscaped(std::string& out, std::string_view text)
{
    // Strings may be long (whole documents); copy the plain runs in one go.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t special = std::min(text.find_first_of(kEscaped, i), text.size());
        out.append(text, i, special - i);
        if (special == text.size())
            break;
        switch (text[special]) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += "\\0"; break;
        }
        i = special + 1;
    }
}

std::optional<std::string> unescaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t slash = std::min(text.find('\\', i), text.size());
        out.append(text, i, slash - i);
        if ((i = slash) == text.size())
            break;
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

template <typename Number>
std::string numberText(Number value)
{
    char buffer[64];
    std::to_chars_result result;
    if constexpr (std::is_floating_point_v<Number>)
        result = writeFloat(buffer, buffer + sizeof buffer, value);
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

struct Line {
    std::string_view kind, key, value;
};

std::optional<Line> splitLine(std::string_view line)
{
    const std::size_t first = line.find('\t');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = line.find('\t', first + 1);
    if (second == std::string_view::npos || line.find('\t', second + 1) != std::string_view::npos)
        return std::nullopt;
    return Line{line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)};
}

std::optional<SettingsStore::Value> valueOf(const Line& line)
{
    if (line.kind == "int") {
        if (auto number = parseWholeNumber<int>(line.value))
            return SettingsStore::Value(*number);
    } else if (line.kind == "float") {
        if (auto number = parseWholeNumber<float>(line.value))
            return SettingsStore::Value(*number);
    } else if (line.kind == "bool") {
        if (line.value == "true" || line.value == "false")
            return SettingsStore::Value(line.value == "true");
    } else if (line.kind == "string") {
        if (auto text = unescaped(line.value))
            return SettingsStore::Value(std::move(*text));
    }
    return std::nullopt;
}

// nullopt when the text is not a whole settings file.
std::optional<std::map<std::string, SettingsStore::Value>> parseSettings(std::string_view text)
{
    std::map<std::string, SettingsStore::Value> values;
    bool first = true, ended = false;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') // edited on another system
            line.remove_suffix(1);
        if (ended) {
            if (!line.empty())
                return std::nullopt;
            continue;
        }
        if (first) {
            if (line != kHeader)
                return std::nullopt;
            first = false;
            continue;
        }
        if (line == kEnd) {
            ended = true;
            continue;
        }
        const auto fields = splitLine(line);
        if (!fields)
            return std::nullopt;
        auto key = unescaped(fields->key);
        auto value = valueOf(*fields);
        if (!key || !value)
            return std::nullopt;
        values.insert_or_assign(std::move(*key), std::move(*value));
    }
    if (!ended)
        return std::nullopt;
    return values;
}

std::string serialize(const std::map<std::string, SettingsStore::Value>& values)
{
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values) {
        if (std::holds_alternative<int>(value))
            out += "int\t";
        else if (std::holds_alternative<bool>(value))
            out += "bool\t";
        else if (std::holds_alternative<float>(value))
            out += "float\t";
        else
            out += "string\t";
        appendEscaped(out, key);
        out += '\t';
        if (const int* number = std::get_if<int>(&value))
            out += numberText(*number);
        else if (const bool* flag = std::get_if<bool>(&value))
            out += *flag ? "true" : "false";
        else if (const float* real = std::get_if<float>(&value))
            out += numberText(*real);
        else
            appendEscaped(out, std::get<std::string>(value));
        out += '\n';
    }
    out += kEnd;
    out += '\n';
    return out;
}

// ---------------------------------------------------------------------------------
// Conversions between the stored type and the type asked for
// ---------------------------------------------------------------------------------

std::optional<int> toInteger(const SettingsStore::Value& value)
{
    if (const int* number = std::get_if<int>(&value))
        return *number;
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? 1 : 0;
    if (const float* real = std::get_if<float>(&value)) {
        // 2^31 is exact as a float; anything at or past it does not fit.
        constexpr float limit = 2147483648.0f;
        if (!std::isfinite(*real) || *real >= limit || *real < -limit)
            return std::nullopt;
        return static_cast<int>(*real);
    }
    return parseWholeNumber<int>(std::get<std::string>(value));
}

std::optional<float> toFloat(const SettingsStore::Value& value)
{
    if (const float* real = std::get_if<float>(&value))
        return *real;
    if (const int* number = std::get_if<int>(&value))
        return static_cast<float>(*number);
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? 1.0f : 0.0f;
    const auto parsed = parseWholeNumber<float>(std::get<std::string>(value));
    if (!parsed || !std::isfinite(*parsed)) // "nan" and "inf" are words, not numbers
        return std::nullopt;
    return parsed;
}

std::optional<bool> toBool(const SettingsStore::Value& value)
{
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag;
    if (const int* number = std::get_if<int>(&value))
        return *number != 0;
    if (const float* real = std::get_if<float>(&value)) {
        if (std::isnan(*real))
            return std::nullopt;
        return *real != 0.0f;
    }
    const std::string& text = std::get<std::string>(value);
    if (text == "true" || text == "false")
        return text == "true";
    if (const auto number = parseWholeNumber<int>(text))
        return *number != 0;
    return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------------------------
// The store
// ---------------------------------------------------------------------------------

SettingsStore& SettingsStore::instance()
{
    static SettingsStore store;
    return store;
}

std::string SettingsStore::fileIn(const std::string& folder)
{
    constexpr std::string_view kFileName = "settings.txt";
    if (folder.empty() || folder.back() == '/')
        return folder + std::string(kFileName);
    return folder + "/" + std::string(kFileName);
}

void SettingsStore::open(const std::string& filePath)
{
    close();
    m_FilePath = filePath;
    if (!m_FilePath.empty())
        load();
}

void SettingsStore::close()
{
    if (m_Dirty && !write()) {
        report(Problem::LostAtClose,
               "this run's changes to the settings were not saved; '" + m_FilePath + "' is as it was");
    }
    m_FilePath.clear();
    m_Values.clear();
    m_WritesBlocked = false;
    m_BlockedReason.clear();
    m_Unread = false;
    m_UnreadReason.clear();
    m_Changes.clear();
    m_ClearedAll = false;
    m_FileValues.clear();
    m_FileValuesKnown = false;
    m_Dirty = false;
    m_NotSavedReported = false;
    m_WriteCount = 0;
}

void SettingsStore::report(Problem problem, const std::string& message)
{
    if (m_OnProblem)
        m_OnProblem(problem, message);
}

void SettingsStore::reportNotSaved(const std::string& message)
{
    if (m_NotSavedReported)
        return; // once is enough to tell the player; the game goes on regardless
    m_NotSavedReported = true;
    report(Problem::NotSaved, message);
}

void SettingsStore::load()
{
    const FolderLock lock(folderOf(m_FilePath));
    if (!lock.busy())
        removeTemporaries(m_FilePath, kTempInfix);
    readBack();
}

// What the file holds now, a damaged file set aside (and nothing) or, while the
// file is there but cannot be read, nullopt.
std::optional<std::map<std::string, SettingsStore::Value>> SettingsStore::readFileValues()
{
    std::string text;
    const StoredFileRead read = readStoredFile(m_FilePath, text, std::numeric_limits<std::size_t>::max(), m_ReadOpener);
    m_WritesBlocked = false;
    switch (read.outcome) {
    case StoredFileRead::Outcome::Absent: break;
    case StoredFileRead::Outcome::Read:
        if (auto parsed = parseSettings(text))
            return parsed;
        setAside();
        break;
    default:
        // A folder, a FIFO or a device where the file should be is no more the
        // settings file than one that cannot be read: it may hold the player's
        // records once it is back, so nothing may go over it before it is read.
        m_Unread = true;
        m_UnreadReason = read.reason;
        return std::nullopt;
    }
    return std::map<std::string, Value>{};
}

// Reads the file into m_Values, laying this run's changes (if any) over it. False
// while the file is there but cannot be read.
bool SettingsStore::readBack()
{
    auto values = readFileValues();
    if (!values)
        return false;
    std::map<std::string, Value> laid = *values;
    layChangesOver(laid, *values);
    takeFileValues(std::move(*values));
    m_Values = std::move(laid);
    return true;
}

void SettingsStore::takeFileValues(std::map<std::string, Value> fileValues)
{
    m_FileValues = std::move(fileValues);
    m_FileValuesKnown = true;
    m_Unread = false;
    m_UnreadReason.clear();
}

// A key this run changed meets the file: another game (or the file's own values,
// while they were unknown) may have changed it since this store last saw it. Each
// change becomes the value laid, so that laying it again over the same file keeps it.
void SettingsStore::layChangesOver(std::map<std::string, Value>& values, const std::map<std::string, Value>& file)
{
    if (m_ClearedAll)
        values.clear();
    for (auto& [key, change] : m_Changes) {
        if (!change) {
            values.erase(key);
            continue;
        }
        const auto rule = m_MergeRules.find(key);
        const auto stored = file.find(key);
        const bool keepLarger = rule != m_MergeRules.end() && rule->second == Merge::KeepLarger;
        if (keepLarger && !m_ClearedAll && stored != file.end() && changedElsewhere(key, stored->second)) {
            const std::optional<int> was = toInteger(stored->second);
            const std::optional<int> now = toInteger(*change);
            if (was && now && *was >= *now)
                change = stored->second;
        }
        values.insert_or_assign(key, *change);
    }
}

bool SettingsStore::changedElsewhere(const std::string& key, const Value& inFile) const
{
    if (!m_FileValuesKnown)
        return true;
    const auto seen = m_FileValues.find(key);
    return seen == m_FileValues.end() || !(seen->second == inFile);
}

// The read that open() could not make, tried again; the owner hears once it succeeds.
bool SettingsStore::readUnreadFile()
{
    if (!readBack())
        return false;
    if (m_OnLateRead)
        m_OnLateRead();
    return true;
}

// Reads keep trying too: a run that only reads (a record not beaten, a switch not
// touched) still gets the file's values as soon as it can be read. The values are
// this store's cache of the file, so refreshing it from a getter is no change of
// state the caller could see other than the values themselves.
void SettingsStore::retryUnreadFile() const
{
    if (!m_Unread)
        return;
    auto* self = const_cast<SettingsStore*>(this);
    if (self->readUnreadFile() && self->m_Dirty)
        self->write();
}

// Only a file that was read and found damaged comes here.
void SettingsStore::setAside()
{
    if (auto aside = moveFileAside(m_FilePath, m_FileCalls)) {
        report(Problem::MovedAside,
               "the settings file '" + m_FilePath + "' was damaged; it was moved to '" + *aside + "'");
        return;
    }
    m_WritesBlocked = true;
    m_BlockedReason = std::strerror(errno);
}

bool SettingsStore::write()
{
    if (m_FilePath.empty())
        return false;
    const bool wasUnread = m_Unread;
    const bool saved = writeUnderLock();
    if (wasUnread && !m_Unread && m_OnLateRead)
        m_OnLateRead();
    return saved;
}

// Another game on the same data folder may have written since this store last read
// the file: under the folder's lock, the file is read again and this run's changes
// are laid over what it holds now, so that neither game's values are lost.
bool SettingsStore::writeUnderLock()
{
    const std::string folder = folderOf(m_FilePath);
    makeFolders(folder);
    const FolderLock lock(folder);
    if (lock.busy()) {
        reportNotSaved("the settings file '" + m_FilePath +
                       "' is being written by another program; this run's changes are kept in memory and saved at "
                       "the next chance");
        return false;
    }
    auto file = readFileValues();
    if (!file) {
        reportNotSaved("the settings file '" + m_FilePath + "' cannot be read (" + m_UnreadReason +
                       "); this run's changes are kept in memory and saved once it can be read");
        return false;
    }
    if (m_WritesBlocked) {
        reportNotSaved("the damaged settings file '" + m_FilePath + "' cannot be moved aside (" + m_BlockedReason +
                       "); the settings are not saved");
        return false;
    }
    std::map<std::string, Value> laid = *file;
    layChangesOver(laid, *file);
    m_Values = laid;
    if (const DurableWrite written = writeFileDurably(m_FilePath, serialize(laid), kTempInfix, m_FileCalls); !written) {
        takeFileValues(std::move(*file));
        reportNotSaved("the settings cannot be saved to '" + m_FilePath + "' (" + std::strerror(written.error) + ")");
        return false;
    }
    takeFileValues(std::move(laid));
    m_Changes.clear();
    m_ClearedAll = false;
    ++m_WriteCount;
    m_Dirty = false;
    return true;
}

void SettingsStore::set(const std::string& key, Value value)
{
    m_Changes.insert_or_assign(key, value);
    m_Values.insert_or_assign(key, std::move(value));
    m_Dirty = true;
    write();
}

void SettingsStore::noteRemoval(const std::string& key)
{
    m_Changes.insert_or_assign(key, std::nullopt);
    m_Values.erase(key);
    m_Dirty = true;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const
{
    retryUnreadFile();
    auto it = m_Values.find(key);
    return it == m_Values.end() ? defaultValue : toInteger(it->second).value_or(defaultValue);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const
{
    retryUnreadFile();
    auto it = m_Values.find(key);
    return it == m_Values.end() ? defaultValue : toBool(it->second).value_or(defaultValue);
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) const
{
    retryUnreadFile();
    auto it = m_Values.find(key);
    return it == m_Values.end() ? defaultValue : toFloat(it->second).value_or(defaultValue);
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    retryUnreadFile();
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        return defaultValue;
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : defaultValue;
}

void SettingsStore::setIntegerForKey(const std::string& key, int value)
{
    set(key, value);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value)
{
    set(key, value);
}

void SettingsStore::setFloatForKey(const std::string& key, float value)
{
    set(key, value);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value)
{
    set(key, value);
}

bool SettingsStore::hasKey(const std::string& key) const
{
    retryUnreadFile();
    return m_Values.count(key) != 0;
}

void SettingsStore::removeKey(const std::string& key)
{
    noteRemoval(key);
    write();
}

void SettingsStore::removeKeys(const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
        noteRemoval(key);
    write();
}

void SettingsStore::removeAllKeys()
{
    m_Changes.clear();
    m_ClearedAll = true;
    m_Values.clear();
    m_Dirty = true;
    write();
}

bool SettingsStore::flush()
{
    if (m_FilePath.empty())
        return false;
    return !m_Dirty || write();
}

} // namespace zen
