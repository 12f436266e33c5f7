// Fuzz target: the command line and the options a session header carries.
//
// An input whose first byte is even is a command line, one argument per line. When it is
// accepted, what it records (its shaping options) is written into a session, read back
// as a replay reads it and applied to a replay's command line: the replay must take it
// and end with the very values the command line gave. An odd first byte makes the rest
// a header's options (name, value, name, value, one a line), applied as a replay
// applies them: a refusal or options, never a crash.
#include "desktop/Options.h"
#include "desktop/Session.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// Every value a shaping option can set.
bool SameRun(const desktop::Options& a, const desktop::Options& b)
{
    const DesktopHostOptions& x = a.host;
    const DesktopHostOptions& y = b.host;
    return a.play == b.play && a.playMode == b.playMode && a.playLevel == b.playLevel && a.playLives == b.playLives &&
        a.playTotalScore == b.playTotalScore && a.playScore == b.playScore && a.shaping == b.shaping &&
        x.videoReady == y.videoReady && x.giftReady == y.giftReady && x.iconReady == y.iconReady &&
        x.nativeReady == y.nativeReady && x.videoEndStatus == y.videoEndStatus && x.videoSeconds == y.videoSeconds;
}

void CommandLine(fuzz::Input& input)
{
    std::vector<std::string> args;
    while (!input.empty())
        args.push_back(input.text('\n'));
    const desktop::ParsedOptions parsed = desktop::ParseOptions(args);
    if (!parsed.error.empty() || parsed.options.help || parsed.options.version)
        return;

    const std::string file = fuzz::Folder("options") + "session.rec";
    desktop::SessionWriter writer;
    FUZZ_CHECK(writer.open(file, desktop::SessionHeader{"fuzz", parsed.options.shaping, std::nullopt}) &&
                   writer.finish(0),
               "the session is written");
    const auto session = desktop::LoadSession(file);
    FUZZ_CHECK(session && session->header.options == parsed.options.shaping,
               "the session gives back the options recorded, unchanged");

    const std::vector<std::string> replayArgs = {"--headless", "--replay", file};
    desktop::ParsedOptions replay = desktop::ParseOptions(replayArgs);
    FUZZ_CHECK(replay.error.empty(), "a replay's command line is accepted");
    FUZZ_CHECK(static_cast<bool>(desktop::ApplyRecordedOptions(replay.options, session->header.options)),
               "the replay takes what the same binary recorded");
    FUZZ_CHECK(SameRun(parsed.options, replay.options), "the replay plays the game the command line asked for");
}

void RecordedOptions(fuzz::Input& input)
{
    std::map<std::string, std::string> recorded;
    while (!input.empty()) {
        std::string name = input.text('\n');
        recorded[name] = input.text('\n');
    }
    desktop::Options options;
    const auto applied = desktop::ApplyRecordedOptions(options, recorded);
    FUZZ_CHECK(applied || !applied.failure().message.empty(), "a refusal says why");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    if (input.byte() % 2 == 0)
        CommandLine(input);
    else
        RecordedOptions(input);
    return 0;
}
