// The binary's folders in the temporary folder, and the balance sweep's workers, on
// every way out: a bad TMPDIR, a worker that dies, SIGINT and SIGTERM to the parent;
// and a replay's progress while it runs for a long time.
// Each case runs the binary with a temporary folder of its own, which must be empty
// again when the binary has ended.
#include "desktop/DesktopTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using desktop::test::ReadText;
using desktop::test::TempFolder;
using desktop::test::WriteText;

// The binary, started with TMPDIR set as given; its output goes to files of `folder`.
class Child {
public:
    Child(const TempFolder& folder, std::vector<std::string> args, const std::string& tmpdir)
        : m_Out(folder.file("out.txt"))
        , m_Err(folder.file("err.txt"))
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!entry.starts_with("TMPDIR=") && !entry.starts_with("DISPLAY="))
                env.push_back(entry);
        }
        env.push_back("TMPDIR=" + tmpdir);
        args.insert(args.begin(), ZESTORA_BINARY);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, m_Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, m_Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        if (posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child()
    {
        if (m_Pid > 0 && !m_Ended) {
            ::kill(m_Pid, SIGKILL);
            wait();
        }
    }

    pid_t pid() const { return m_Pid; }
    // The status as a shell gives it: 128 + the signal for a process killed by one.
    int wait()
    {
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string out() const { return ReadText(m_Out); }
    std::string err() const { return ReadText(m_Err); }

private:
    std::string m_Out;
    std::string m_Err;
    pid_t m_Pid = -1;
    bool m_Ended = false;
};

// The processes whose parent is `parent`, lowest pid first.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...: the command may hold blanks and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent && state != 'Z')
            children.push_back(pid_t(std::stol(name)));
    }
    std::sort(children.begin(), children.end());
    return children;
}

bool Alive(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] != 'Z';
}

// Waits (up to a minute) for `ready`; false if it never came.
template <class Ready>
bool WaitFor(Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool IsEmptyFolder(const fs::path& folder)
{
    return fs::is_directory(folder) && fs::is_empty(folder);
}

int Lines(const std::string& text)
{
    return int(std::count(text.begin(), text.end(), '\n'));
}

const std::vector<std::string> kLongSweep{"balance", "--from", "1", "--to", "4", "--runs", "5000", "--jobs", "2"};

TEST(ScratchFolders, AWorkerThatDiesStopsTheSweepAtOnceNamingItsLevels)
{
    TempFolder folder;
    TempFolder tmp;
    Child sweep(folder, kLongSweep, tmp.path().string());
    std::vector<pid_t> workers;
    ASSERT_TRUE(WaitFor([&] { return (workers = ChildrenOf(sweep.pid())).size() == 2; }));
    ::kill(workers[0], SIGKILL);
    EXPECT_EQ(sweep.wait(), 1);
    const std::string err = sweep.err();
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find("zestora: balance: the worker playing levels 1-4 was killed by signal 9"), std::string::npos)
        << err;
    EXPECT_FALSE(Alive(workers[1]));
    EXPECT_TRUE(IsEmptyFolder(tmp.path()));
}

TEST(ScratchFolders, ASignalToTheSweepEndsItsWorkersAndKeepsTheOldReport)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(::strsignal(signal));
        TempFolder folder;
        TempFolder tmp;
        const std::string report = folder.file("keep.html");
        WriteText(report, "the last sweep's page");
        std::vector<std::string> args = kLongSweep;
        args.insert(args.end(), {"--report", report});
        Child sweep(folder, args, tmp.path().string());
        std::vector<pid_t> workers;
        ASSERT_TRUE(WaitFor([&] { return (workers = ChildrenOf(sweep.pid())).size() == 2; }));
        ::kill(sweep.pid(), signal);
        EXPECT_EQ(sweep.wait(), 128 + signal) << sweep.err();
        for (pid_t worker : workers)
            EXPECT_FALSE(Alive(worker));
        EXPECT_TRUE(IsEmptyFolder(tmp.path()));
        EXPECT_EQ(ReadText(report), "the last sweep's page");
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
    }
}

TEST(ScratchFolders, AWorkerEndsWithItsParentEvenWhenTheParentIsKilled)
{
    TempFolder folder;
    TempFolder tmp;
    Child sweep(folder, kLongSweep, tmp.path().string());
    std::vector<pid_t> workers;
    ASSERT_TRUE(WaitFor([&] { return (workers = ChildrenOf(sweep.pid())).size() == 2; }));
    ::kill(sweep.pid(), SIGKILL);
    EXPECT_EQ(sweep.wait(), 128 + SIGKILL);
    // Orphans are reaped by whoever adopts them; they must go, whoever that is.
    EXPECT_TRUE(WaitFor([&] { return !Alive(workers[0]) && !Alive(workers[1]); }));
}

// A short session made headless, then given an end far beyond its last event, so that
// its replay runs until it is stopped.
std::string EndlessSession(const TempFolder& folder)
{
    const std::string session = folder.file("s.jsonl");
    {
        Child record(folder, {"--headless", "--seconds", "0.1", "--record", session, "--data-dir", folder.file("data")},
                     testing::TempDir());
        EXPECT_EQ(record.wait(), 0) << record.err();
    }
    std::string text = ReadText(session);
    const std::size_t end = text.rfind("{\"frame\":");
    text = text.substr(0, end) + "{\"frame\":2000000000,\"type\":\"end\"}\n";
    WriteText(session, text);
    return session;
}

TEST(ScratchFolders, AReplayStoppedBySignalRemovesItsDataFolder)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(::strsignal(signal));
        TempFolder folder;
        TempFolder tmp;
        const std::string session = EndlessSession(folder);
        Child replay(folder, {"--headless", "--replay", session}, tmp.path().string());
        ASSERT_TRUE(WaitFor([&] { return !fs::is_empty(tmp.path()); }));
        // A replay that runs this long says how far it has come, and is well under way.
        if (signal == SIGTERM)
            ASSERT_TRUE(WaitFor([&] { return replay.err().find("replay: frame ") != std::string::npos; }));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(replay.pid(), signal);
        EXPECT_EQ(replay.wait(), 128 + signal) << replay.err();
        EXPECT_TRUE(IsEmptyFolder(tmp.path()));
        EXPECT_EQ(replay.out(), "");
    }
}

TEST(ScratchFolders, ABadTemporaryFolderIsOneLineAndStatusOne)
{
    TempFolder folder;
    const std::string report = folder.file("keep.html");
    WriteText(report, "the last sweep's page");
    WriteText(folder.file("a-file"), "x");
    const std::string session = EndlessSession(folder);
    for (const std::string& tmpdir : {folder.file("missing"), folder.file("a-file")}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"balance", "--from", "1", "--to", "1", "--runs", "1", "--report", report},
              std::vector<std::string>{"--headless", "--replay", session}}) {
            SCOPED_TRACE(tmpdir + " " + args[0]);
            Child run(folder, args, tmpdir);
            EXPECT_EQ(run.wait(), 1);
            EXPECT_EQ(Lines(run.err()), 1) << run.err();
            EXPECT_NE(run.err().find("'" + tmpdir + "' (TMPDIR)"), std::string::npos) << run.err();
            EXPECT_EQ(ReadText(report), "the last sweep's page");
        }
    }
}

} // namespace
