// One side of a kill trial (scripts/machine-faults.sh): the writer makes one kind of
// the game's writes over and over, through the game's own paths, until it is killed;
// after each write has returned it prints the step it has reached. The checker then
// starts afresh over the same folder and says whether what it finds is the state of
// the last step printed or of the one after it (the write the kill interrupted):
// never a mix of two, never a damaged or lost file.
//
//   zestora_write_trial write KIND DIR
//   zestora_write_trial check KIND DIR LAST
//
// KIND: settings (a record and the highest level, one write each), leaderboards (a
// best score uploaded to the desktop host), session (a recorded session's events),
// deletion (a record written, then the account deleted).
#include "core/GameGlobalMgr.h"
#include "core/host/HostBridge.h"
#include "desktop/Session.h"
#include "desktop/host/DesktopHost.h"
#include "engine/io/FileUtils.h"
#include "engine/storage/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kBoard = 2;

void Reached(long step)
{
    std::printf("%ld\n", step);
    std::fflush(stdout);
}

zen::SettingsStore& OpenStore(const std::string& dir)
{
    zen::SettingsStore& store = zen::SettingsStore::instance();
    store.setProblemHandler([](zen::SettingsStore::Problem, const std::string& message) {
        std::fprintf(stderr, "not saved: %s\n", message.c_str());
    });
    store.open(dir + "/settings.txt");
    return store;
}

// The bridge owns the host; it lives until the process ends.
DesktopHost& OpenHost(const std::string& dir)
{
    zen::FileUtils::instance().setWritablePath(dir + "/");
    auto host = std::make_unique<DesktopHost>(DesktopHostOptions{}, nullptr);
    DesktopHost& made = *host;
    HostBridge::setBackend(std::move(host));
    return made;
}

desktop::InputEvent EventOf(long step)
{
    desktop::InputEvent event;
    event.frame = static_cast<std::uint64_t>(step);
    event.type = desktop::InputType::TouchDown;
    event.x = static_cast<float>(step % 800);
    event.y = static_cast<float>(step % 480);
    return event;
}

int Write(const std::string& kind, const std::string& dir)
{
    OpenStore(dir);
    OpenHost(dir);
    GameGlobalMgr* global = GameGlobalMgr::instance();
    global->SetGameMode(GameMode::Levels);
    desktop::SessionWriter session;
    if (kind == "session") {
        if (const auto opened = session.open(dir + "/session.rec", desktop::SessionHeader{"trial", {}, {}}); !opened)
            return std::fprintf(stderr, "%s\n", opened.failure().message.c_str()), 1;
    }
    Reached(0);
    for (long step = 1;; ++step) {
        if (kind == "settings") {
            global->SetRecordScore(static_cast<int>(step));
            global->SetTopLevel(static_cast<int>(step));
        } else if (kind == "leaderboards") {
            HostBridge::GoogleUploadLB(static_cast<int>(step), kBoard);
        } else if (kind == "session") {
            if (!session.write(EventOf(step)))
                return 1;
        } else if (step % 2 == 1) {
            global->SetRecordScore(static_cast<int>(step));
        } else {
            zen::SettingsStore::instance().removeAllKeys();
        }
        Reached(step);
    }
}

int Bad(const std::string& what)
{
    std::printf("%s\n", what.c_str());
    return 1;
}

bool Either(long value, long last)
{
    return value == last || value == last + 1;
}

int CheckSettings(const std::string& kind, const std::string& dir, long last)
{
    zen::SettingsStore& store = OpenStore(dir);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".damaged") != std::string::npos)
            return Bad("the settings file was damaged");
    }
    const long record = store.getIntegerForKey("Mode2_Record", -1);
    const long top = store.getIntegerForKey("Top_Level", -1);
    bool fits = false;
    if (kind == "settings") {
        // After step L the file holds (L, L); step L + 1 writes the record, then the
        // level. Nothing written yet reads as (-1, -1).
        const long none = last == 0 ? -1 : last;
        fits = (record == none && top == none) || (record == last + 1 && (top == none || top == last + 1));
    } else {
        // Odd steps write the record, even ones delete every key.
        auto holds = [record, top](long step) { return step % 2 == 1 ? record == step : record < 0 && top < 0; };
        fits = holds(last) || holds(last + 1);
    }
    if (!fits)
        return Bad("record " + std::to_string(record) + " level " + std::to_string(top) + " after step " +
                   std::to_string(last));
    return 0;
}

int CheckLeaderboards(const std::string& dir, long last)
{
    const long best = OpenHost(dir).bestScore(kBoard);
    if (last == 0 && best < 0)
        return 0;
    return Either(best, last) ? 0 : Bad("best score " + std::to_string(best) + " after step " + std::to_string(last));
}

int CheckSession(const std::string& dir, long last)
{
    const auto session = desktop::LoadSession(dir + "/session.rec");
    if (!session)
        return Bad("the session does not load: " + session.failure().message);
    const long events = static_cast<long>(session->events.size());
    if (!Either(events, last))
        return Bad(std::to_string(events) + " events after step " + std::to_string(last));
    for (long i = 0; i < events; ++i) {
        if (!(session->events[static_cast<std::size_t>(i)] == EventOf(i + 1)))
            return Bad("event " + std::to_string(i + 1) + " differs");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string verb = argc > 1 ? argv[1] : "";
    const std::string kind = argc > 2 ? argv[2] : "";
    const bool known = kind == "settings" || kind == "leaderboards" || kind == "session" || kind == "deletion";
    if (!known || (verb == "write" && argc != 4) || (verb == "check" && argc != 5) ||
        (verb != "write" && verb != "check")) {
        std::fprintf(stderr,
                     "usage: zestora_write_trial write KIND DIR | check KIND DIR LAST\n"
                     "KIND: settings, leaderboards, session or deletion\n");
        return 2;
    }
    const std::string dir = argv[3];
    if (verb == "write")
        return Write(kind, dir);
    const long last = std::atol(argv[4]);
    try {
        if (kind == "leaderboards")
            return CheckLeaderboards(dir, last);
        if (kind == "session")
            return CheckSession(dir, last);
        return CheckSettings(kind, dir, last);
    } catch (const std::exception& error) {
        return Bad(std::string("the check failed: ") + error.what());
    }
}
