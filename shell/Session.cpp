// Session files: writing as a run goes, reading all at once for a replay.
#include "shell/Session.h"

#include "shell/Printable.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <string_view>

namespace shell {

namespace {

using nlohmann::json;

constexpr int kFormat = 1;
constexpr std::string_view kFormatKey = "zestora_session";

struct TypeName {
    InputType type;
    std::string_view name;
};

constexpr std::array kTypeNames{
    TypeName{InputType::View, "view"},
    TypeName{InputType::TouchDown, "down"},
    TypeName{InputType::TouchMove, "move"},
    TypeName{InputType::TouchUp, "up"},
    TypeName{InputType::TouchCancel, "cancel"},
    TypeName{InputType::KeyDown, "key_down"},
    TypeName{InputType::KeyUp, "key_up"},
    TypeName{InputType::Background, "background"},
    TypeName{InputType::Foreground, "foreground"},
};

struct KeyName {
    zen::KeyCode key;
    std::string_view name;
};

constexpr std::array kKeyNames{
    KeyName{zen::KeyCode::Unknown, "unknown"}, KeyName{zen::KeyCode::Back, "back"},
    KeyName{zen::KeyCode::Menu, "menu"},       KeyName{zen::KeyCode::Enter, "enter"},
    KeyName{zen::KeyCode::Space, "space"},     KeyName{zen::KeyCode::Left, "left"},
    KeyName{zen::KeyCode::Right, "right"},     KeyName{zen::KeyCode::Up, "up"},
    KeyName{zen::KeyCode::Down, "down"},       KeyName{zen::KeyCode::F11, "f11"},
};

template <class Table, class Value>
std::string_view NameOf(const Table& table, Value value)
{
    for (const auto& row : table) {
        if (row.type == value)
            return row.name;
    }
    return {};
}

bool HasPoint(InputType type)
{
    return type == InputType::View || type == InputType::TouchDown || type == InputType::TouchMove ||
        type == InputType::TouchUp;
}

bool IsKey(InputType type)
{
    return type == InputType::KeyDown || type == InputType::KeyUp;
}

// The settings file may hold any bytes; JSON strings may not.
std::string ToHex(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::optional<std::string> FromHex(std::string_view hex)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::optional<InputType> TypeFromName(std::string_view name)
{
    for (const TypeName& row : kTypeNames) {
        if (row.name == name)
            return row.type;
    }
    return std::nullopt;
}

std::optional<zen::KeyCode> KeyFromName(std::string_view name)
{
    for (const KeyName& row : kKeyNames) {
        if (row.name == name)
            return row.key;
    }
    return std::nullopt;
}

std::string_view KeyToName(zen::KeyCode key)
{
    for (const KeyName& row : kKeyNames) {
        if (row.key == key)
            return row.name;
    }
    return "unknown";
}

Result<> ReadHeader(const json& line, SessionHeader& header)
{
    if (!line.is_object() || !line.contains(kFormatKey) || !line[kFormatKey].is_number_integer())
        return Failure{"not a recorded session (no header line)"};
    if (line[kFormatKey].get<int>() != kFormat)
        return Failure{"a session of format " + line[kFormatKey].dump() + ", this version reads format 1"};
    if (line.contains("version") && line["version"].is_string())
        header.version = line["version"].get<std::string>();
    if (line.contains("options")) {
        if (!line["options"].is_object())
            return Failure{"the header's options are not an object"};
        for (const auto& [name, value] : line["options"].items()) {
            if (!value.is_string())
                return Failure{"the header's option '" + Printable(name, 40) + "' is not a string"};
            header.options[name] = value.get<std::string>();
        }
    }
    if (line.contains("settings_hex")) {
        const json& settings = line["settings_hex"];
        std::optional<std::string> bytes = settings.is_string() ? FromHex(settings.get<std::string>()) : std::nullopt;
        if (!settings.is_null() && !bytes)
            return Failure{"the header's settings are not hexadecimal bytes"};
        header.settings = bytes;
    }
    return {};
}

bool ReadFloat(const json& line, const char* key, float& out)
{
    if (!line.contains(key) || !line[key].is_number())
        return false;
    const double value = line[key].get<double>();
    if (!std::isfinite(value) || std::fabs(value) > 1.0e7)
        return false;
    out = static_cast<float>(value);
    return true;
}

// One event line; a failure when it is not a good one.
Result<> ReadEvent(const json& line, InputEvent& event, bool& isEnd)
{
    if (!line.is_object() || !line.contains("frame") || !line["frame"].is_number_unsigned())
        return Failure{"an event without a frame number"};
    event.frame = line["frame"].get<std::uint64_t>();
    const std::string type = line.contains("type") && line["type"].is_string() ? line["type"].get<std::string>() : "";
    if (type == "end") {
        isEnd = true;
        return {};
    }
    const auto known = TypeFromName(type);
    if (!known)
        return Failure{"an event of unknown type '" + Printable(type, 40) + "'"};
    event.type = *known;
    if (HasPoint(event.type) && (!ReadFloat(line, "x", event.x) || !ReadFloat(line, "y", event.y)))
        return Failure{"a '" + type + "' event without a good x and y"};
    if (IsKey(event.type)) {
        const auto key = line.contains("key") && line["key"].is_string() ? KeyFromName(line["key"].get<std::string>())
                                                                         : std::nullopt;
        if (!key)
            return Failure{"a key event without a known key"};
        event.key = *key;
    }
    return {};
}

// In the background the game steps no frames, so a recording run sends every event
// up to the foreground, and its end, in the frame it went there. A later frame cannot
// be replayed (the replay would wait there for ever): such a session is refused.
constexpr std::uint64_t kInForeground = ~std::uint64_t(0);

Result<> CheckBackground(const InputEvent& event, bool isEnd, std::uint64_t& backgroundSince)
{
    if (backgroundSince != kInForeground && event.frame != backgroundSince) {
        return Failure{(isEnd ? "the session ends at frame " : "frame ") + std::to_string(event.frame) +
                       " while the game is in the background from frame " + std::to_string(backgroundSince) +
                       ", where no frames pass"};
    }
    if (!isEnd && event.type == InputType::Background && backgroundSince == kInForeground)
        backgroundSince = event.frame;
    else if (!isEnd && event.type == InputType::Foreground)
        backgroundSince = kInForeground;
    return {};
}

// One event line added to the session (the end line ends it); a failure when the
// line is not a good event, goes back in time or falls in the background.
Result<> AddEvent(const json& line, Session& session, std::uint64_t& backgroundSince)
{
    InputEvent event;
    bool isEnd = false;
    if (Result<> read = ReadEvent(line, event, isEnd); !read)
        return read;
    const std::uint64_t last = session.events.empty() ? 0 : session.events.back().frame;
    if (event.frame < last)
        return Failure{"frame " + std::to_string(event.frame) + " comes after frame " + std::to_string(last)};
    if (Result<> checked = CheckBackground(event, isEnd, backgroundSince); !checked)
        return checked;
    if (isEnd) {
        session.endFrame = event.frame;
        session.complete = true;
    } else {
        session.events.push_back(event);
    }
    return {};
}

} // namespace

Result<Session> LoadSession(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Failure{"cannot read the session '" + path + "'"};
    Session session;
    std::string text;
    std::size_t lineNumber = 0;
    bool headerRead = false;
    std::uint64_t backgroundSince = kInForeground;
    // One byte more than the longest line and its line end: a line that fills it is too
    // long. Left unfilled: a session is read often (every replay, the tests), mostly short.
    // One per thread, kept for its next read: a fresh megabyte for every load is what
    // reading many sessions (the fuzz target's millions) would spend most of its time on.
    constexpr std::size_t kBufferBytes = kMaxSessionLineBytes + 2;
    thread_local const std::unique_ptr<char[]> buffer(new char[kBufferBytes]); // filled by each read before use
    for (;;) {
        in.getline(buffer.get(), std::streamsize(kBufferBytes));
        const std::size_t got = std::size_t(in.gcount());
        if (got == 0 && in.eof())
            break;
        ++lineNumber;
        const std::string where = "session '" + path + "', line " + std::to_string(lineNumber) + ": ";
        if (in.fail() && !in.eof())
            return Failure{where + "longer than any session has (more than " + std::to_string(kMaxSessionLineBytes) +
                           " bytes)"};
        // getline stops at the end of the file without a line end: the last line.
        const bool cutShort = in.eof();
        text.assign(buffer.get(), got - (cutShort ? 0 : 1));
        in.clear(in.rdstate() & std::ios::eofbit);
        if (text.size() > kMaxSessionLineBytes)
            return Failure{where + "longer than any session has (more than " + std::to_string(kMaxSessionLineBytes) +
                           " bytes)"};
        if (text.empty())
            continue;
        if (session.complete)
            return Failure{where + "lines after the end line"};
        const json line = json::parse(text, nullptr, false);
        if (line.is_discarded() && cutShort && headerRead)
            break; // the line the run was writing when it died
        if (line.is_discarded())
            return Failure{where + "not JSON"};
        const Result<> read = headerRead ? AddEvent(line, session, backgroundSince) : ReadHeader(line, session.header);
        if (!read)
            return Failure{where + read.failure().message};
        headerRead = true;
    }
    if (!headerRead)
        return Failure{"the session '" + path + "' is empty"};
    if (!session.complete)
        session.endFrame = session.events.empty() ? 0 : session.events.back().frame;
    return session;
}

Result<> SessionWriter::open(const std::string& path, const SessionHeader& header)
{
    json line;
    line[std::string(kFormatKey)] = kFormat;
    line["version"] = header.version;
    line["options"] = json::object();
    for (const auto& [name, value] : header.options)
        line["options"][name] = value;
    line["settings_hex"] = header.settings ? json(ToHex(*header.settings)) : json(nullptr);
    // Replacing bad UTF-8 keeps a stray byte in an option from losing the whole session.
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    // A session no replay would read is not begun.
    if (text.size() > kMaxSessionLineBytes)
        return Failure{"cannot record the session '" + path + "': the settings file is too large to go with it"};
    m_Out.open(path, std::ios::binary | std::ios::trunc);
    if (!m_Out)
        return Failure{"cannot write the session '" + path + "'"};
    writeLine(text);
    if (!m_Out) {
        m_Out.close();
        return Failure{"cannot write the session '" + path + "'"};
    }
    return {};
}

bool SessionWriter::write(const InputEvent& event)
{
    if (!m_Out.is_open())
        return true;
    json line;
    line["frame"] = event.frame;
    line["type"] = NameOf(kTypeNames, event.type);
    if (HasPoint(event.type)) {
        line["x"] = event.x;
        line["y"] = event.y;
    }
    if (IsKey(event.type))
        line["key"] = KeyToName(event.key);
    return writeLine(line.dump());
}

bool SessionWriter::finish(std::uint64_t endFrame)
{
    if (!m_Out.is_open())
        return true;
    json line;
    line["frame"] = endFrame;
    line["type"] = "end";
    bool written = writeLine(line.dump());
    m_Out.close();
    return written && !m_Out.fail();
}

bool SessionWriter::writeLine(const std::string& line)
{
    // Once a write failed the stream stays failed: nothing after it is written, so the
    // file never holds a line with a gap before it.
    m_Out << line << '\n';
    m_Out.flush();
    return static_cast<bool>(m_Out);
}

} // namespace shell
