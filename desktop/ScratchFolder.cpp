/*
 * Makes uniquely named folders under the system's temporary folder, and turns the ending signals
 * into a flag the program can poll. While an InterruptCatcher lives, a signal is noted instead of
 * acted on; the caller sees it through Interrupted(), can tidy up, and then calls
 * EndByCaughtSignal().
 */
#include "desktop/ScratchFolder.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

namespace fs = std::filesystem;

constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t g_Caught = 0;
// Catchers may nest: the first installs the handlers, and the last one gone puts the previous ones
// back.
int g_Catchers = 0;
std::array<struct sigaction, kEndingSignals.size()> g_Previous{};

void Catch(int signal)
{
    // The first signal wins; later ones do not replace it.
    if (g_Caught == 0)
        g_Caught = signal;
}

} // namespace

Result<fs::path> SystemTempFolder()
{
    const char* named = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    const fs::path folder = named && *named ? fs::path(named) : fs::path("/tmp");
    std::error_code error;
    const char* from = named && *named ? " (TMPDIR)" : "";
    if (!fs::is_directory(folder, error))
        return Failure{"the temporary folder '" + folder.string() + "'" + from + " is not a folder"};
    // Making an entry in a folder takes both write and search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return Failure{"the temporary folder '" + folder.string() + "'" + from + " cannot be written"};
    return folder;
}

Result<fs::path> MakeScratchFolder(const std::string& prefix)
{
    Result<fs::path> folder = SystemTempFolder();
    if (!folder)
        return folder.failure();
    std::string pattern = (*folder / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data()))
        return Failure{"cannot make a folder in '" + folder->string() + "': " + std::strerror(errno)};
    return fs::path(pattern);
}

InterruptCatcher::InterruptCatcher()
{
    if (g_Catchers++ > 0)
        return;
    struct sigaction action { };
    action.sa_handler = Catch;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        ::sigaction(kEndingSignals[i], &action, &g_Previous[i]);
}

InterruptCatcher::~InterruptCatcher()
{
    if (--g_Catchers > 0)
        return;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        ::sigaction(kEndingSignals[i], &g_Previous[i], nullptr);
}

int Interrupted()
{
    return g_Caught;
}

void EndByCaughtSignal()
{
    const int caught = g_Caught;
    if (caught == 0)
        return;
    // Whatever handler was there before (SDL's asks the window to close) would let the
    // process live on: the process ends as the signal's default ends it.
    ::signal(caught, SIG_DFL);
    ::raise(caught);
    // Reached only if raise() returns, as with a blocked signal; SIGINT (2) then gives status 130.
    std::_Exit(128 + caught);
}

void RestoreDefaultSignals()
{
    for (int signal : kEndingSignals)
        ::signal(signal, SIG_DFL);
}

} // namespace desktop
