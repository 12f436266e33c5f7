// The desktop host: leaderboards in the data folder, simulated videos on a given
// clock, and the callbacks a phone host would send.
#include "desktop/host/DesktopHost.h"

#include "core/CoreTestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

// Drives a DesktopHost by method name and signature and checks the best scores it keeps on disk,
// its simulated videos, its notices and its warnings. Probe stands in for the surroundings: it
// supplies the clock and records exits, log lines and callbacks to the game. Time moves only when
// a test sets it, and the host takes notice at its next update() or status query. Tests that begin
// with a file or an obstacle in the data folder put it there before the host is made, and a second
// host, or the file's text, shows what was really saved.
struct Probe {
    double time = 0.0;
    int exits = 0;
    std::vector<std::string> log;
    std::vector<std::pair<int, int>> gameCalls;

    // The hooks capture this, so a Probe must stay where it is and outlive its hosts. The tests
    // declare the probe first, which makes it the last of the two to be destroyed. The host is
    // built straight into the caller's variable, with no move.
    DesktopHost make(DesktopHostOptions options = {})
    {
        return DesktopHost(
            options, [this] { return time; }, [this] { ++exits; },
            [this](const std::string& line) { log.push_back(line); },
            [this](int type, int value) { gameCalls.emplace_back(type, value); });
    }
};

// Passes on the host's answer unchanged: an empty optional means that the host does not take this
// method with this signature and these arguments.
std::optional<int> CallHost(DesktopHost& host, std::string_view method, std::string_view signature,
                        std::vector<int> args = {})
{
    return host.callStatic(method, signature, args);
}

int PlayStatus(DesktopHost& host)
{
    // value() throws when the host does not know the call, so a missing method cannot pass for
    // status 0, a video still playing.
    return CallHost(host, "GetVideoADPlayStatus", "()I").value();
}

// Reads the whole file as it stands. A file that cannot be opened gives an empty string, so a
// comparison with the expected text fails.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopHost, KeepsTheBestScorePerBoardAcrossRuns)
{
    CoreTestEnv env;
    Probe probe;
    {
        // The first host is gone before the second is made, so the scores checked afterwards can
        // only have come through the file.
        DesktopHost host = probe.make();
        CallHost(host, "GoogleUploadLB", "(II)V", {300, 0});
        CallHost(host, "GoogleUploadLB", "(II)V", {120, 0}); // lower: kept out
        CallHost(host, "GoogleUploadLB", "(II)V", {900, 1});
        CallHost(host, "GoogleUploadLB", "(II)V", {14, 2});
        EXPECT_EQ(host.bestScore(0), 300);
        EXPECT_EQ(host.leaderboardPath(), (env.folder() / "leaderboards.txt").string());
    }
    DesktopHost again = probe.make();
    EXPECT_EQ(again.bestScore(0), 300);
    EXPECT_EQ(again.bestScore(1), 900);
    EXPECT_EQ(again.bestScore(2), 14);
    // Board 3 was never sent a score, and -1 is the answer for such a board.
    EXPECT_EQ(again.bestScore(3), -1);

    // Only the file itself is left in the folder: no temporary file stays behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(env.folder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"leaderboards.txt"});
}

TEST(DesktopHost, ADamagedLeaderboardFileKeepsItsGoodLines)
{
    CoreTestEnv env;
    // A line counts whole or not at all: "2 7 extra" gives board 2 nothing, not 7. Board 1 takes
    // its score from the later good line, and the second line for board 0 does not lower 250 to
    // 100.
    env.writeFile("leaderboards.txt", "# note\n0 250\n1 abc\n2 7 extra\nrubbish\n1 40\n0 100\n");
    Probe probe;
    DesktopHost host = probe.make();
    EXPECT_EQ(host.bestScore(0), 250);
    EXPECT_EQ(host.bestScore(1), 40);
    EXPECT_EQ(host.bestScore(2), -1);

    CallHost(host, "GoogleUploadLB", "(II)V", {60, 1});
    // A save writes the file anew from the scores in memory, in board order under its own heading,
    // so the note and the bad lines are gone from it.
    EXPECT_EQ(ReadFile(host.leaderboardPath()), "# Zestora leaderboards: board best-score\n0 250\n1 60\n");
}

// The player hears once a run that the best scores are not kept (a full disk, a folder
// in the file's place), and play goes on with them in memory.
TEST(DesktopHost, ASaveThatFailsIsToldOnceWithWhatAndWhy)
{
    CoreTestEnv env;
    // A folder under the file's name makes reading and replacing fail whatever rights the user
    // has. Withdrawn permissions would not stop a test run as root.
    std::filesystem::create_directories(env.folder() / "leaderboards.txt");
    Probe probe;
    std::vector<std::string> warnings; // outlives the host, which may still warn as it goes
    DesktopHost host = probe.make();
    host.setWarningHook([&warnings](const std::string& line) { warnings.push_back(line); });
    CallHost(host, "GoogleUploadLB", "(II)V", {300, 0});
    CallHost(host, "GoogleUploadLB", "(II)V", {400, 0});
    CallHost(host, "GoogleUploadLB", "(II)V", {50, 1});
    // Three uploads fail to save, yet there is one warning. The checks below want it to name the
    // path and the system's reason, all on one line.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(host.leaderboardPath()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(std::strerror(EISDIR)), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
    EXPECT_EQ(host.bestScore(0), 400);
    EXPECT_EQ(host.bestScore(1), 50);
    // The failed saves leave nothing behind either.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(env.folder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"leaderboards.txt"});
}

// Only what a save of this program makes is a leftover; every other name beside the
// file is the player's (a backup, a quarter's copy) or an older build's.
TEST(DesktopHost, TemporaryFilesOfAKilledRunAreRemovedAtTheNextStart)
{
    CoreTestEnv env;
    // The leftovers written below hold 999 for the same board, so a best score of 70 shows that
    // none of them was read in place of the real file.
    env.writeFile("leaderboards.txt", "0 70\n");
    const std::vector<std::string> leftovers{"leaderboards.txt.~zestora-save-Ab12Cd",
                                             "leaderboards.txt.~zestora-save-000000"};
    // These are near misses of the pattern, which is the file's full name, the save marker and six
    // characters. "toolong1" has eight, "tmp-" is another marker, and other.txt is another file.
    const std::vector<std::string> kept{"leaderboards.txt",
                                        "leaderboards.txt.bak",
                                        "leaderboards.txt.backup",
                                        "leaderboards.txt.2024q1",
                                        "leaderboards.txt.old123",
                                        "leaderboards.txt.tmp-Ab12Cd",
                                        "leaderboards.txt.~zestora-save-toolong1",
                                        "other.txt.~zestora-save-Ab12Cd",
                                        "settings.txt"};
    for (const std::string& name : leftovers)
        env.writeFile(name, "0 999\n");
    for (const std::string& name : kept)
        if (name != "leaderboards.txt")
            env.writeFile(name, "x\n");
    Probe probe;
    DesktopHost host = probe.make();
    EXPECT_EQ(host.bestScore(0), 70);
    for (const std::string& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(env.folder() / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(env.folder() / name)) << name;
}

// A damaged file is not written over: it goes aside whole, the player is told, and
// the run starts from the lines that could be read.
struct DamagedBoardCase {
    const char* name;
    std::string text;
    int board1; // the best score read for board 1 (-1: none)
};

// Gives test reports the row's name instead of the struct's raw bytes.
void PrintTo(const DamagedBoardCase& row, std::ostream* out)
{
    *out << row.name;
}

class DamagedLeaderboards : public ::testing::TestWithParam<DamagedBoardCase> { };

TEST_P(DamagedLeaderboards, AreKeptAsideAndTheBestScoresReadAreKept)
{
    CoreTestEnv env;
    env.writeFile("leaderboards.txt", GetParam().text);
    Probe probe;
    std::vector<std::string> warnings; // outlives the host, which may still warn as it goes
    DesktopHost host = probe.make();
    // The hook is set only once the host exists, and the warning is expected with no call in
    // between. A warning that arises while the host is being made must therefore be held until
    // there is a hook to take it.
    host.setWarningHook([&warnings](const std::string& line) { warnings.push_back(line); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("leaderboards.txt.damaged"), std::string::npos) << warnings[0];
    EXPECT_EQ(ReadFile((env.folder() / "leaderboards.txt.damaged").string()), GetParam().text);
    EXPECT_EQ(host.bestScore(0), 250);
    EXPECT_EQ(host.bestScore(1), GetParam().board1);

    CallHost(host, "GoogleUploadLB", "(II)V", {1673, 1});
    // The upload causes a save, which must go to leaderboards.txt and leave the copy set aside as
    // it was, byte for byte.
    EXPECT_EQ(ReadFile((env.folder() / "leaderboards.txt.damaged").string()), GetParam().text);
}

// The first two rows differ only in where the bad bytes stand. Stuck to the score, they spoil that
// line and board 1 has no score; on a line of their own, they leave 9999 readable. The score of
// 250 on the first line survives in all the rows.
INSTANTIATE_TEST_SUITE_P(DesktopHost, DamagedLeaderboards,
                         ::testing::Values(DamagedBoardCase{"BadBytesAfterAScore", "0 250\n1 9999\xff\xfe", -1},
                                           DamagedBoardCase{"BadBytesOnALineOfTheirOwn", "0 250\n1 9999\n\xff\xfe\n",
                                                            9999},
                                           DamagedBoardCase{"AWordForAScore", "0 250\n1 abc\n", -1},
                                           DamagedBoardCase{"AThirdWord", "0 250\n1 7 extra\n", -1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DesktopHost, AFileFarLargerThanAnyLeaderboardsIsMovedAsideUnread)
{
    CoreTestEnv env;
    std::string huge;
    // Adds lines of six bytes until the text is just over 1 MiB: 174763 lines, or 1048578 bytes.
    while (huge.size() <= (1u << 20))
        huge += "0 250\n";
    env.writeFile("leaderboards.txt", huge);
    Probe probe;
    std::vector<std::string> warnings;
    DesktopHost host = probe.make();
    host.setWarningHook([&warnings](const std::string& line) { warnings.push_back(line); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("larger than"), std::string::npos) << warnings[0];
    // Each line in the file is a good one, so -1 can only mean that it was not read. The size
    // check that follows shows it was moved whole.
    EXPECT_EQ(host.bestScore(0), -1);
    EXPECT_EQ(std::filesystem::file_size(env.folder() / "leaderboards.txt.damaged"), huge.size());
}

// Something that is not a regular file stands where the leaderboards should be (the
// player's file moved away for a moment): the host neither hangs on it nor reads it
// nor writes over it, and once the file is back the best scores meet it.
struct InTheWayCase {
    const char* name;
    // Puts the obstacle at the path where the leaderboards file belongs. It runs before the host
    // is made.
    std::function<void(const std::filesystem::path&)> make;
    friend void PrintTo(const InTheWayCase& row, std::ostream* out) { *out << row.name; }
};

class LeaderboardsInTheWay : public ::testing::TestWithParam<InTheWayCase> { };

TEST_P(LeaderboardsInTheWay, AreNotReadNorWrittenOverAndTheFileThatComesBackKeepsItsBest)
{
    CoreTestEnv env;
    env.writeFile("moved-away.txt", "0 2111\n1 5000\n");
    const std::filesystem::path path = env.folder() / "leaderboards.txt";
    GetParam().make(path);
    Probe probe;
    std::vector<std::string> warnings;
    {
        DesktopHost host = probe.make();
        host.setWarningHook([&warnings](const std::string& line) { warnings.push_back(line); });
        // This score is below the 2111 in the file that comes back, while the next one is for a
        // board which that file lacks. The save at the end has to merge the two: 2111 stays and
        // board 2 is added.
        CallHost(host, "GoogleUploadLB", "(II)V", {300, 0});
        CallHost(host, "GoogleUploadLB", "(II)V", {14, 2});
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("cannot be read"), std::string::npos) << warnings[0];
        // symlink_status looks at the link itself, where status would follow it to the device. A
        // regular file here would mean that a save had replaced the obstacle.
        EXPECT_NE(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::regular);

        std::filesystem::remove(path);
        std::filesystem::rename(env.folder() / "moved-away.txt", path);
        // A query that has nothing to do with scores is enough to make the host try the held-back
        // save again.
        CallHost(host, "GetVideoADStatus", "()I");
        EXPECT_EQ(ReadFile(path.string()), "# Zestora leaderboards: board best-score\n0 2111\n1 5000\n2 14\n");
    }
    // Checked after the block so that the host's destructor has run: with all scores saved, it has
    // nothing to add to the first warning.
    EXPECT_EQ(warnings.size(), 1u) << "nothing was left unsaved at the end";
}

// Each obstacle does its harm in its own way: a folder cannot be read as a file, a FIFO with no
// writer blocks a plain open for reading, and a link to /dev/zero gives bytes without end.
INSTANTIATE_TEST_SUITE_P(
    DesktopHost, LeaderboardsInTheWay,
    ::testing::Values(InTheWayCase{"AFolder", [](const auto& path) { std::filesystem::create_directory(path); }},
                      InTheWayCase{"AFifo", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
                      InTheWayCase{"ALinkToADevice",
                                   [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); }}),
    [](const auto& row) { return std::string(row.param.name); });

// The data folder cannot take the file for a while (a plain file stands where the
// folder should be), then can again: the best scores a failed save left in memory
// reach the file at the next chance, as the settings do.
struct RetryCase {
    const char* name;
    // Takes the optional by reference so that a row can end the host as well as call it.
    std::function<void(std::optional<DesktopHost>&)> chance;
    friend void PrintTo(const RetryCase& row, std::ostream* out) { *out << row.name; }
};

class LeaderboardsRetry : public ::testing::TestWithParam<RetryCase> { };

TEST_P(LeaderboardsRetry, SaveTheBestScoresAtTheNextChance)
{
    CoreTestEnv env;
    env.writeFile("data", "in the way");
    // The writable path now names a plain file, so no file can be created beneath it until the
    // test puts a folder there.
    zen::FileUtils::instance().setWritablePath((env.folder() / "data").string());
    Probe probe;
    std::vector<std::string> warnings;
    // The optional lets a row destroy the host in the middle of the test. The clock and the
    // warnings are declared before it because the host still uses its hooks while it is being
    // destroyed.
    std::optional<DesktopHost> host(std::in_place, DesktopHostOptions{}, [&probe] { return probe.time; });
    host->setWarningHook([&warnings](const std::string& line) { warnings.push_back(line); });
    CallHost(*host, "GoogleUploadLB", "(II)V", {5069, 1});
    ASSERT_EQ(warnings.size(), 1u);
    std::filesystem::remove(env.folder() / "data");
    std::filesystem::create_directory(env.folder() / "data");
    GetParam().chance(host);
    // Read before the reset below, so in the rows that leave the host alive the save must come
    // from the call itself and not from the destructor.
    EXPECT_EQ(ReadFile((env.folder() / "data/leaderboards.txt").string()),
              "# Zestora leaderboards: board best-score\n1 5069\n");
    // Does nothing in the row that has already ended the host. In the others it runs the
    // destructor, which must not warn about scores that are now saved.
    host.reset();
    EXPECT_EQ(warnings.size(), 1u) << warnings.back();
}

INSTANTIATE_TEST_SUITE_P(DesktopHost, LeaderboardsRetry,
                         ::testing::Values(RetryCase{"AnotherHostCall",
                                                     [](auto& host) { CallHost(*host, "GoogleShowBanner", "()V"); }},
                                           RetryCase{"ALowerScore",
                                                     [](auto& host) {
                                                         // 7 does not beat 5069, so the best score stays the
                                                         // same, but the save that failed must still be tried
                                                         // again.
                                                         CallHost(*host, "GoogleUploadLB", "(II)V", {7, 1});
                                                     }},
                                           RetryCase{"TheEnd", [](auto& host) { host.reset(); }}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DesktopHost, BestScoresStillUnsavedAtTheEndAreTold)
{
    CoreTestEnv env;
    env.writeFile("data", "in the way");
    zen::FileUtils::instance().setWritablePath((env.folder() / "data").string());
    Probe probe;
    std::vector<std::string> warnings;
    {
        DesktopHost host = probe.make();
        host.setWarningHook([&warnings](const std::string& line) { warnings.push_back(line); });
        CallHost(host, "GoogleUploadLB", "(II)V", {5069, 1});
    }
    // The first warning comes from the save that failed at the upload, the second from the host's
    // destructor, which is why the count is taken after the block.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("were not saved"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[1].find("data/leaderboards.txt"), std::string::npos) << warnings[1];
}

// Two games on one data folder, each with the best scores it read at its start.
TEST(DesktopHost, TwoGamesOnOneFolderKeepEachOthersBestScores)
{
    CoreTestEnv env;
    env.writeFile("leaderboards.txt", "0 100\n1 100\n");
    Probe probe;
    DesktopHost first = probe.make();
    DesktopHost second = probe.make();
    // Both hosts start from 100 and 100, and neither is told of the other's uploads. Each save
    // must therefore take in what the file holds by then: otherwise the second host's save would
    // put board 0 back to 100, and the first host's last save would do the same to board 1.
    CallHost(first, "GoogleUploadLB", "(II)V", {2111, 0});
    CallHost(second, "GoogleUploadLB", "(II)V", {5000, 1});
    // 1500 beats the 100 this host started from but not the 2111 now in the file, so the file must
    // keep 2111.
    CallHost(second, "GoogleUploadLB", "(II)V", {1500, 0}); // beaten in the other game already
    CallHost(first, "GoogleUploadLB", "(II)V", {9, 2});
    EXPECT_EQ(ReadFile((env.folder() / "leaderboards.txt").string()),
              "# Zestora leaderboards: board best-score\n0 2111\n1 5000\n2 9\n");
}

TEST(DesktopHost, AWholeFileWithCommentsAndBlankLinesIsNotDamaged)
{
    CoreTestEnv env;
    // Covers an empty line, an indented comment and a Windows line end after a score. None of them
    // may count as damage, which would move the file aside.
    env.writeFile("leaderboards.txt", "# Zestora leaderboards: board best-score\n\n0 250\n  # note\n1 40\r\n");
    Probe probe;
    std::vector<std::string> warnings; // outlives the host, which may still warn as it goes
    DesktopHost host = probe.make();
    host.setWarningHook([&warnings](const std::string& line) { warnings.push_back(line); });
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(env.folder() / "leaderboards.txt.damaged"));
    EXPECT_EQ(host.bestScore(1), 40);
}

// What the host shows over the game, moment by moment: a video counts down its own
// length, an interstitial covers the game for a moment, notices come and go.
struct OverlayCase {
    const char* name;
    const char* method;
    const char* signature;
    std::vector<int> args;
    DesktopHostOptions options;
    // The times must rise within a row, since a single host goes through them all. The row's call
    // is made at time 0, so they are also the seconds since that call.
    std::vector<std::pair<double, std::vector<HostNotice>>> looks; // at game seconds
};

void PrintTo(const OverlayCase& row, std::ostream* out)
{
    *out << row.name;
}

DesktopHostOptions NoVideoReady()
{
    DesktopHostOptions options;
    options.videoReady = false;
    return options;
}

DesktopHostOptions FiveSecondVideo()
{
    // Five seconds differs from the three that a video lasts with default options, so the row
    // using this shows that the length is taken from the options.
    DesktopHostOptions options;
    options.videoSeconds = 5.0;
    return options;
}

// Must stand above the table: objects in one source file are initialised from top to bottom, and
// the rows join this string into their texts. Being a std::string, it also lets the literals
// around it be added with +.
const std::string kDash = "\u2014";
const HostNotice kAd{"Advertisement", true};

// The seconds left are rounded up: 0.9 s into a 3 s video, 2.1 s remain and 3 is shown, while at
// 2.99 s it still says 1. At the exact end the notice is gone. An interstitial lasts 1.5 s and the
// Like notice 2 s.
const OverlayCase kOverlayCases[] = {
    {"RewardedVideoCountsDown",
     "PlayVideoAD",
     "()V",
     {},
     {},
     {{0.0, {{"Rewarded video " + kDash + " 3 s left", true}}},
      {0.9, {{"Rewarded video " + kDash + " 3 s left", true}}},
      {1.0, {{"Rewarded video " + kDash + " 2 s left", true}}},
      {2.99, {{"Rewarded video " + kDash + " 1 s left", true}}},
      {3.0, {}}}},
    {"ItsOwnLength",
     "PlayVideoAD",
     "()V",
     {},
     FiveSecondVideo(),
     {{0.5, {{"Rewarded video " + kDash + " 5 s left", true}}}}},
    {"NoVideoReadyShowsNothing", "PlayVideoAD", "()V", {}, NoVideoReady(), {{0.0, {}}, {1.0, {}}}},
    {"GiftVideo", "PlayGiftAD", "()V", {}, {}, {{2.5, {{"Gift video " + kDash + " 1 s left", true}}}, {3.0, {}}}},
    {"Interstitial", "GoogleShowInterstitial2", "(III)V", {1, 2, 0}, {}, {{0.0, {kAd}}, {1.4, {kAd}}, {1.5, {}}}},
    {"Like", "GoogleLike", "()V", {}, {}, {{1.9, {{"Like: the game's page would open here", false}}}, {2.0, {}}}},
    {"Share", "GoogleShare", "()V", {}, {}, {{0.0, {{"Share: the share sheet would open here", false}}}}},
    {"Upload",
     "GoogleUploadLB",
     "(II)V",
     {1673, 1},
     {},
     {{0.0, {{"Leaderboard: 1673 sent (level mode record)", false}}}}},
    {"BannerShowsNothing", "GoogleShowBanner", "()V", {}, {}, {{0.0, {}}}},
};

class HostOverlayNotices : public ::testing::TestWithParam<OverlayCase> { };

TEST_P(HostOverlayNotices, ShowWhatAPhoneHostWouldForAsLongAsItWould)
{
    CoreTestEnv env;
    Probe probe;
    DesktopHost host = probe.make(GetParam().options);
    CallHost(host, GetParam().method, GetParam().signature, GetParam().args);
    for (const auto& [time, shown] : GetParam().looks) {
        probe.time = time;
        // Comes after the clock is set and before the overlay is read, so that the host can drop
        // what has run out by then.
        host.update();
        EXPECT_EQ(host.overlay(), shown) << "at " << time << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopHost, HostOverlayNotices, ::testing::ValuesIn(kOverlayCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DesktopHost, NoticesStackOldestFirstAndTheOldestGivesWay)
{
    CoreTestEnv env;
    Probe probe;
    DesktopHost host = probe.make();
    CallHost(host, "PlayVideoAD", "()V");
    for (int score : {10, 20, 30, 40})
        CallHost(host, "GoogleUploadLB", "(II)V", {score, 0});
    const std::vector<HostNotice> shown = host.overlay();
    // Five things were started but four are shown. The video keeps its place at the front, and the
    // notice for the score of 10 is the one dropped, which leaves 20, 30 and 40.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_TRUE(shown[0].fullScreen);
    EXPECT_EQ(shown[1].text, "Leaderboard: 20 sent (scored game record)");
    EXPECT_EQ(shown[3].text, "Leaderboard: 40 sent (scored game record)");
}

TEST(DesktopHost, WithoutADataFolderKeepsScoresInMemory)
{
    CoreTestEnv env;
    zen::FileUtils::instance().setWritablePath("");
    Probe probe;
    DesktopHost host = probe.make();
    CallHost(host, "GoogleUploadLB", "(II)V", {5, 0});
    EXPECT_EQ(host.bestScore(0), 5);
    EXPECT_TRUE(host.leaderboardPath().empty());
    // The environment's own folder still exists, so this makes sure that the score was not written
    // there instead.
    EXPECT_TRUE(std::filesystem::is_empty(env.folder()));
}

struct VideoCase {
    const char* name;
    friend void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }
    int endStatus;
    double seconds;
    std::pair<int, int> reward; // the callback when the video ends
};

// The end status decides the value in the callback: 1 reports a reward of 1, and 2 reports 0. The
// long row shows that the wait follows the length given.
const VideoCase kVideoCases[] = {
    {"Watched", 1, 3.0, {1, 1}},
    {"Skipped", 2, 3.0, {1, 0}},
    {"Long", 1, 30.0, {1, 1}},
};

class DesktopVideo : public testing::TestWithParam<VideoCase> { };

TEST_P(DesktopVideo, EndsAfterItsSimulatedTimeWithItsStatus)
{
    const VideoCase& c = GetParam();
    CoreTestEnv env;
    Probe probe;
    DesktopHost host = probe.make({.videoEndStatus = c.endStatus, .videoSeconds = c.seconds});
    EXPECT_EQ(CallHost(host, "GetVideoADStatus", "()I"), 1);
    // The video starts at 100 and not at 0, so its end has to be counted from the play call. A
    // three-second video ends at 103.
    probe.time = 100.0;
    CallHost(host, "PlayVideoAD", "()V");

    // A hundredth of a second before the end the status is still 0, and an update must not send
    // the callback early.
    probe.time = 100.0 + c.seconds - 0.01;
    EXPECT_EQ(PlayStatus(host), 0);
    host.update();
    EXPECT_TRUE(probe.gameCalls.empty());

    probe.time = 100.0 + c.seconds;
    host.update();
    EXPECT_EQ(probe.gameCalls, (std::vector<std::pair<int, int>>{c.reward}));
    EXPECT_EQ(PlayStatus(host), c.endStatus);
    probe.time += 50.0;
    EXPECT_EQ(PlayStatus(host), c.endStatus); // stays until the next video
    // Later status queries must not send the callback again, or the game would be given the reward
    // twice.
    EXPECT_EQ(probe.gameCalls.size(), 1u);

    CallHost(host, "PlayVideoAD", "()V");
    // A new play puts the status back to 0, so the game does not take the result of the last video
    // for this one.
    EXPECT_EQ(PlayStatus(host), 0);
}

INSTANTIATE_TEST_SUITE_P(DesktopHost, DesktopVideo, testing::ValuesIn(kVideoCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DesktopHost, ASecondPlayDoesNotRestartTheVideo)
{
    CoreTestEnv env;
    Probe probe;
    DesktopHost host = probe.make({.videoSeconds = 3.0});
    CallHost(host, "PlayVideoAD", "()V");
    probe.time = 2.0;
    CallHost(host, "PlayVideoAD", "()V");
    // The video began at 0 and so ends at 3. Had the second call restarted it, it would run until
    // 5 and the status would still be 0. No update() is called: the status query itself notices
    // the end.
    probe.time = 3.0;
    EXPECT_EQ(PlayStatus(host), 1);
}

TEST(DesktopHost, NoVideoReadyEndsAtOnceNotCompleted)
{
    CoreTestEnv env;
    Probe probe;
    DesktopHost host = probe.make({.videoReady = false, .giftReady = false});
    EXPECT_EQ(CallHost(host, "GetVideoADStatus", "()I"), 0);
    EXPECT_EQ(CallHost(host, "GetGiftADStatus", "()I"), 0);
    CallHost(host, "PlayVideoAD", "()V");
    // The clock has not moved and update() was not called, yet the video counts as ended. The
    // callback arrives with 0, so the game learns that there is no reward.
    EXPECT_EQ(PlayStatus(host), 2);
    EXPECT_EQ(probe.gameCalls, (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST(DesktopHost, TheGameStoresTheRewardThroughTheDefaultCallback)
{
    CoreTestEnv env;
    double time = 0.0;
    // Only the options and the clock are given, so the reward takes the host's default path to the
    // game, and GetRewardNum shows that it arrived.
    DesktopHost host({.videoSeconds = 1.0}, [&] { return time; });
    CallHost(host, "PlayVideoAD", "()V");
    time = 1.0;
    host.update();
    EXPECT_EQ(GameGlobalMgr::instance()->GetRewardNum(), 1);
}

TEST(DesktopHost, GiftVideoDoesNotTouchTheRewardedOne)
{
    CoreTestEnv env;
    Probe probe;
    DesktopHost host = probe.make({.videoSeconds = 1.0});
    CallHost(host, "PlayGiftAD", "()V");
    // Well past the gift video's one second, so its end has been handled by the time the rewarded
    // status is read.
    probe.time = 5.0;
    host.update();
    EXPECT_EQ(PlayStatus(host), 0);
    EXPECT_TRUE(probe.gameCalls.empty());
}

TEST(DesktopHost, ExitAndScreenAdsGoToTheirHooks)
{
    CoreTestEnv env;
    Probe probe;
    DesktopHost host = probe.make({.iconReady = true});
    EXPECT_EQ(CallHost(host, "GoogleHasIcon", "()I"), 1);
    EXPECT_EQ(CallHost(host, "GoogleHasNative", "()I"), 0);
    CallHost(host, "GoogleShowIcon", "(IIII)V", {50, 50, 70, 380});
    CallHost(host, "GoogleShowBanner", "()V");
    CallHost(host, "GoogleShowInterstitial2", "(III)V", {1, 2, 0});
    // Checked before the exit call, so that the count of 1 further down can only come from that
    // call.
    EXPECT_EQ(probe.exits, 0);
    CallHost(host, "GoogleExitGame", "()V");
    EXPECT_EQ(probe.exits, 1);
    // The log holds the show calls in order, with brackets only where there were arguments. The
    // two readiness queries at the start leave no line.
    EXPECT_EQ(probe.log,
              (std::vector<std::string>{"GoogleShowIcon(50, 50, 70, 380)", "GoogleShowBanner",
                                        "GoogleShowInterstitial2(1, 2, 0)", "exit requested"}));
}

TEST(DesktopHost, LacksWhatTheRealHostLacks)
{
    CoreTestEnv env;
    Probe probe;
    DesktopHost host = probe.make();
    // A call is matched by name and signature together, so a known name with another return type
    // is unknown. The upload with the right signature but no arguments is refused as well.
    EXPECT_EQ(CallHost(host, "GetVideoADStatus", "()V"), std::nullopt);
    EXPECT_EQ(CallHost(host, "GoogleUploadLB", "(I)V", {1}), std::nullopt);
    EXPECT_EQ(CallHost(host, "GoogleUploadLB", "(II)V", {}), std::nullopt);
    EXPECT_EQ(CallHost(host, "OpenStore", "()V"), std::nullopt);
}

TEST(DesktopHost, InstalledItServesTheTypedCalls)
{
    CoreTestEnv env;
    double time = 0.0;
    // The bridge takes ownership of the host, so the test gets at it later through backend().
    HostBridge::setBackend(
        std::make_unique<DesktopHost>(DesktopHostOptions{.videoSeconds = 2.0}, [&] { return time; }));
    HostBridge::PlayVideoAD();
    time = 2.5;
    EXPECT_EQ(HostBridge::GetVideoADPlayStatus(), 1);
    HostBridge::GoogleUploadLB(77, 1);
    // backend() returns the general type, which has to be cast to reach bestScore. The cast holds
    // because this test installed a DesktopHost itself.
    EXPECT_EQ(static_cast<DesktopHost*>(HostBridge::backend())->bestScore(1), 77);
}

} // namespace
