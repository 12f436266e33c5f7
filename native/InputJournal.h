// The phone's inputs since the game started, and the recording of them as a session
// the desktop replays (`zestora --replay`): a player's bug report from a phone is the
// run itself.
//
// Every input the game hears is kept with the frame it reached the game in, from the
// launch on, so a recording started late still holds the whole run (a few dozen bytes
// an event; an hour of play is a few megabytes). start() writes the session's header
// (the settings the game found at launch, the host's answers of a phone with no video
// ready) and every event so far, then each new one as it comes; stop() writes the end
// line. The file is flushed a line at a time: a killed app leaves every event up to
// its death.
// Depends on the session format the front ends share (shell/Session.h).
#pragma once

#include "shell/Session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace native {

class InputJournal {
public:
    // A new run: forgets the last one's events and any recording of it.
    void begin(std::optional<std::string> settings);
    void add(shell::InputEvent event);
    // Starts writing `path`; "" when it records, else why not.
    std::string start(const std::string& path);
    // Ends the recording at `endFrame`; false when some of it did not reach the file
    // (or nothing was being recorded).
    bool stop(std::uint64_t endFrame);
    bool isRecording() const { return m_Writer.isOpen(); }

private:
    std::optional<std::string> m_Settings;
    std::vector<shell::InputEvent> m_Events;
    shell::SessionWriter m_Writer;
    std::string m_Path;
    bool m_WriteFailed = false;
};

} // namespace native
