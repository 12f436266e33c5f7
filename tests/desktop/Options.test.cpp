// The command line: what it accepts, what it refuses (with one line naming the fault),
// and how a session's recorded options come back on replay.
#include "desktop/Options.h"

#include "desktop/DesktopTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using desktop::Options;
using desktop::ParseOptions;

// The vector parameter lets each test write its command line as a plain braced list.
desktop::ParsedOptions Parse(std::vector<std::string> args)
{
    return ParseOptions(args);
}

// One refused command line. The name becomes part of the test's name, so it must be unique in the
// table and made of letters and digits.
struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    const char* errorPart; // the error must name this
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const RefusedCase& row, std::ostream* out)
{
    *out << row.name;
}

class OptionsRefused : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(OptionsRefused, WithOneLineNamingTheFault)
{
    const auto parsed = Parse(GetParam().args);
    // This also catches a command line that is wrongly accepted: its error is empty, and searching
    // an empty string for a non-empty part gives npos.
    EXPECT_NE(parsed.error.find(GetParam().errorPart), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
}

// Numeric limits are tested just past their edge: 1000000001 seconds against a maximum of
// 1000000000, level 0 and level 1000001, lives 0 and 4. Rows such as RecordAndReplay name files
// that no test creates, yet expect the complaint about the combination, so the parser must report
// conflicting options ahead of a missing file. ReplayWithHostOption puts --replay last to show
// that the conflict is found whatever the order. A new row should break one rule only, or its
// expected text will depend on which check runs first.
INSTANTIATE_TEST_SUITE_P(
    BadCommandLines, OptionsRefused,
    ::testing::Values(
        RefusedCase{"UnknownOption", {"--fly"}, "unknown option '--fly'"},
        RefusedCase{"SingleDash", {"-h"}, "unexpected argument '-h'"},
        RefusedCase{"Positional", {"levels"}, "unexpected argument 'levels'"},
        RefusedCase{"MissingValue", {"--seconds"}, "--seconds needs a value"},
        RefusedCase{"MissingValueAtEnd", {"--headless", "--record"}, "--record needs a value"},
        RefusedCase{"NotANumber", {"--seconds", "ten"}, "'ten' is not a number"},
        RefusedCase{"TrailingJunk", {"--seconds", "5s"}, "'5s' is not a number"},
        RefusedCase{"Negative", {"--seconds=-1"}, "'-1' is not a number"},
        RefusedCase{"Infinite", {"--seconds", "inf"}, "'inf' is not a number"},
        RefusedCase{"NaN", {"--at", "nan", "--screenshot", "x.png"}, "'nan' is not a number"},
        RefusedCase{"TooLong", {"--seconds", "1e12"}, "'1e12' is too large (at most 1000000000 seconds)"},
        RefusedCase{
            "JustTooLong", {"--seconds", "1000000001"}, "'1000000001' is too large (at most 1000000000 seconds)"},
        // A forgotten value must not swallow the option after it.
        RefusedCase{"ValueIsAFlag", {"--screenshot", "--verbose"}, "option --screenshot needs a value"},
        RefusedCase{"DumpValueIsAFlag", {"--dump-scene", "--draw-every-frame"}, "option --dump-scene needs a value"},
        RefusedCase{"ValueIsAnOptionWithItsOwnValue",
                    {"--headless", "--screenshot", "--at", "0.5"},
                    "option --screenshot needs a value"},
        RefusedCase{"FlagWithValue", {"--headless=yes"}, "--headless takes no value"},
        RefusedCase{"EmptyFile", {"--record="}, "--record: needs a non-empty value"},
        RefusedCase{"BadSwitch", {"--video-ready", "maybe"}, "'maybe' is not yes or no"},
        RefusedCase{"BadVideoEnd", {"--video-end", "2"}, "'2' is not watched or skipped"},
        RefusedCase{"BadWindowSize", {"--window-size", "800"}, "'800' is not a size"},
        RefusedCase{"TinyWindow", {"--window-size", "10x10"}, "'10x10' is not a size"},
        RefusedCase{"UnknownRenderer", {"--renderer", "vulkan"}, "'vulkan' is not a renderer (sdl or gles2)"},
        RefusedCase{"AtWithoutScreenshot", {"--headless", "--at", "2"}, "--at needs --screenshot"},
        RefusedCase{"AtAfterTheEnd", {"--seconds", "1", "--screenshot", "a.png", "--at", "2"}, "after the end"},
        RefusedCase{"RecordAndReplay", {"--record", "a", "--replay", "b"}, "cannot be used together"},
        RefusedCase{"ReplayWithSeconds", {"--replay", "a", "--seconds", "3"}, "--seconds cannot be used with --replay"},
        RefusedCase{"ReplayWithHostOption",
                    {"--video-ready", "no", "--replay", "a"},
                    "--video-ready cannot be used with --replay"},
        RefusedCase{"ReplayWithDataDir", {"--replay", "a", "--data-dir", "d"}, "--data-dir cannot be used"},
        RefusedCase{"PlayWithoutMode", {"--play"}, "--play needs --mode"},
        RefusedCase{"ModeWithoutPlay", {"--mode", "1"}, "need --play"},
        RefusedCase{"ModeThree", {"--play", "--mode", "3"}, "'3' is not a whole number from 1 to 2"},
        RefusedCase{"LevelInModeOne", {"--play", "--mode", "1", "--level", "4"}, "--level needs --mode 2"},
        RefusedCase{"LevelZero", {"--play", "--mode", "2", "--level", "0"}, "'0' is not a level"},
        RefusedCase{"LevelTooHigh", {"--play", "--mode", "2", "--level", "1000001"}, "'1000001' is not a level"},
        RefusedCase{"PlayOnReplay", {"--replay", "a", "--play", "--mode", "1"}, "cannot be used with --replay"},
        RefusedCase{"NoLives", {"--play", "--mode", "2", "--lives", "0"}, "'0' is not a whole number from 1 to 3"},
        RefusedCase{"FourLives", {"--play", "--mode", "2", "--lives", "4"}, "'4' is not a whole number from 1 to 3"},
        RefusedCase{"LivesInModeOne", {"--play", "--mode", "1", "--lives", "2"}, "--lives needs --mode 2"},
        RefusedCase{"LivesWithoutPlay", {"--lives", "2"}, "need --play"},
        RefusedCase{"NegativeTotal", {"--play", "--mode", "2", "--total-score", "-5"}, "'-5' is not a whole number"},
        RefusedCase{"HugeTotal", {"--play", "--mode", "2", "--total-score", "3000000000"}, "'3000000000'"},
        RefusedCase{"TotalInModeOne", {"--play", "--mode", "1", "--total-score", "5"}, "--total-score needs --mode 2"},
        RefusedCase{"ScoreInModeTwo", {"--play", "--mode", "2", "--score", "5"}, "--score needs --mode 1"},
        RefusedCase{"FractionalScore", {"--play", "--mode", "1", "--score", "2.5"}, "'2.5' is not a whole number"},
        RefusedCase{"ScoreOnReplay",
                    {"--replay", "a", "--play", "--mode", "1", "--score", "2"},
                    "cannot be used with --replay"},
        RefusedCase{"OverlayWithoutScreenshot", {"--headless", "--screenshot-host-overlay"}, "needs --screenshot"},
        RefusedCase{"EmptyDumpFile", {"--dump-scene="}, "--dump-scene: needs a non-empty value"},
        RefusedCase{"DumpAfterTheEnd", {"--seconds", "1", "--dump-scene", "a.json", "--at", "2"}, "after the end"}),
    [](const auto& row) { return std::string(row.param.name); });

// The same options are given once as separate words and once joined by "=", and both results go
// through the same checks, so the two spellings cannot drift apart.
TEST(Options, ValuesComeEitherWayAndShapingOnesAreKeptForTheSession)
{
    const auto spaced = Parse({"--headless", "--seconds", "2.5", "--video-ready", "no", "--video-end", "skipped"});
    const auto joined = Parse({"--headless", "--seconds=2.5", "--video-ready=no", "--video-end=skipped"});
    for (const auto* parsed : {&spaced, &joined}) {
        ASSERT_EQ(parsed->error, "");
        const Options& o = parsed->options;
        EXPECT_TRUE(o.headless);
        // An exact comparison is fine here, because 2.5 has an exact binary representation.
        EXPECT_EQ(o.seconds, 2.5);
        EXPECT_FALSE(o.host.videoReady);
        // The word "skipped" is turned into the status number 2 for the host, while the shaping
        // map below keeps the word as typed.
        EXPECT_EQ(o.host.videoEndStatus, 2);
        // Only what changes the game's course goes into a recording.
        EXPECT_EQ(o.shaping, (std::map<std::string, std::string>{{"video-end", "skipped"}, {"video-ready", "no"}}));
    }
}

// The way out for a file whose name looks like an option.
TEST(Options, AFileNamedLikeAnOptionIsGivenWithItsFolder)
{
    // With the folder in front, the value begins with "./" and not with "--", so it is not taken
    // for a forgotten value.
    desktop::test::TempFolder folder;
    const std::filesystem::path here = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is changed only for the one call and
    // put back before the ASSERT, which could otherwise leave the test early and strand later
    // tests in this folder.
    std::filesystem::current_path(folder.path());
    const auto parsed = Parse({"--headless", "--screenshot", "./--verbose"});
    std::filesystem::current_path(here);
    ASSERT_EQ(parsed.error, "");
    // Only the last part of the path is compared, so the test holds whether the parser stores the
    // path as given or made absolute.
    EXPECT_EQ(std::filesystem::path(parsed.options.screenshotFile).filename(), "--verbose");
    EXPECT_FALSE(parsed.options.verbose);
}

// The choice of mode and level must reach the shaping map as well as the fields, since a replay
// refuses --play on its own command line and has to get the start from the recording.
TEST(Options, PlayStartIsPartOfWhatARecordingReplays)
{
    const auto parsed = Parse({"--headless", "--play", "--mode", "2", "--level", "12"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.play);
    EXPECT_EQ(parsed.options.playMode, 2);
    EXPECT_EQ(parsed.options.playLevel, 12);
    // A flag has no value to keep, so "play" is stored with an empty string; its presence in the
    // map is what counts. --headless is left out.
    EXPECT_EQ(parsed.options.shaping,
              (std::map<std::string, std::string>{{"level", "12"}, {"mode", "2"}, {"play", ""}}));
}

// Whoever reads the help and then mistypes a level must meet the same range twice.
TEST(Options, TheLevelRangeIsTheSameInTheHelpAndInTheError)
{
    // A value that is no number provokes the error that quotes the allowed range in brackets.
    const std::string error = Parse({"--play", "--mode", "2", "--level", "x"}).error;
    const auto open = error.find('(');
    ASSERT_NE(open, std::string::npos) << error;
    // Everything from the first bracket to the end of the error is taken as the range, so text
    // added after it would have to appear in the help line too.
    const std::string range = error.substr(open);
    const std::string help = desktop::HelpText();
    const auto line = help.find("  --level L");
    ASSERT_NE(line, std::string::npos);
    // The search is narrowed to the one line about --level, so the same range printed for another
    // option cannot satisfy the test.
    const std::string helpLine = help.substr(line, help.find('\n', line) - line);
    EXPECT_NE(helpLine.find(range), std::string::npos) << "help: " << helpLine << "\nerror: " << error;
    // The stated range is also tried out: both ends, 1 and 1000000, and the levels around 1000
    // must be accepted.
    for (const char* level : {"1", "999", "1000", "1001", "1000000"})
        EXPECT_EQ(Parse({"--play", "--mode", "2", "--level", level}).error, "") << level;
}

// Every path option, as a shell user means it: relative to the current folder, and
// refused at once when the run could not use it.
TEST(Options, PathsAreTakenFromTheCurrentFolderAndCheckedAtOnce)
{
    desktop::test::TempFolder folder;
    desktop::test::WriteText(folder.file("file.txt"), "x");
    std::filesystem::create_directories(folder.file("content"));
    // The path is worked out from wherever the test happens to be started, so the test does not
    // depend on that folder.
    const std::string relative =
        std::filesystem::relative(folder.file("content"), std::filesystem::current_path()).string();
    const auto good = Parse({"--headless", "--content-dir", relative, "--data-dir", relative});
    ASSERT_EQ(good.error, "");
    // The relative argument must come back as the absolute folder. Comparing as paths, not
    // strings, ignores differences such as doubled separators.
    EXPECT_EQ(std::filesystem::path(good.options.contentDir), std::filesystem::path(folder.file("content")));
    EXPECT_EQ(std::filesystem::path(good.options.dataDir), std::filesystem::path(folder.file("content")));

    struct Case {
        std::vector<std::string> args;
        const char* errorPart;
    };
    // Three kinds of fault are covered: an input that is missing, a file where a folder is needed
    // or the reverse, and an output whose parent folder does not exist. The output files
    // themselves need not exist, only the folder that is to hold them.
    const Case cases[] = {
        {{"--content-dir", folder.file("none")}, "does not exist"},
        {{"--content-dir", folder.file("file.txt")}, "is not a folder"},
        {{"--data-dir", folder.file("file.txt")}, "is not a folder"},
        {{"--replay", folder.file("none.jsonl")}, "does not exist"},
        {{"--replay", folder.file("content")}, "is a folder"},
        {{"--record", folder.file("no/such/session.jsonl")}, "does not exist"},
        {{"--screenshot", folder.file("content")}, "is a folder"},
        {{"--screenshot", folder.file("no/such/shot.png")}, "does not exist"},
        {{"--dump-scene", folder.file("no/such/scene.json")}, "does not exist"},
        {{"--host-log", folder.file("content")}, "is a folder"},
        {{"--sound-log", folder.file("no/such/sounds.jsonl")}, "does not exist"},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.args);
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << c.args[0] << ": " << parsed.error;
        // The message must begin with the option at fault, so a user who gave several paths knows
        // which one to correct.
        EXPECT_TRUE(parsed.error.starts_with(c.args[0])) << parsed.error;
    }
    // A data folder that is not there yet is made by the run.
    EXPECT_EQ(Parse({"--data-dir", folder.file("new")}).error, "");
    if (::geteuid() != 0) { // the superuser reads every folder
        // Taking away all permissions makes a folder that exists but cannot be listed, which is a
        // different error from a missing one.
        std::filesystem::permissions(folder.file("content"), std::filesystem::perms::none);
        EXPECT_NE(Parse({"--content-dir", folder.file("content")}).error.find("cannot be read"), std::string::npos);
        // Access is given back before the test ends. The check above is an EXPECT, so this line is
        // reached even when it fails.
        std::filesystem::permissions(folder.file("content"), std::filesystem::perms::owner_all);
    }
}

// Like RefusedCase, but the table may also hold command lines that must be accepted, marked by an
// empty errorPart.
struct LevelsCase {
    const char* name;
    std::vector<std::string> args;
    const char* errorPart; // "" when accepted
};

// Declared beside LevelsCase so that GoogleTest finds it and shows the row's name in a failure.
void PrintTo(const LevelsCase& row, std::ostream* out)
{
    *out << row.name;
}

class LevelsCommandLine : public ::testing::TestWithParam<LevelsCase> { };

TEST_P(LevelsCommandLine, AcceptsOnlyWholeArguments)
{
    const auto command = desktop::ParseLevelsCommand(GetParam().args);
    // Accepted rows need a branch of their own: find("") succeeds at position 0 in any string, so
    // without it such a row would pass whatever error came back.
    if (*GetParam().errorPart == '\0') {
        EXPECT_EQ(command.error, "");
    } else {
        EXPECT_NE(command.error.find(GetParam().errorPart), std::string::npos) << command.error;
    }
}

// Both ends of the range are tried: 1 and 1000000 are accepted, 0 and 1000001 refused. In
// Backwards each number is valid alone, so only the comparison of the two can refuse it. In
// SequenceTakesNoValue the flag does not consume the "3", which is then left over as an unexpected
// argument. "1x" must fail as a whole rather than be read as 1.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelsCommandLine,
    ::testing::Values(
        LevelsCase{"Good", {"--seed", "7", "--from", "1", "--to", "30"}, ""},
        LevelsCase{"SeedOptional", {"--from", "1", "--to", "3", "--sequence"}, ""},
        LevelsCase{"BonusStages", {"--from", "999", "--to", "1000000"}, ""},
        LevelsCase{"NegativeLevels", {"--to", "0", "--from", "-3", "--seed", "0"}, "from 1 to 1000000"},
        LevelsCase{"LevelZero", {"--from", "0", "--to", "3"}, "'0' is not a whole number from 1"},
        LevelsCase{"PastTheLast", {"--from", "1", "--to", "1000001"}, "from 1 to 1000000"},
        LevelsCase{"Backwards", {"--from", "5", "--to", "1"}, "levels: --from is after --to"},
        LevelsCase{"SequenceTakesNoValue", {"--from", "1", "--to", "2", "--sequence", "3"}, "unexpected argument '3'"},
        LevelsCase{"MissingTo", {"--seed", "7", "--from", "1"}, "needs --from A --to B"},
        LevelsCase{"NoValue", {"--seed"}, "--seed needs a value"},
        LevelsCase{"NegativeSeed", {"--seed", "-1", "--from", "1", "--to", "2"}, "not a whole number"},
        LevelsCase{"Junk", {"--seed", "1", "--from", "1x", "--to", "2"}, "'1x' is not a whole number"},
        LevelsCase{"Unknown", {"--count", "3"}, "unexpected argument '--count'"}),
    [](const auto& row) { return std::string(row.param.name); });

// The game's options and the tools' arguments follow one rule: "--name value" or
// "--name=value", a flag takes no value, and a value never begins with "--" (it is the
// next option, whose value was forgotten).
TEST(Options, EveryCommandLineReadsValuesByOneRule)
{
    // Selects which of the three parsers a row is given to, so that one table can hold all of them
    // to the same rule.
    enum class Line { Game, Levels, Balance };
    struct Case {
        Line line;
        std::vector<std::string> args;
        const char* errorPart; // "" when accepted
    };
    // A complete, valid set of arguments for the balance tool. Rows add to it, so that a refusal
    // comes from the added part and not from something required being absent.
    const std::vector<std::string> range{"--from", "1", "--to", "2", "--runs", "1"};
    // The base arguments go in front of the row's own. With {"--runs", "--fixed"} the result ends
    // in a second --runs that has no value, and that is the fault expected.
    const auto with = [&range](std::vector<std::string> more) {
        more.insert(more.begin(), range.begin(), range.end());
        return more;
    };
    // Neighbouring rows often give the same fault in both spellings: "--screenshot=--verbose" and
    // "--screenshot --verbose" must end in the same message. An empty value after "=" is a value
    // that was given, so it fails the option's own check: a number option says '' is not a whole
    // number, a file option asks for a non-empty value. In the last row "out" and "./out" are
    // spelled differently but name one file, so the comparison cannot be of the raw text.
    const Case cases[] = {
        {Line::Game, {"--headless", "--seconds=2"}, ""},
        {Line::Game, {"--headless", "--screenshot=--verbose"}, "option --screenshot needs a value"},
        {Line::Game, {"--headless", "--screenshot", "--verbose"}, "option --screenshot needs a value"},
        {Line::Levels, {"--from=3", "--to=5", "--seed=2"}, ""},
        {Line::Levels, {"--from", "3", "--to", "5", "--sequence=1"}, "--sequence takes no value"},
        {Line::Levels, {"--from", "--to", "5"}, "option --from needs a value"},
        {Line::Levels, {"--from=", "--to", "5"}, "'' is not a whole number"},
        {Line::Levels, {"--from=x", "--to", "5"}, "--from: 'x' is not a whole number"},
        {Line::Balance, with({"--jobs=2", "--report=a.html"}), ""},
        {Line::Balance, with({"--report", "--quiet"}), "option --report needs a value"},
        {Line::Balance, with({"--report=--quiet"}), "option --report needs a value"},
        {Line::Balance, with({"--report="}), "--report needs a non-empty value"},
        {Line::Balance, with({"--quiet=yes"}), "--quiet takes no value"},
        {Line::Balance, with({"--runs", "--fixed"}), "option --runs needs a value"},
        {Line::Balance, with({"--", "--fixed"}), "unexpected argument '--'"},
        {Line::Balance, with({"--runs-csv=runs.csv"}), ""},
        {Line::Balance, with({"--report", "out", "--runs-csv", "./out"}), "--report and --runs-csv name the same file"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The error is the only part of the three results that the table compares, so it is copied
        // out here and the checks below are shared.
        switch (c.line) {
        case Line::Game: error = Parse(c.args).error; break;
        case Line::Levels: error = desktop::ParseLevelsCommand(c.args).error; break;
        case Line::Balance: error = desktop::ParseBalanceCommand(c.args).error; break;
        }
        // The arguments are joined again for the failure message, because the rows of this table
        // have no names.
        std::string shown;
        for (const std::string& arg : c.args)
            shown += arg + " ";
        if (*c.errorPart == '\0')
            EXPECT_EQ(error, "") << shown;
        else
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << shown << "-> " << error;
        // Applies to accepted rows too, where the error is empty and the check holds trivially.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // The table looks only at errors. These last checks make sure that a value joined by "=" is
    // also stored, not merely tolerated.
    const auto joined = desktop::ParseBalanceCommand(with({"--jobs=3", "--report=a.html"}));
    EXPECT_EQ(joined.jobs, 3);
    EXPECT_EQ(joined.reportFile, "a.html");
    EXPECT_EQ(desktop::ParseLevelsCommand(std::vector<std::string>{"--from=3", "--to=5"}).from, 3);
}

// The tools' every argument is in the help, and the usage line of an error names them too.
TEST(Options, TheToolsArgumentsAreInTheHelpAndTheUsage)
{
    const std::string help = desktop::HelpText();
    // "--x" is an argument neither tool knows; it is passed only to obtain the error text with the
    // usage in it.
    const std::string levels = desktop::ParseLevelsCommand(std::vector<std::string>{"--x"}).error;
    const std::string balance = desktop::ParseBalanceCommand(std::vector<std::string>{"--x"}).error;
    for (const char* arg : {"--seed", "--sequence"}) {
        // The four spaces in front tie the match to an indented entry of the help, so a mention of
        // the argument inside a sentence is not enough.
        EXPECT_NE(help.find(std::string("    ") + arg), std::string::npos) << arg;
        EXPECT_NE(levels.find(arg), std::string::npos) << arg << ": " << levels;
    }
    // An argument added to the balance tool should be added to this list as well; the test cannot
    // discover it by itself.
    for (const char* arg : {"--jobs", "--fixed", "--quiet", "--report", "--runs-csv"}) {
        EXPECT_NE(help.find(std::string("    ") + arg), std::string::npos) << arg;
        EXPECT_NE(balance.find(arg), std::string::npos) << arg << ": " << balance;
    }
    // The help must say what a levels row stands for by default, since --sequence gives different
    // rows for the same levels.
    EXPECT_NE(help.find("as a fresh start"), std::string::npos);
}

// Each command line here breaks a rule that the OptionsRefused table enforces: --at without
// --screenshot, and --record together with --replay. With --help or --version present, the error
// must stay empty.
TEST(Options, HelpAndVersionWinOverTheRules)
{
    // Asking for help must not be answered with a complaint about the rest.
    EXPECT_EQ(Parse({"--at", "3", "--help"}).error, "");
    EXPECT_TRUE(Parse({"--at", "3", "--help"}).options.help);
    EXPECT_EQ(Parse({"--record", "a", "--replay", "b", "--version"}).error, "");
}

TEST(Options, ReplayMayStillBeWatchedHeadlessOrPhotographed)
{
    desktop::test::TempFolder folder;
    // The replay file has to exist, as paths are checked while parsing, but it may be empty:
    // parsing the options does not judge its contents.
    desktop::test::WriteText(folder.file("s.jsonl"), "");
    const auto parsed =
        Parse({"--replay", folder.file("s.jsonl"), "--headless", "--screenshot", folder.file("a.png"), "--at", "4"});
    EXPECT_EQ(parsed.error, "");
    // The moment 4 is accepted although no --seconds is given. The "after the end" refusal applies
    // when a stated length is shorter than the moment.
    EXPECT_EQ(parsed.options.screenshotAt, 4.0);
}

TEST(Options, AReplayCanBeLookedInsideWithoutChangingIt)
{
    desktop::test::TempFolder folder;
    desktop::test::WriteText(folder.file("s.jsonl"), "");
    // No --screenshot is given here: --dump-scene alone is enough to make --at valid.
    const auto parsed =
        Parse({"--replay", folder.file("s.jsonl"), "--headless", "--dump-scene", folder.file("d.json"), "--at", "1.5",
               "--host-log", folder.file("h.jsonl"), "--sound-log", folder.file("s.log")});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.dumpSceneFile, folder.file("d.json"));
    // The moment is stored in screenshotAt even when only a scene dump was asked for, so the one
    // field serves both outputs.
    EXPECT_EQ(parsed.options.screenshotAt, 1.5);
    EXPECT_EQ(parsed.options.hostLogFile, folder.file("h.jsonl"));
    EXPECT_EQ(parsed.options.soundLogFile, folder.file("s.log"));
    // Looking is not part of the run: nothing of it goes into a recording.
    EXPECT_TRUE(parsed.options.shaping.empty());
}

// Lives and scores are followed from the command line into the shaping map, and the score from
// there back into a new Options, as a recording and its replay would carry it.
TEST(Options, AStartStateIsPartOfWhatARecordingReplays)
{
    // 1 life is the lowest count accepted and 0 the lowest total. A total of 0 that was typed must
    // still be recorded, not dropped as if it had not been given.
    const auto level = Parse({"--play", "--mode", "2", "--level", "6", "--lives", "1", "--total-score", "0"});
    ASSERT_EQ(level.error, "");
    EXPECT_EQ(level.options.playLives, 1);
    EXPECT_EQ(level.options.playTotalScore, 0);
    EXPECT_EQ(level.options.shaping.at("lives"), "1");
    EXPECT_EQ(level.options.shaping.at("total-score"), "0");

    // 2147483647 is the largest signed 32-bit integer, so a conversion through a narrower or less
    // exact type would show up here.
    const auto scored = Parse({"--play", "--mode", "1", "--score", "2147483647"});
    ASSERT_EQ(scored.error, "");
    EXPECT_EQ(scored.options.playScore, 2147483647);
    // A fresh Options receives nothing but the recorded map, so the score it ends up with can only
    // have come from there.
    Options replayed;
    EXPECT_TRUE(desktop::ApplyRecordedOptions(replayed, scored.options.shaping));
    EXPECT_EQ(replayed.playScore, 2147483647);
}

TEST(Options, RecordedOptionsComeBackAndUnknownOnesAreRefused)
{
    Options options;
    // Recorded names carry no leading dashes, unlike the same options on the command line.
    EXPECT_TRUE(desktop::ApplyRecordedOptions(options, {{"video-seconds", "0.5"}, {"gift-ready", "no"}}));
    EXPECT_EQ(options.host.videoSeconds, 0.5);
    EXPECT_FALSE(options.host.giftReady);

    // A session from a newer version, or one edited by hand, is refused, not guessed at.
    const auto refusal = [&options](std::map<std::string, std::string> recorded) {
        const desktop::Result<> applied = desktop::ApplyRecordedOptions(options, recorded);
        return applied ? std::string() : applied.failure().message;
    };
    EXPECT_NE(refusal({{"teleport", "1"}}).find("'teleport'"), std::string::npos);
    // "seconds" is a real option on the command line, but not one that shapes the game, so a
    // recording that contains it is refused just like an unknown name.
    EXPECT_NE(refusal({{"seconds", "3"}}).find("'seconds'"), std::string::npos);
    // Here the name is known and the value is wrong; the message must quote the value.
    EXPECT_NE(refusal({{"video-ready", "perhaps"}}).find("perhaps"), std::string::npos);
}

// A session's options are held to the command line's rules: a hand-edited header can
// start no run that the command line refuses.
TEST(Options, RecordedOptionsKeepTheCommandLinesRules)
{
    struct Case {
        // A map orders its entries by name, so "level" and "lives" come before "play". The rules
        // between options must therefore be judged on the whole set, not entry by entry as they
        // are read.
        std::map<std::string, std::string> recorded;
        const char* errorPart; // "" when accepted
    };
    // The messages are those of the command line, dashes included, although the recorded names
    // have none. The row with only "mode" is the exception to the shared rules: typed as --mode 1
    // without --play it is refused, but from a recording it is accepted.
    const Case cases[] = {
        {{{"play", ""}, {"mode", "2"}, {"level", "5"}, {"lives", "1"}}, ""},
        {{{"play", ""}, {"mode", "1"}, {"score", "40"}}, ""},
        {{{"mode", "1"}}, ""}, // a bot's run from the main menu: the bot itself is not recorded
        {{{"play", ""}}, "--play needs --mode"},
        {{{"level", "5"}}, "need --play"},
        {{{"lives", "2"}, {"mode", "2"}}, "need --play"},
        {{{"play", ""}, {"mode", "1"}, {"lives", "2"}}, "--lives needs --mode 2"},
        {{{"play", ""}, {"mode", "1"}, {"level", "3"}}, "--level needs --mode 2"},
        {{{"play", ""}, {"mode", "2"}, {"score", "3"}}, "--score needs --mode 1"},
        {{{"play", "yes"}, {"mode", "2"}}, "--play takes no value"},
        {{{"video-end", "--watched"}}, "option --video-end needs a value"},
    };
    for (const Case& c : cases) {
        // Each case gets new options, because values applied by one row would otherwise still be
        // set when the next is checked, and could satisfy or break its rules.
        Options options;
        const desktop::Result<> applied = desktop::ApplyRecordedOptions(options, c.recorded);
        const std::string error = applied ? std::string() : applied.failure().message;
        // Rebuilt as name=value pairs to identify the row in a failure, in the map's order rather
        // than the order written above.
        std::string shown;
        for (const auto& [name, value] : c.recorded)
            shown += name + "=" + value + " ";
        if (*c.errorPart == '\0')
            EXPECT_EQ(error, "") << shown;
        else
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << shown << "-> " << error;
    }
}

} // namespace
