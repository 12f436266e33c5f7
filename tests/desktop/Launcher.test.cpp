// The zestora binary itself, as scripts run it: exit statuses, the one-line errors,
// the one summary line of a headless run, and a recorded run replayed by a fresh
// process to the same line. No display is used (the window tests have their own).
#include "desktop/DataPaths.h"
#include "desktop/DesktopTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <vector>

extern char** environ;

namespace {

using desktop::test::ReadText;
using desktop::test::TempFolder;
using desktop::test::WithoutWallTime;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the binary with `args` and an environment without a display, on the video
// driver given ("": none chosen, SDL picks one), its standard output to `outPath`
// ("": a file of the folder, read back into the result).
Result RunBinary(const TempFolder& folder, std::vector<std::string> args, const std::string& videoDriver = "x11",
                 std::string outPath = "")
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY=") &&
            !entry.starts_with("SDL_VIDEODRIVER="))
            env.push_back(entry);
    }
    // x11 by default: never a stand-in driver, so no display means no window.
    if (!videoDriver.empty())
        env.push_back("SDL_VIDEODRIVER=" + videoDriver);
    args.insert(args.begin(), ZESTORA_BINARY);

    const bool readOut = outPath.empty();
    if (readOut)
        outPath = folder.file("stdout.txt");
    const std::string errPath = folder.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    Result result;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (readOut)
        result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

int CountLinesOf(const std::string& text, const std::string& prefix)
{
    int lines = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines += text.compare(at, prefix.size(), prefix) == 0;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

class LauncherTest : public ::testing::Test {
protected:
    TempFolder m_Folder;
    TempFolder m_Data;
};

TEST_F(LauncherTest, ABadCommandLineGetsOneLineAndStatusTwo)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--fly"}, std::vector<std::string>{"--headless", "--seconds", "soon"},
          std::vector<std::string>{"--replay", "a", "--record", "b"},
          std::vector<std::string>{"levels", "--from", "5", "--to", "1"},
          std::vector<std::string>{"balance", "--from", "0", "--to", "1", "--runs", "1"}}) {
        const Result result = RunBinary(m_Folder, args);
        EXPECT_EQ(result.status, 2) << args[0];
        EXPECT_TRUE(result.err.starts_with("zestora: ")) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(LauncherTest, HelpAndVersionAnswerOnStandardOutput)
{
    const Result help = RunBinary(m_Folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    // The tools answer --help too, whatever else is on their line.
    for (const char* tool : {"levels", "balance"}) {
        const Result toolHelp = RunBinary(m_Folder, {tool, "--from", "x", "--help"});
        EXPECT_EQ(toolHelp.status, 0) << tool;
        EXPECT_NE(toolHelp.out.find("--sequence"), std::string::npos) << tool;
    }
    const Result version = RunBinary(m_Folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("zestora ")) << version.out;
}

TEST_F(LauncherTest, AHeadlessRunEndsWithOneSummaryLine)
{
    const Result result = RunBinary(m_Folder, {"--headless", "--seconds", "1", "--data-dir", m_Data.path().string()});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
    const auto line = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_TRUE(line.is_object()) << result.out;
    for (const char* key : {"sim_seconds", "frames", "mode", "level", "lives", "total_score", "mode1_record",
                            "mode2_record", "top_level", "wall_seconds"})
        EXPECT_TRUE(line.contains(key)) << key;
    EXPECT_EQ(line["frames"], 60);
    EXPECT_DOUBLE_EQ(line["sim_seconds"].get<double>(), 1.0);
}

TEST_F(LauncherTest, AFreshProcessReplaysARecordedRunToTheSameLine)
{
    const std::string session = m_Folder.file("session.jsonl");
    const Result recorded = RunBinary(m_Folder,
                                      {"--headless", "--seconds", "2.5", "--video-end", "skipped", "--record", session,
                                       "--data-dir", m_Data.path().string()});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const Result replayed = RunBinary(m_Folder, {"--headless", "--replay", session});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(WithoutWallTime(replayed.out), WithoutWallTime(recorded.out));
    EXPECT_NE(ReadText(session).find("\"video-end\":\"skipped\""), std::string::npos);
}

// With no display SDL may fall back to a driver that draws nowhere: a window there
// would play unseen. Only a driver the user chose on purpose may be one of those.
TEST_F(LauncherTest, WithoutADisplayTheWindowIsRefusedWithAHint)
{
    struct Case {
        const char* driver;
        int status;
    };
    // (A run on "offscreen" loads the system's software GL, whose blocks outlive it and
    // would trouble the leak checker of a sanitizer build; "dummy" shows the same rule.)
    for (const Case c : {Case{"x11", 1}, Case{"", 1}, Case{"dummy", 0}}) {
        SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + c.driver);
        const Result result = RunBinary(m_Folder, {"--seconds", "0.2", "--data-dir", m_Data.path().string()}, c.driver);
        EXPECT_EQ(result.status, c.status) << result.err;
        if (c.status == 1) {
            EXPECT_NE(result.err.find("--headless"), std::string::npos) << result.err;
            // Only our own lines: the display libraries SDL tries may print theirs.
            EXPECT_EQ(CountLinesOf(result.err, "zestora: "), 1) << result.err;
            EXPECT_EQ(result.out, "");
        }
    }
}

// A shell user names folders from where they stand: the game's own content folder given
// as a relative path shows the same picture as given whole.
TEST_F(LauncherTest, ARelativeContentFolderIsTakenFromTheCurrentFolder)
{
    std::string warning;
    const std::vector<std::string> builtIn = desktop::ContentSearchPaths("", warning);
    ASSERT_FALSE(builtIn.empty()) << warning;
    const std::string relative = std::filesystem::relative(builtIn.front(), std::filesystem::current_path()).string();
    ASSERT_FALSE(relative.empty());
    ASSERT_FALSE(std::filesystem::path(relative).is_absolute());
    const std::string shot = m_Folder.file("shot.png");
    const Result result = RunBinary(m_Folder,
                                    {"--headless", "--play", "--mode", "1", "--screenshot", shot, "--at", "1",
                                     "--content-dir", relative, "--data-dir", m_Data.path().string()});
    ASSERT_EQ(result.status, 0) << result.err;
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    const std::size_t centre = (std::size_t(height / 2) * width + std::size_t(width / 2)) * 4;
    EXPECT_GT(int(pixels[centre]) + pixels[centre + 1] + pixels[centre + 2], 0) << "the backdrop is drawn";
    stbi_image_free(pixels);
}

TEST_F(LauncherTest, AFolderThatCannotBeUsedIsABadCommandLine)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--content-dir", m_Folder.file("none")},
          std::vector<std::string>{"--headless", "--data-dir", ZESTORA_BINARY},
          std::vector<std::string>{"--headless", "--replay", m_Folder.file("none.jsonl")}}) {
        const Result result = RunBinary(m_Folder, args);
        EXPECT_EQ(result.status, 2) << args[1] << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(args[1]), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

// A data folder that is not there yet passes the command line's checks; when the run
// then cannot make it, the fault is still the named folder's.
TEST_F(LauncherTest, ADataFolderThatCannotBeMadeIsABadCommandLine)
{
    const std::string data = m_Folder.file("plain-file") + "/data";
    desktop::test::WriteText(m_Folder.file("plain-file"), "x");
    const Result result = RunBinary(m_Folder, {"--headless", "--data-dir", data});
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(result.err, "zestora: cannot make the data folder '" + data + "'\n");
    EXPECT_EQ(result.out, "");
}

// Outputs that would destroy each other, the session being replayed or the player's
// records are refused before anything is written, and every file keeps its bytes.
TEST_F(LauncherTest, OutputsOnOneFileOrOnWhatTheRunKeepsAreABadCommandLine)
{
    const std::string kept = "kept\n";
    const std::string x = m_Folder.file("x");
    const std::string session = m_Folder.file("s.jsonl");
    const std::string data = m_Data.path().string();
    const std::string settings = m_Data.file("settings.txt");
    for (const std::string& file : {x, session, settings})
        desktop::test::WriteText(file, kept);
    std::filesystem::create_symlink(x, m_Folder.file("link-to-x"));
    std::filesystem::create_hard_link(settings, m_Folder.file("records"));

    struct Case {
        std::vector<std::string> args;
        const char* errorPart;
    };
    const std::vector<std::string> run{"--headless"};
    const Case cases[] = {
        {{"--host-log", x, "--sound-log", x}, "--host-log and --sound-log name the same file"},
        {{"--record", x, "--host-log", x}, "--record and --host-log name the same file"},
        {{"--dump-scene", x, "--sound-log", x}, "--dump-scene and --sound-log name the same file"},
        {{"--host-log", m_Folder.file("link-to-x"), "--sound-log", x}, "name the same file"},
        {{"--host-log", m_Folder.file("new.jsonl"), "--sound-log", m_Folder.file("sub/../new.jsonl")},
         "name the same file"},
        {{"--replay", session, "--host-log", session}, "--host-log names the replayed session"},
        {{"--replay", session, "--screenshot", session}, "--screenshot names the replayed session"},
        {{"--data-dir", data, "--host-log", settings}, "is in the data folder"},
        {{"--data-dir", data, "--sound-log", m_Data.file("new.jsonl")}, "is in the data folder"},
        {{"--data-dir", data, "--record", m_Folder.file("records")}, "is in the data folder"},
    };
    std::filesystem::create_directories(m_Folder.file("sub"));
    for (const Case& c : cases) {
        std::vector<std::string> args = run;
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result result = RunBinary(m_Folder, args);
        EXPECT_EQ(result.status, 2) << c.args[0] << " " << c.args[2] << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(c.errorPart), std::string::npos) << result.err;
        for (const std::string& file : {x, session, settings})
            EXPECT_EQ(desktop::test::ReadText(file), kept) << file << " after " << c.args[0] << " " << c.args[2];
        EXPECT_FALSE(std::filesystem::exists(m_Data.file("new.jsonl")));
    }

    // Logs that go nowhere may share their nowhere.
    std::vector<std::string> args = run;
    args.insert(args.end(),
                {"--seconds", "0.1", "--data-dir", data, "--host-log", "/dev/null", "--sound-log", "/dev/null"});
    EXPECT_EQ(RunBinary(m_Folder, args).status, 0);
}

// The user's own data folder is guarded as a named one is.
TEST_F(LauncherTest, AnOutputInTheDefaultDataFolderIsABadCommandLine)
{
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", m_Data.path().c_str(), 1);
    const std::filesystem::path folder = m_Data.path() / "brimlake" / "zestora";
    std::filesystem::create_directories(folder);
    const std::string records = (folder / "settings.txt").string();
    const std::string before = "the player's records\n";
    desktop::test::WriteText(records, before);
    const Result result = RunBinary(m_Folder, {"--headless", "--seconds", "0.1", "--host-log", records});
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find("is in the data folder"), std::string::npos) << result.err;
    EXPECT_EQ(desktop::test::ReadText(records), before);
}

// The version a session names is printed with its control bytes shown, not obeyed.
TEST_F(LauncherTest, TheVersionOfASessionIsPrintedEscaped)
{
    const std::string session = m_Folder.file("s.jsonl");
    desktop::test::WriteText(session,
                             "{\"zestora_session\":1,\"version\":\"\\u001b[31mred\\u0000\",\"options\":{},"
                             "\"settings_hex\":null}\n{\"frame\":0,\"type\":\"view\",\"x\":800.0,"
                             "\"y\":480.0}\n{\"frame\":6,\"type\":\"end\"}\n");
    const Result result = RunBinary(m_Folder, {"--headless", "--replay", session});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("version '\\x1b[31mred\\x00'"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(result.err.find('\0'), std::string::npos);
}

// Each thing a run writes, onto a full disk (/dev/full takes the open and refuses
// every byte): the run must fail with one line naming what was lost, never exit 0.
struct FullDiskCase {
    const char* name;
    std::vector<std::string> args;
    bool stdoutFull; // the final line goes to the full disk
    const char* named; // the error line names this
};

void PrintTo(const FullDiskCase& row, std::ostream* out)
{
    *out << row.name;
}

class WriteOntoAFullDisk : public LauncherTest, public ::testing::WithParamInterface<FullDiskCase> { };

TEST_P(WriteOntoAFullDisk, FailsWithOneLineNamingTheFile)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "this system has no /dev/full";
    std::vector<std::string> args = {"--headless", "--seconds", "1", "--data-dir", m_Data.path().string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const Result result = RunBinary(m_Folder, args, "x11", GetParam().stdoutFull ? "/dev/full" : "");
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, WriteOntoAFullDisk,
    ::testing::Values(FullDiskCase{"Screenshot", {"--screenshot", "/dev/full", "--at", "0.5"}, false, "'/dev/full'"},
                      FullDiskCase{"HostLog", {"--host-log", "/dev/full"}, false, "'/dev/full'"},
                      FullDiskCase{"SoundLog", {"--sound-log", "/dev/full"}, false, "'/dev/full'"},
                      FullDiskCase{"SceneDump", {"--dump-scene", "/dev/full", "--at", "0.5"}, false, "'/dev/full'"},
                      FullDiskCase{"Session", {"--record", "/dev/full"}, false, "'/dev/full'"},
                      FullDiskCase{"FinalLine", {}, true, "standard output"},
                      FullDiskCase{"Help", {"--help"}, true, "standard output"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
