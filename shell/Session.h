// Recorded sessions: every input event with the frame it reached the game in, and what
// else shapes a run (the shaping options, the stored settings as the run found them).
// Time is stepped and randomness is fixed, so feeding the same events at the same
// frames reaches the same state.
//
// The file is JSON lines: a header, one line per event, and an "end" line with the
// frame the run stopped at. Lines are flushed as they are written, so a run that dies
// leaves every event up to its death; such a session replays up to its last event.
// A crash or a full disk can cut the last line in the middle: a last line without its
// line end that is not whole JSON is left out, and the replay goes to the event before.
// Depends on nlohmann-json and the engine's key codes.
#pragma once

#include "shell/Result.h"
#include "engine/input/EventListener.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace shell {

enum class InputType {
    View, // the view's frame size changed: x = width, y = height (pixels)
    TouchDown, // x, y in view pixels, origin top left
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp,
    Background, // the window lost focus or was minimised
    Foreground,
};

struct InputEvent {
    std::uint64_t frame = 0; // frames run before the event reached the game
    InputType type = InputType::View;
    float x = 0.0f;
    float y = 0.0f;
    zen::KeyCode key = zen::KeyCode::Unknown;

    bool operator==(const InputEvent&) const = default;
};

struct SessionHeader {
    std::string version; // of the binary that recorded it
    std::map<std::string, std::string> options; // shaping options, as given
    std::optional<std::string> settings; // bytes of the settings file; none: there was none
};

struct Session {
    SessionHeader header;
    std::vector<InputEvent> events;
    std::uint64_t endFrame = 0;
    bool complete = false; // false: the end line is missing (the recording run died)
};

// The longest line a session may hold. The longest a run writes is its header, with
// the settings file in hexadecimal (a real one is a few kilobytes); event lines are
// under a hundred bytes. A longer line is refused before it is read whole.
constexpr std::size_t kMaxSessionLineBytes = std::size_t(1) << 20;

// Reads a session; a failure names the file, the line and what is wrong with it.
Result<Session> LoadSession(const std::string& path);

class SessionWriter {
public:
    // Writes the header at once; fails when the file cannot be made.
    Result<> open(const std::string& path, const SessionHeader& header);
    bool isOpen() const { return m_Out.is_open(); }
    // False once a line could not be written (a full disk, a closed pipe): the session
    // on disk then ends before the run does.
    bool write(const InputEvent& event);
    bool finish(std::uint64_t endFrame);

private:
    bool writeLine(const std::string& line);
    std::ofstream m_Out;
};

} // namespace shell
