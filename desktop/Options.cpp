// The option table and its parser. Values come as "--name value" or "--name=value".
//
// Written by hand rather than on CLI11 (2.1, as Debian ships it), which was tried: it
// takes the next argument as the value even when it is an option ("--screenshot
// --verbose" would write a file named "--verbose"), quietly reads "--headless=true"
// as the flag, says "--record: 1 required TEXT missing" alike for "--record" at the
// end and for "--record=", and gives unknown and stray arguments as one list with no
// way to tell which came first. Keeping our one-line messages would have meant a scan
// of our own before its parse, which is this parser again.
#include "desktop/Options.h"

#include "desktop/render/Renderers.h"
#include "shell/CommandLine.h"
#include "shell/Printable.h"
#include "engine/base/Numbers.h"
#include "play/PlayRules.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace desktop {

using shell::CheckValue;
using shell::InQuotes;
using shell::IntegerOf;
using shell::kHighestLevel;
using shell::ParseInteger;
using shell::Printable;
using shell::ReadToolArguments;
using shell::Split;
using shell::SplitArgument;
using shell::TakeValue;
using shell::ToolArgument;

namespace {

// Scores are ints in the game and its stored records.
constexpr long long kMaxScore = 2147483647;

using Apply = std::string (*)(Options&, std::string_view value);

// One row of kOptions: how an option is spelt, explained and applied. The command line, recorded
// sessions and the help all read the same rows, so a new option needs only a new row unless it has
// rules with others or names a path. Rows are filled by position, so a new field must keep this
// order.
struct OptionSpec {
    std::string_view name; // without the leading "--"
    std::string_view value; // what the value is, for the help; empty for a flag
    std::string_view help;
    // ParseOptions copies such an option into options.shaping, and ApplyRecordedOptions refuses a
    // name without this mark. Clearing it on an existing option makes sessions that hold the
    // option fail to start.
    bool shapesRun; // recorded in sessions and taken from them on replay
    bool allowedInReplay; // false: the session decides it
    // Returns an empty string when the value was taken, else the reason without the option's name,
    // which the callers put in front. A flag gets an empty value.
    Apply apply;
};

// Infinity and NaN are refused here because NaN compares false with everything: it would pass both
// range tests in ParseSeconds.
std::optional<double> ParseNumber(std::string_view text)
{
    const std::optional<double> value = zen::parseWholeNumber<double>(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::string ParseSeconds(std::string_view text, std::optional<double>& out)
{
    const auto value = ParseNumber(text);
    // Tested first so that a number beyond the limit gets a message of its own; text that is no
    // number falls through to the next test. out is written only when both pass.
    if (value && *value > kMaxRunSeconds)
        return InQuotes(text) + " is too large (at most " + std::to_string(std::llround(kMaxRunSeconds)) + " seconds)";
    if (!value || *value < 0.0)
        return InQuotes(text) + " is not a number of seconds (0 or more)";
    out = *value;
    return {};
}

// Takes these six words exactly, in lower case. On anything else, the empty value included, out
// keeps what it had, which leaves the host's default in place.
std::string ParseSwitch(std::string_view text, bool& out)
{
    if (text == "1" || text == "yes" || text == "on") {
        out = true;
        return {};
    }
    if (text == "0" || text == "no" || text == "off") {
        out = false;
        return {};
    }
    return InQuotes(text) + " is not yes or no";
}

std::string ParseWindowSize(std::string_view text, Options& options)
{
    // Splits at the first x only. In 800x480x2 the second part is 480x2, where the number stops
    // before the end, so the size is refused.
    const auto x = text.find('x');
    int width = 0;
    int height = 0;
    const auto parse = [](std::string_view part, int& out) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
        // from_chars reports overflow through its error code and stops at the first character it
        // cannot use. Comparing end with the end of the part is what refuses trailing text such as
        // 960px.
        return error == std::errc() && end == part.data() + part.size() && out >= 64 && out <= 16384;
    };
    if (x == std::string_view::npos || !parse(text.substr(0, x), width) || !parse(text.substr(x + 1), height))
        return InQuotes(text) + " is not a size like 1600x960 (64 to 16384 each way)";
    // Written only after both parts are good, so a bad height never leaves a new width behind.
    options.windowWidth = width;
    options.windowHeight = height;
    return {};
}

// The cast is lossless because the limits passed in by the rows of kOptions all fit an int, the
// largest being 2147483647. A new caller must keep to that.
std::string ParseIntegerInto(std::string_view text, int& out, long long low, long long high)
{
    const auto value = ParseInteger(text, low, high);
    if (!value)
        return InQuotes(text) + " is not a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    out = static_cast<int>(*value);
    return {};
}

// The levels --level takes, said the same way in the help and in the error.
static_assert(kLastGeneratedLevel == 999 && kHighestLevel == 1000000, "say the new range in kLevelRange");
// A macro because the range is pasted between string literals in kLevelHelp at compile time, which
// a string_view cannot do. It is undefined again as soon as both constants exist.
#define ZESTORA_LEVEL_RANGE "1 to 999; 1000 to 1000000 a bonus stage"
constexpr std::string_view kLevelRange = ZESTORA_LEVEL_RANGE;
constexpr std::string_view kLevelHelp = "with --play --mode 2: the level (" ZESTORA_LEVEL_RANGE ")";
#undef ZESTORA_LEVEL_RANGE

// Apart from ParseIntegerInto only for its message, which tells ordinary levels from bonus stages
// instead of naming one plain range.
std::string ParseLevel(std::string_view text, int& out)
{
    const auto value = ParseInteger(text, 1, kHighestLevel);
    if (!value)
        return InQuotes(text) + " is not a level (" + std::string(kLevelRange) + ")";
    out = static_cast<int>(*value);
    return {};
}

// The form for options whose absence matters: out stays empty unless a good value was given, so a
// score of 0 that was typed differs from no score at all. The inner call picks the int overload,
// since value is a plain int.
std::string ParseIntegerInto(std::string_view text, std::optional<int>& out, long long low, long long high)
{
    int value = 0;
    std::string error = ParseIntegerInto(text, value, low, high);
    if (error.empty())
        out = value;
    return error;
}

std::string NeedsText(std::string_view text, std::string& out)
{
    // An empty string in Options means that the option was not given, and the checks below test
    // for just that. Taking "--record=" as it stands would drop the request without a word.
    if (text.empty())
        return "needs a non-empty value";
    out = std::string(text);
    return {};
}

// The order here is the order in the help. Each apply function looks at its own value only, and
// rules between options wait until all are read, so options may come in any order. When one is
// repeated, the last value wins.
const std::array kOptions{
    OptionSpec{"help", "", "print this help and exit", false, true,
               [](Options& o, std::string_view) {
                   o.help = true;
                   return std::string();
               }},
    OptionSpec{"version", "", "print the version and exit", false, true,
               [](Options& o, std::string_view) {
                   o.version = true;
                   return std::string();
               }},
    OptionSpec{"headless", "", "run without a window or audio device, as fast as the machine goes", false, true,
               [](Options& o, std::string_view) {
                   o.headless = true;
                   return std::string();
               }},
    OptionSpec{"renderer", "NAME", "sdl (the default) or gles2: the OpenGL ES 2 renderer (headless: on EGL)", false,
               true,
               [](Options& o, std::string_view v) {
                   // The refusal is passed on as the error, and the renderer's name is stored only
                   // when there is none.
                   if (std::string refused = RefuseRenderer(v); !refused.empty())
                       return refused;
                   o.renderer = std::string(v);
                   return std::string();
               }},
    OptionSpec{"draw-every-frame", "", "headless: draw every frame (unseen), to walk the drawing code too", false, true,
               [](Options& o, std::string_view) {
                   o.drawEveryFrame = true;
                   return std::string();
               }},
    OptionSpec{"seconds", "N", "simulated seconds to run (headless default: 10; a window closes after them)", false,
               false, [](Options& o, std::string_view v) { return ParseSeconds(v, o.seconds); }},
    OptionSpec{"screenshot", "FILE", "write the frame at --at seconds to FILE as PNG", false, true,
               [](Options& o, std::string_view v) { return NeedsText(v, o.screenshotFile); }},
    OptionSpec{"screenshot-host-overlay", "", "draw what the host shows (videos, ads, notices) into the screenshot",
               false, true,
               [](Options& o, std::string_view) {
                   o.screenshotHostOverlay = true;
                   return std::string();
               }},
    OptionSpec{"at", "SECONDS", "simulated time of the screenshot and the scene dump (default 0)", false, true,
               [](Options& o, std::string_view v) { return ParseSeconds(v, o.screenshotAt); }},
    OptionSpec{"dump-scene", "FILE", "write the scene at --at seconds to FILE as JSON", false, true,
               [](Options& o, std::string_view v) { return NeedsText(v, o.dumpSceneFile); }},
    OptionSpec{"host-log", "FILE", "write every host call and callback to FILE, one JSON line each", false, true,
               [](Options& o, std::string_view v) { return NeedsText(v, o.hostLogFile); }},
    OptionSpec{"sound-log", "FILE", "write every sound request to FILE, one JSON line each", false, true,
               [](Options& o, std::string_view v) { return NeedsText(v, o.soundLogFile); }},
    OptionSpec{"record", "FILE", "write every input event and what shapes the run to FILE", false, true,
               [](Options& o, std::string_view v) { return NeedsText(v, o.recordFile); }},
    OptionSpec{"replay", "FILE", "play a recorded session back (with --headless: as fast as possible)", false, true,
               [](Options& o, std::string_view v) { return NeedsText(v, o.replayFile); }},
    OptionSpec{"data-dir", "DIR", "keep settings and leaderboards in DIR (default: the user's data folder)", false,
               false, [](Options& o, std::string_view v) { return NeedsText(v, o.dataDir); }},
    OptionSpec{"content-dir", "DIR", "load art, fonts and sounds from DIR", false, true,
               [](Options& o, std::string_view v) { return NeedsText(v, o.contentDir); }},
    OptionSpec{"window-size", "WxH", "size of the window at start (default 800x480)", false, true,
               [](Options& o, std::string_view v) { return ParseWindowSize(v, o); }},
    OptionSpec{"fullscreen", "", "start in full screen (F11 toggles it)", false, true,
               [](Options& o, std::string_view) {
                   o.fullscreen = true;
                   return std::string();
               }},
    OptionSpec{"verbose", "", "print what the host would show (ads, leaderboard uploads) on stderr", false, true,
               [](Options& o, std::string_view) {
                   o.verbose = true;
                   return std::string();
               }},
    OptionSpec{"play", "", "start straight in a play scene (with --mode, and --level in mode 2)", true, false,
               [](Options& o, std::string_view) {
                   o.play = true;
                   return std::string();
               }},
    OptionSpec{"mode", "M", "with --play: 1 the long scored game, 2 the level mode", true, false,
               [](Options& o, std::string_view v) { return ParseIntegerInto(v, o.playMode, 1, 2); }},
    OptionSpec{"level", "L", kLevelHelp, true, false,
               [](Options& o, std::string_view v) { return ParseLevel(v, o.playLevel); }},
    OptionSpec{"lives", "N", "with --play --mode 2: lives at the start (1 to 3, default 3)", true, false,
               [](Options& o, std::string_view v) { return ParseIntegerInto(v, o.playLives, 1, 3); }},
    OptionSpec{"total-score", "T", "with --play --mode 2: total score at the start (default 0)", true, false,
               [](Options& o, std::string_view v) { return ParseIntegerInto(v, o.playTotalScore, 0, kMaxScore); }},
    OptionSpec{"score", "S", "with --play --mode 1: score at the start (default 0)", true, false,
               [](Options& o, std::string_view v) { return ParseIntegerInto(v, o.playScore, 0, kMaxScore); }},
    OptionSpec{"bot", "", "let the built-in player play (from the main menu: the mode of --mode, default 2)", false,
               false,
               [](Options& o, std::string_view) {
                   o.bot = true;
                   return std::string();
               }},
    OptionSpec{"bot-seed", "N", "seed of the built-in player's own choices (default 1)", false, false,
               [](Options& o, std::string_view v) { return ParseIntegerInto(v, o.botSeed, 0, 2147483647); }},
    OptionSpec{"end-after-levels", "N", "end the run once N levels have ended", false, false,
               [](Options& o, std::string_view v) { return ParseIntegerInto(v, o.endAfterLevels, 1, 1000000); }},
    OptionSpec{"video-ready", "yes|no", "a rewarded video is ready to play (default yes)", true, false,
               [](Options& o, std::string_view v) { return ParseSwitch(v, o.host.videoReady); }},
    OptionSpec{"gift-ready", "yes|no", "a gift video is ready to play (default yes)", true, false,
               [](Options& o, std::string_view v) { return ParseSwitch(v, o.host.giftReady); }},
    OptionSpec{"icon-ready", "yes|no", "the host has an icon ad (default no)", true, false,
               [](Options& o, std::string_view v) { return ParseSwitch(v, o.host.iconReady); }},
    OptionSpec{"native-ready", "yes|no", "the host has a native ad (default no)", true, false,
               [](Options& o, std::string_view v) { return ParseSwitch(v, o.host.nativeReady); }},
    OptionSpec{"video-end", "watched|skipped", "how a rewarded video ends (default watched)", true, false,
               [](Options& o, std::string_view v) {
                   if (v != "watched" && v != "skipped")
                       return InQuotes(v) + " is not watched or skipped";
                   // The test above has left only two words, so whatever is not watched is
                   // skipped.
                   o.host.videoEndStatus = v == "watched" ? 1 : 2;
                   return std::string();
               }},
    OptionSpec{"video-seconds", "N", "simulated length of a video in game seconds (default 3)", true, false,
               [](Options& o, std::string_view v) {
                   // ParseSeconds writes to an optional, so the value lands in a local one first
                   // and is copied only on success. A bad value leaves the default length alone.
                   std::optional<double> seconds;
                   std::string error = ParseSeconds(v, seconds);
                   if (error.empty())
                       o.host.videoSeconds = *seconds;
                   return error;
               }},
};

// --- One rule for every command line ------------------------------------------------
// The game's options, the tools' arguments and a session's recorded options are split
// and checked alike, by shell/CommandLine.h.

const OptionSpec* FindOption(std::string_view name)
{
    // Names match whole and exactly, so a shortened option is unknown. The pointer leads into a
    // constant table that lasts as long as the program, so callers may keep it.
    for (const OptionSpec& entry : kOptions) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// Asks what was written, not what the field holds, so an option given with its default value still
// counts and still has to obey the rules between options.
bool IsGiven(const std::vector<const OptionSpec*>& given, std::string_view name)
{
    for (const OptionSpec* entry : given) {
        if (entry->name == name)
            return true;
    }
    return false;
}

// The rules of the start of play, which a recorded session's options keep as the
// command line does. `bot`: the built-in player plays, which lets --mode stand alone
// (a session does not record the bot, so a session's --mode may always stand alone).
std::string CheckPlayStart(const Options& options, const std::vector<const OptionSpec*>& given, bool bot)
{
    const auto isGiven = [&given](std::string_view name) { return IsGiven(given, name); };
    // --mode takes only 1 or 2, so 0 can only mean that no mode was given.
    if (options.play && options.playMode == 0)
        return "--play needs --mode 1 or --mode 2";
    // The built-in player excuses --mode alone: "--bot --mode 1" passes, while "--bot --level 5"
    // is refused.
    if (!options.play && (isGiven("level") || (isGiven("mode") && !bot)))
        return "--mode and --level need --play (--mode also goes with --bot)";
    if (!options.play && (isGiven("lives") || isGiven("total-score") || isGiven("score")))
        return "--lives, --total-score and --score need --play";
    // These three belong to the level mode: "--play --mode 1 --lives 2" ends here with "--lives
    // needs --mode 2".
    for (const char* name : {"level", "lives", "total-score"}) {
        if (isGiven(name) && options.playMode != 2)
            return "--" + std::string(name) + " needs --mode 2";
    }
    if (isGiven("score") && options.playMode != 1)
        return "--score needs --mode 1";
    return {};
}

// Rules between options, once each has been read on its own.
std::string CheckCombination(const Options& options, const std::vector<const OptionSpec*>& given)
{
    // The rules run in a fixed order and the first broken one is the answer, so a command line
    // with several mistakes hears of one at a time.
    if (std::string error = CheckPlayStart(options, given, options.bot); !error.empty())
        return error;
    if (IsGiven(given, "bot-seed") && !options.bot)
        return "--bot-seed needs --bot";
    if (!options.recordFile.empty() && !options.replayFile.empty())
        return "--record and --replay cannot be used together";
    if (options.screenshotHostOverlay && options.screenshotFile.empty())
        return "--screenshot-host-overlay needs --screenshot";
    // One time serves both the picture and the scene dump, so either of them is enough to justify
    // it.
    if (options.screenshotAt && options.screenshotFile.empty() && options.dumpSceneFile.empty())
        return "--at needs --screenshot or --dump-scene";
    // Compared only when both were given; the default length of a headless run plays no part.
    // Equal times pass, so "--at 5 --seconds 5" is accepted.
    if (options.screenshotAt && options.seconds && *options.screenshotAt > *options.seconds)
        return "--at is after the end of the run (--seconds)";
    if (!options.replayFile.empty()) {
        // given keeps the order of the command line, so the message names the first offending
        // option as typed.
        for (const OptionSpec* entry : given) {
            if (!entry->allowedInReplay)
                return "--" + std::string(entry->name) + " cannot be used with --replay: the session decides it";
        }
    }
    return {};
}

// --- Paths ----------------------------------------------------------------------------
// A path is taken as the shell user means it: relative to the current folder. It is
// made absolute here, so that nothing later (the content's own relative references,
// a search path joined to a name) can take it from anywhere else. A path the game
// cannot use is a bad command line now rather than a black screen or a lost file
// at the end of the run.

namespace fs = std::filesystem;

// Normalises by text alone, without following links: in /home/u/game, ../a.png becomes
// /home/u/a.png. When the current folder cannot be found, the path comes back unchanged.
std::string Absolute(const std::string& path)
{
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

// access answers for the process's real user, not its effective one. On a folder, X_OK is the
// right to reach the entries inside, which is why the folder checks ask for it beside R_OK or
// W_OK.
bool CanUse(const fs::path& path, int mode)
{
    return ::access(path.c_str(), mode) == 0;
}

// An existing folder the game can list and read.
std::string CheckReadableFolder(std::string_view option, std::string& path)
{
    // Rewrites the caller's string, so from here on the options hold the absolute path, and the
    // messages below show it in full.
    path = Absolute(path);
    std::error_code error;
    // The error_code form does not throw. A path that cannot be examined gives false and so reads
    // as one that does not exist.
    if (!fs::exists(path, error))
        return "--" + std::string(option) + ": the folder '" + path + "' does not exist";
    if (!fs::is_directory(path, error))
        return "--" + std::string(option) + ": '" + path + "' is not a folder";
    if (!CanUse(path, R_OK | X_OK))
        return "--" + std::string(option) + ": the folder '" + path + "' cannot be read";
    return {};
}

// A data folder may be made by the run (a first start), but one that is there must be
// a folder the game can read and write.
std::string CheckDataFolder(std::string& path)
{
    path = Absolute(path);
    std::error_code error;
    // A missing folder is accepted but not made here.
    if (!fs::exists(path, error))
        return {};
    if (!fs::is_directory(path, error))
        return "--data-dir: '" + path + "' is not a folder";
    if (!CanUse(path, R_OK | W_OK | X_OK))
        return "--data-dir: the folder '" + path + "' cannot be read and written";
    return {};
}

std::string CheckReadableFile(std::string_view option, std::string& path)
{
    path = Absolute(path);
    std::error_code error;
    if (!fs::exists(path, error))
        return "--" + std::string(option) + ": the file '" + path + "' does not exist";
    // Refuses a folder rather than asking for a regular file, so a pipe or a device can still be
    // read as a session.
    if (fs::is_directory(path, error))
        return "--" + std::string(option) + ": '" + path + "' is a folder, not a file";
    if (!CanUse(path, R_OK))
        return "--" + std::string(option) + ": the file '" + path + "' cannot be read";
    return {};
}

// A file the run will write: its folder must be there and writable.
std::string CheckWritableFile(std::string_view option, std::string& path)
{
    path = Absolute(path);
    std::error_code error;
    // A file that is not there yet gives false and goes on to the test of its folder.
    if (fs::is_directory(path, error))
        return "--" + std::string(option) + ": '" + path + "' is a folder, not a file";
    // Relies on the path having been made absolute: a bare name such as shot.png has an empty
    // parent, which the next test would refuse.
    const fs::path folder = fs::path(path).parent_path();
    if (!fs::is_directory(folder, error))
        return "--" + std::string(option) + ": the folder '" + folder.string() + "' does not exist";
    if (!CanUse(folder, W_OK | X_OK))
        return "--" + std::string(option) + ": the folder '" + folder.string() + "' cannot be written";
    return {};
}

// What a path names once resolved: its canonical form (links followed, so far as the
// path exists), and the file itself (device and inode) when it is there, which catches
// hard links and bind mounts too.
struct FileIdentity {
    fs::path resolved;
    // Empty while nothing exists at the path; SameFile then has only the resolved name to go by.
    std::optional<std::pair<dev_t, ino_t>> file;
    bool device = false; // /dev/null and its kind take any number of writers
};

FileIdentity IdentityOf(const std::string& path)
{
    FileIdentity identity;
    std::error_code error;
    // Resolves links in the part of the path that exists and normalises the rest, so two spellings
    // of an output that has not been written yet still compare equal.
    identity.resolved = fs::weakly_canonical(path, error);
    if (error)
        identity.resolved = fs::path(path).lexically_normal();
    struct stat status { };
    // stat follows links, so a link and its target give the same device and inode.
    if (::stat(path.c_str(), &status) == 0) {
        identity.file = std::make_pair(status.st_dev, status.st_ino);
        // Whatever is neither a regular file nor a folder counts as a device, terminals and pipes
        // included.
        identity.device = !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
    }
    return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b)
{
    // Lets several outputs go to /dev/null at once, even though it is one file by name and by
    // inode.
    if (a.device || b.device)
        return false;
    // The names settle files that do not exist yet, and the inode settles those that do, under
    // whatever name they are reached.
    return a.resolved == b.resolved || (a.file && b.file && *a.file == *b.file);
}

// Compares part by part, not as text, so /data/game2/log is not taken to be inside /data/game. The
// folder itself is not inside itself either, because at least one part must be left over after the
// folder's own.
bool Inside(const fs::path& path, const fs::path& folder)
{
    auto at = path.begin();
    for (const fs::path& part : folder) {
        if (part.empty())
            continue; // a trailing separator
        if (at == path.end() || *at != part)
            return false;
        ++at;
    }
    return at != path.end();
}

// Checks each path that was given and makes it absolute in place, the inputs first. Only then are
// the outputs compared with one another, so that comparison works on the final paths.
std::string CheckPaths(Options& options)
{
    std::string error;
    if (!options.contentDir.empty() && !(error = CheckReadableFolder("content-dir", options.contentDir)).empty())
        return error;
    if (!options.dataDir.empty() && !(error = CheckDataFolder(options.dataDir)).empty())
        return error;
    if (!options.replayFile.empty() && !(error = CheckReadableFile("replay", options.replayFile)).empty())
        return error;
    // Holds pointers into the options, so that CheckWritableFile changes the fields themselves.
    // CheckOutputsApart has the same five in a list of its own, and a new output option belongs in
    // both.
    const std::pair<const char*, std::string*> written[] = {
        {"record", &options.recordFile},        {"screenshot", &options.screenshotFile},
        {"dump-scene", &options.dumpSceneFile}, {"host-log", &options.hostLogFile},
        {"sound-log", &options.soundLogFile},
    };
    for (const auto& [option, path] : written) {
        if (!path->empty() && !(error = CheckWritableFile(option, *path)).empty())
            return error;
    }
    return CheckOutputsApart(options, options.dataDir);
}

} // namespace

// Makes sure that no output overwrites another output, the session being replayed or anything in
// the data folder. The folder is a parameter of its own, so a caller can ask about one that the
// options do not name; an empty one skips that last part.
std::string CheckOutputsApart(const Options& options, const std::string& dataDir)
{
    struct Output {
        const char* option;
        FileIdentity identity;
        std::string path;
    };
    std::vector<Output> outputs;
    for (const auto& [option, path] : {std::pair<const char*, const std::string*>{"record", &options.recordFile},
                                       {"screenshot", &options.screenshotFile},
                                       {"dump-scene", &options.dumpSceneFile},
                                       {"host-log", &options.hostLogFile},
                                       {"sound-log", &options.soundLogFile}}) {
        // Each identity is worked out once here, as it costs file system calls and is used in
        // several comparisons below.
        if (!path->empty())
            outputs.push_back({option, IdentityOf(*path), *path});
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Running j up to i meets each pair once and never compares an output with itself. The
        // message names the option listed earlier first.
        for (std::size_t j = 0; j < i; ++j) {
            if (SameFile(outputs[i].identity, outputs[j].identity))
                return "--" + std::string(outputs[j].option) + " and --" + outputs[i].option + " name the same file '" +
                    outputs[i].path + "'";
        }
    }
    if (!options.replayFile.empty()) {
        // Output written over the session would destroy the very recording that is being played
        // back.
        const FileIdentity session = IdentityOf(options.replayFile);
        for (const Output& output : outputs) {
            if (SameFile(output.identity, session))
                return "--" + std::string(output.option) + " names the replayed session '" + output.path + "'";
        }
    }
    if (dataDir.empty())
        return {};
    // The folder's own files by identity too: a link elsewhere to the settings file is
    // the settings file.
    const FileIdentity folder = IdentityOf(dataDir);
    std::vector<FileIdentity> kept;
    std::error_code error;
    // A folder that does not exist yet sets the error at once, so kept stays empty and only the
    // test by name remains. The loop lists direct entries only; deeper files are caught by Inside.
    for (fs::directory_iterator it(dataDir, error), end; !error && it != end; it.increment(error))
        kept.push_back(IdentityOf(it->path().string()));
    for (const Output& output : outputs) {
        // Two ways to clash: the output's resolved path lies under the folder, or it is one of the
        // folder's files reached from elsewhere, as through a hard link. A device is exempt from
        // both.
        bool clash = !output.identity.device && Inside(output.identity.resolved, folder.resolved);
        for (const FileIdentity& file : kept)
            clash = clash || SameFile(output.identity, file);
        if (clash)
            return "--" + std::string(output.option) + ": '" + output.path + "' is in the data folder '" + dataDir +
                "', which keeps the player's settings and records";
    }
    return {};
}

// Reads the arguments left to right and stops at the first error. The options read before it have
// already been applied, so a caller must look at error before using options.
ParsedOptions ParseOptions(std::span<const std::string> args)
{
    ParsedOptions result;
    Options& options = result.options;
    std::vector<const OptionSpec*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // A lone "--" has no special meaning here, and options with a single dash do not exist;
        // both are refused like a stray word.
        if (!arg.starts_with("--") || arg.size() == 2) {
            result.error = "unexpected argument '" + std::string(arg) + "' (see --help)";
            return result;
        }
        SplitArgument split = Split(arg);
        const std::string_view name = split.name;
        const OptionSpec* entry = FindOption(name);
        if (!entry) {
            result.error = "unknown option '--" + std::string(name) + "' (see --help)";
            return result;
        }
        // A flag must come without a value and every other option with one; whether value is empty
        // in the table tells which. The index goes along because the value may be the next
        // argument.
        if (std::string error = TakeValue(args, i, !entry->value.empty(), split); !error.empty()) {
            result.error = std::move(error);
            return result;
        }
        const std::optional<std::string_view> value = split.value;
        if (std::string error = entry->apply(options, value.value_or("")); !error.empty()) {
            result.error = "--" + std::string(name) + ": " + error;
            return result;
        }
        // Kept as the text that was written, not as the parsed number, because
        // ApplyRecordedOptions runs it through the same apply function again. A repeated option
        // overwrites its entry, in step with the field itself.
        if (entry->shapesRun)
            options.shaping[std::string(name)] = std::string(value.value_or(""));
        given.push_back(entry);
    }
    // Help and version are answered whatever else was asked, so "--help --score 5" skips the
    // rules. An unknown option or a bad value has already returned above and still wins.
    if (!options.help && !options.version)
        result.error = CheckCombination(options, given);
    // Comes last because it goes to the disk and rewrites the paths, which is worth doing only for
    // options that agree with each other.
    if (!options.help && !options.version && result.error.empty())
        result.error = CheckPaths(options);
    return result;
}

// Applies a session's options on top of those already in options. The map hands them over in order
// of name, not as typed, which is fine because no apply function depends on another. On failure
// the options before the bad one stay applied.
Result<> ApplyRecordedOptions(Options& options, const std::map<std::string, std::string>& recorded)
{
    // Every name, value and rule as the command line takes them: a session can start no
    // run the command line refuses. A flag is recorded with an empty value.
    std::vector<const OptionSpec*> given;
    for (const auto& [name, value] : recorded) {
        const OptionSpec* entry = FindOption(name);
        // A known option that does not shape the run is refused as well, so a session cannot set
        // an output file or the data folder.
        if (!entry || !entry->shapesRun)
            return Failure{"the session sets '" + Printable(name, 40) + "', which this version does not know"};
        const bool takesValue = !entry->value.empty();
        // A flag with an empty value counts as written without one, as it should be. A flag with
        // text keeps it, so that CheckValue sees a value where none belongs; an option that takes
        // a value always passes on what was recorded, even when empty.
        const std::optional<std::string_view> written =
            takesValue || !value.empty() ? std::optional<std::string_view>(value) : std::nullopt;
        if (std::string error = CheckValue(name, takesValue, written); !error.empty())
            return Failure{"the session's options: " + error};
        if (std::string error = entry->apply(options, value); !error.empty())
            return Failure{"the session's --" + name + ": " + error};
        // Carried over so that shaping describes this run just as if the options had been typed.
        options.shaping[name] = value;
        given.push_back(entry);
    }
    // Only the rules of the start of play are needed: the others in CheckCombination concern
    // options that a session cannot hold, such as --bot-seed, --record and --at.
    if (std::string error = CheckPlayStart(options, given, true); !error.empty())
        return Failure{"the session's options: " + error};
    return {};
}

// Reads the arguments through the shared tool parser and then adds the rules it has no notion of:
// three required arguments, the order of the levels and two separate output files. The first
// problem goes into error, and the other fields count only when that is empty.
BalanceCommand ParseBalanceCommand(std::span<const std::string> args)
{
    constexpr std::string_view kUsage =
        "balance --from A --to B --runs R [--jobs J] [--fixed] [--quiet] [--report FILE.html] [--runs-csv FILE]";
    // Levels as --play takes them; runs and jobs within what one machine can do.
    static constexpr ToolArgument kKnown[] = {{"--from", 1, 999},  {"--to", 1, 999},        {"--runs", 1, 100000},
                                              {"--jobs", 1, 1024}, {"--fixed", 0, 0, true}, {"--quiet", 0, 0, true},
                                              {"--report", 1, 0},  {"--runs-csv", 1, 0}};
    BalanceCommand command;
    // Filled in the order of kKnown, so values[0] is --from and values[7] is --runs-csv. Moving an
    // entry there means changing the indexes below.
    std::vector<std::optional<std::string>> values;
    command.error = ReadToolArguments("balance", kUsage, kKnown, args, values);
    if (!command.error.empty())
        return command;
    if (!values[0] || !values[1] || !values[2]) {
        command.error = "balance: needs --from A --to B --runs R (usage: " + std::string(kUsage) + ")";
        return command;
    }
    command.from = IntegerOf(values[0], 1);
    command.to = IntegerOf(values[1], 1);
    command.runs = IntegerOf(values[2], 1);
    // --jobs itself starts at 1, so 0 can only mean that it was not given.
    command.jobs = IntegerOf(values[3], 0);
    command.fixed = values[4].has_value();
    command.quiet = values[5].has_value();
    command.reportFile = values[6].value_or("");
    command.runsCsvFile = values[7].value_or("");
    // Equal ends are allowed and sweep a single level.
    if (command.from > command.to)
        command.error = "balance: --from is after --to";
    else if (!command.reportFile.empty() && !command.runsCsvFile.empty() &&
             SameFile(IdentityOf(Absolute(command.reportFile)), IdentityOf(Absolute(command.runsCsvFile))))
        command.error = "balance: --report and --runs-csv name the same file";
    return command;
}

// The designer's tools, said where a designer looks first.
constexpr std::string_view kToolsHelp =
    "\nThe level table (docs/levels.md says what every field means):\n"
    "  zestora levels --from A --to B    each row is the level as a fresh start at it\n"
    "                                    plays it (--play --mode 2 --level L); levels\n"
    "                                    1 to 1000000, 1000 and above bonus stages\n"
    "    --seed S                        the generator's seed at the start (default 1,\n"
    "                                    as every process starts)\n"
    "    --sequence                      one sequence of the generator from --seed,\n"
    "                                    level after level, as a run that drew nothing\n"
    "                                    else between levels would meet them\n"
    "The balance sweep: how often the built-in player wins each level\n"
    "  zestora balance --from A --to B --runs R   levels 1 to 999; every run seeds\n"
    "                                    the game's generator with a seed of its own, so\n"
    "                                    runs meet different instances of the level\n"
    "    --jobs J                        processes (default one per core it may run on);\n"
    "                                    the figures do not depend on J\n"
    "    --fixed                         every run meets the same instance (seed 1)\n"
    "    --quiet                         no progress on standard error\n"
    "    --report FILE.html              also writes a page with charts and the table\n"
    "    --runs-csv FILE                 also writes one line per run (CSV)\n";

// Builds the option list from kOptions, so an option shows up here as soon as it has a row. The
// usage lines and the tools' part are plain text and have to be kept in step by hand.
std::string HelpText()
{
    std::string text = "Usage: zestora [OPTION]...\n"
                       "       zestora levels [--seed S] --from A --to B [--sequence]\n"
                       "       zestora balance --from A --to B --runs R [--jobs J] [--fixed] [--quiet]\n"
                       "                       [--report FILE.html] [--runs-csv FILE]\n"
                       "Zestora, the knife-throwing fruit game. With a display it opens a window: the\n"
                       "left mouse button is the finger, Escape or Backspace is Back, F11 toggles full\n"
                       "screen. Every run ends with one JSON line on standard output that sums up the\n"
                       "game state.\n\n"
                       "Options:\n";
    for (const OptionSpec& entry : kOptions) {
        std::string left = std::string("  --").append(entry.name);
        if (!entry.value.empty())
            left.append(" ").append(entry.value);
        // Explanations start at column 28. "  --seconds N" is padded up to it; "  --video-end
        // watched|skipped" has 29 characters, so its explanation moves to the next line. At
        // exactly 28 it moves too, or the two would touch.
        if (left.size() < 28)
            left.resize(28, ' ');
        else
            left.append("\n").append(28, ' ');
        text.append(left).append(entry.help).append("\n");
    }
    text += kToolsHelp;
    text += "\nExit status: 0 when the run ended normally, 1 when it failed, 2 for a bad command line.\n";
    return text;
}

std::string VersionText()
{
#ifdef ZESTORA_VERSION
    // Joined by the compiler, so ZESTORA_VERSION has to be defined as a quoted string.
    return "zestora " ZESTORA_VERSION "\n";
#else
    return "zestora\n";
#endif
}

} // namespace desktop
