// Folders a run or a tool keeps for itself and removes on every way out.
//
// The system's temporary folder is the one TMPDIR names (else /tmp); one that is not a
// folder this user can write is said in one line rather than thrown. A scratch folder
// lives in it under a name of its own (prefix-XXXXXX). While one is kept, SIGINT,
// SIGTERM and SIGHUP are caught instead of ending the process at once: the owner sees
// the signal (Interrupted()), removes what it keeps, then ends the process by the same
// signal (EndByCaughtSignal), so that whoever sent it sees the usual status.
// Depends on POSIX signals and std::filesystem.
#pragma once

#include "desktop/Result.h"

#include <filesystem>
#include <string>

namespace desktop {

// The system's temporary folder, checked.
Result<std::filesystem::path> SystemTempFolder();

// Makes prefix-XXXXXX in the system's temporary folder.
Result<std::filesystem::path> MakeScratchFolder(const std::string& prefix);

// While one lives, the signals that ask a process to end are caught and kept.
class InterruptCatcher {
public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;
};

// The signal caught since the first catcher was made, or 0.
int Interrupted();

// Ends the process by the caught signal, with the handlers the process started with;
// returns when none was caught.
void EndByCaughtSignal();

// A child process's start: the signals back to their defaults (a worker ends when told).
void RestoreDefaultSignals();

} // namespace desktop
