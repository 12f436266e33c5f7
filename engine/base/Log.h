// The one place the engine and the game tell a developer something: a texture that
// cannot be drawn, a renderer that cannot start, content that is missing, settings that
// cannot be saved. On a phone the message goes to the platform's log (logcat, tag
// "zestora"); everywhere else to standard error, one line each.
//
// The last message is kept so that a front end can hand it on (the phone library's
// lastError()). Callable from any thread; an output installed by a front end or a test
// replaces the platform's for every later message.
// Depends on nothing but the platform's log.
#pragma once

#include <functional>
#include <string>

namespace zen {

enum class LogLevel { Info, Warning, Error };

void log(LogLevel level, const std::string& message);
inline void logWarning(const std::string& message) { log(LogLevel::Warning, message); }
inline void logError(const std::string& message) { log(LogLevel::Error, message); }

// The last message of any level, "" before the first.
std::string lastLogMessage();

// Where messages go from now on; nullptr: the platform's log again. Returns the output
// it replaces (nullptr for the platform's), so a caller can put it back.
using LogOutput = std::function<void(LogLevel, const std::string& message)>;
LogOutput setLogOutput(LogOutput output);

} // namespace zen
