#include "desktop/BalanceTool.h"

#include "core/GameGlobalMgr.h"
#include "desktop/BalanceProgress.h"
#include "desktop/BalanceReport.h"
#include "desktop/Launcher.h"
#include "desktop/ScratchFolder.h"
#include "engine/base/Cores.h"
#include "engine/director/Director.h"
#include "play/LevelsTool.h"
#include "play/PlayTags.h"
#include "play/PlayTimers.h"
#include "play/PlayingGameLayer.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace desktop {

namespace {

// A level that has not ended by then is counted as lost: the bot is stuck.
constexpr double kRunSecondsCap = 900.0;
// How often the parent looks at the workers' files for progress.
constexpr auto kPollInterval = std::chrono::milliseconds(200);

struct RunResult {
    bool won = false;
    double seconds = 0.0;
    int knives = 0;
    double leadInSeconds = 0.0;
    double playSeconds = 0.0;
    LossCause cause = LossCause::None;
    std::string instance; // the level's parameters as the run met them
};

// Watches the level from the stands, once a frame: when play starts (the level's
// clock is first scheduled; before it, the boards of the lead-in) and how it last
// left play.
class LevelWatch {
public:
    void observe()
    {
        const zen::Scene* scene = zen::Director::instance().getRunningScene();
        const auto* play = scene ? dynamic_cast<const PlayingGameLayer*>(scene->getChildByTag(kTagPlayLayer)) : nullptr;
        if (!play)
            return;
        const std::uint64_t frame = zen::Director::instance().getTotalFrames();
        if (!m_PlayFrom && play->isScheduled(PlayTimer::kUpdateTimeFlow))
            m_PlayFrom = frame;
        const PlayState& state = play->state();
        const bool inPlay = !state.HasLevelEnded();
        if (m_WasInPlay && !inPlay) {
            m_EndedAt = frame;
            m_Cause = CauseOf(state);
        }
        m_WasInPlay = inPlay;
    }

    // Fills the run's lead-in, play and (for a lost run) loss cause.
    void describe(RunResult& r, float frameSeconds) const
    {
        const std::uint64_t from = m_PlayFrom.value_or(0);
        r.leadInSeconds = double(from) * frameSeconds;
        r.playSeconds = m_EndedAt > from ? double(m_EndedAt - from) * frameSeconds : 0.0;
        r.cause = r.won ? LossCause::None : m_EndedAt > 0 ? m_Cause : LossCause::Other;
    }

private:
    static LossCause CauseOf(const PlayState& state)
    {
        using End = PlayState::LevelEnd;
        if (state.m_LevelEnd == End::Exploding || state.m_LevelEnd == End::OfferedAfterBomb)
            return LossCause::Bomb;
        if (state.m_Clock.m_Minutes == 0 && state.m_Clock.m_Seconds == 0)
            return LossCause::TimeOut;
        if (state.m_LimitType == LimitType::Knives && state.m_KnifeNum <= 0)
            return LossCause::KnivesOut;
        return LossCause::Other;
    }

    std::optional<std::uint64_t> m_PlayFrom;
    std::uint64_t m_EndedAt = 0;
    LossCause m_Cause = LossCause::Other;
    bool m_WasInPlay = false;
};

const char* CauseName(LossCause cause)
{
    switch (cause) {
    case LossCause::None: return "";
    case LossCause::TimeOut: return "time_out";
    case LossCause::KnivesOut: return "knives_out";
    case LossCause::Bomb: return "bomb";
    case LossCause::Other: return "other";
    }
    return "other";
}

// A plain text search, not a JSON parser: the key must be followed directly by its colon, and atof
// stops at the first character that is not part of the number. A missing key reads as 0.
double Number(const std::string& line, const char* key)
{
    const std::string needle = std::string("\"") + key + "\":";
    const std::size_t at = line.find(needle);
    return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + needle.size());
}

// The level's parameters in one word, for the workers' files.
std::string InstanceOf(unsigned seed, int level)
{
    std::string row = FreshStartRow(seed, level);
    // Collect reads the fields with >>, which stops at a blank, so a row with spaces would be cut
    // after its first part.
    for (char& c : row)
        if (c == ' ')
            c = '_';
    return row;
}

// One run, in this process, in a data folder of its own so that no record of an earlier
// run changes it.
RunResult PlayOnce(const BalanceCommand& command, int level, int run, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    Options options;
    options.headless = true;
    options.play = true;
    options.playMode = 2;
    options.playLevel = level;
    options.bot = true;
    options.botSeed = level * 1009 + run;
    options.gameSeed = BalanceRunSeed(command, level, run);
    options.endAfterLevels = 1;
    options.seconds = kRunSecondsCap;
    options.dataDir = folder.string();
    RunResult result;
    result.instance = InstanceOf(options.gameSeed, level);
    std::ostringstream out;
    std::ostringstream err;
    LevelWatch watch;
    RunHooks hooks;
    hooks.afterStep = [&watch] { watch.observe(); };
    const float frameSeconds = zen::Director::instance().getAnimationInterval();
    RunGame(options, hooks, out, err);
    GameGlobalMgr::instance()->ResetToUnloadedState();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    std::string line = out.str();
    line = line.substr(line.rfind('{') == std::string::npos ? 0 : line.rfind('{'));
    result.won = Number(line, "levels_won") >= 1;
    result.seconds = Number(line, "sim_seconds");
    result.knives = static_cast<int>(Number(line, "knives_thrown"));
    watch.describe(result, frameSeconds);
    return result;
}

std::filesystem::path WorkerFile(const std::filesystem::path& scratch, int worker)
{
    return scratch / ("worker-" + std::to_string(worker) + ".txt");
}

// A worker plays every J-th run and writes one line per run to its file, at once, so
// that the parent can show progress.
void Work(int worker, int workers, const BalanceCommand& command, const std::filesystem::path& scratch)
{
    std::ofstream file(WorkerFile(scratch, worker));
    const int total = (command.to - command.from + 1) * command.runs;
    for (int job = worker; job < total; job += workers) {
        const int level = command.from + job / command.runs;
        const RunResult r = PlayOnce(command, level, job % command.runs, scratch / ("run-" + std::to_string(job)));
        file << job << ' ' << r.won << ' ' << r.seconds << ' ' << r.knives << ' ' << r.leadInSeconds << ' '
             << r.playSeconds << ' ' << int(r.cause) << ' ' << r.instance << std::endl;
    }
}

// What the parent has read of the workers' files so far.
struct Reading {
    std::vector<std::streamoff> offsets; // one per worker: up to its last whole line read
    std::vector<bool> seen; // one per run
};

// Reads the whole lines the workers have written since the last call; false for a line
// that makes no sense.
bool Collect(const std::filesystem::path& scratch, std::vector<RunResult>& results, Reading& reading)
{
    for (std::size_t worker = 0; worker < reading.offsets.size(); ++worker) {
        std::ifstream file(WorkerFile(scratch, int(worker)));
        file.seekg(reading.offsets[worker]);
        std::string line;
        while (std::getline(file, line)) {
            if (file.eof())
                break; // still being written
            reading.offsets[worker] = file.tellg();
            std::istringstream fields(line);
            int job = 0;
            int cause = 0;
            RunResult r;
            if (!(fields >> job >> r.won >> r.seconds >> r.knives >> r.leadInSeconds >> r.playSeconds >> cause >>
                  r.instance) ||
                job < 0 || std::size_t(job) >= results.size() || cause < 0 || cause > int(LossCause::Other))
                return false;
            r.cause = LossCause(cause);
            results[std::size_t(job)] = r;
            reading.seen[std::size_t(job)] = true;
        }
    }
    return true;
}

// Jobs are numbered level by level, so dividing by the runs per level gives the index: with 10
// runs, job 23 counts for index 2, the third level.
std::vector<int> RunsDonePerLevel(const BalanceCommand& command, const std::vector<bool>& seen)
{
    std::vector<int> done(std::size_t(command.to - command.from + 1), 0);
    for (std::size_t job = 0; job < seen.size(); ++job)
        done[job / std::size_t(command.runs)] += seen[job] ? 1 : 0;
    return done;
}

LevelFigures Figure(const BalanceCommand& command, int level, const std::vector<RunResult>& results)
{
    LevelFigures f;
    f.level = level;
    f.runs = command.runs;
    double seconds = 0.0;
    double knives = 0.0;
    double leadIn = 0.0;
    double play = 0.0;
    std::set<std::string> instances;
    for (int run = 0; run < command.runs; ++run) {
        const RunResult& r = results[std::size_t((level - command.from) * command.runs + run)];
        f.won += r.won ? 1 : 0;
        seconds += r.seconds;
        knives += r.knives;
        leadIn += r.leadInSeconds;
        play += r.playSeconds;
        f.lostByTime += r.cause == LossCause::TimeOut ? 1 : 0;
        f.lostByKnives += r.cause == LossCause::KnivesOut ? 1 : 0;
        f.lostByBomb += r.cause == LossCause::Bomb ? 1 : 0;
        f.lostOther += r.cause == LossCause::Other ? 1 : 0;
        instances.insert(r.instance);
    }
    const double n = command.runs;
    f.winRate = f.won / n;
    WilsonInterval(f.won, f.runs, f.winRateLow, f.winRateHigh);
    f.meanSeconds = seconds / n;
    f.meanKnives = knives / n;
    f.meanLeadInSeconds = leadIn / n;
    f.meanPlaySeconds = play / n;
    f.instances = static_cast<int>(instances.size());
    return f;
}

std::string TableOf(const std::vector<LevelFigures>& figures)
{
    std::string table = "level  runs   won  win rate  95 % interval   mean seconds  mean knives  instances\n";
    char line[256];
    for (const LevelFigures& f : figures) {
        std::snprintf(line, sizeof line, "%5d %5d %5d %8.1f%%  %5.1f-%5.1f%% %14.2f %12.2f %10d\n", f.level, f.runs,
                      f.won, 100.0 * f.winRate, 100.0 * f.winRateLow, 100.0 * f.winRateHigh, f.meanSeconds,
                      f.meanKnives, f.instances);
        table += line;
    }
    return table;
}

// The runs split by their level's target and limit, as the runs met them.
std::vector<SplitFigures> SplitsOf(const std::vector<RunResult>& results)
{
    std::vector<SplitFigures> splits;
    for (int target = 0; target <= 2; ++target) {
        for (int limit = 0; limit <= 1; ++limit) {
            SplitFigures split;
            split.targetType = target;
            split.limitType = limit;
            double play = 0.0;
            for (const RunResult& r : results) {
                if (int(Number(r.instance, "target_type")) != target || int(Number(r.instance, "limit_type")) != limit)
                    continue;
                ++split.runs;
                split.won += r.won ? 1 : 0;
                play += r.playSeconds;
            }
            if (split.runs == 0)
                continue;
            WilsonInterval(split.won, split.runs, split.winRateLow, split.winRateHigh);
            split.meanPlaySeconds = play / split.runs;
            splits.push_back(split);
        }
    }
    return splits;
}

// One line per run, for whoever wants to look further than the page does.
std::string RunsCsv(const BalanceCommand& command, const std::vector<RunResult>& results)
{
    std::string csv = "level,run,game_seed,won,seconds,lead_in_seconds,play_seconds,knives_thrown,loss_cause,"
                      "target_type,pattern,limit_type,knives,time,need_cut_type,need_cut_total\n";
    char line[512];
    for (std::size_t job = 0; job < results.size(); ++job) {
        const RunResult& r = results[job];
        const int level = command.from + int(job) / command.runs;
        const int run = int(job) % command.runs;
        const std::string& p = r.instance;
        std::snprintf(line, sizeof line, "%d,%d,%u,%d,%.3f,%.3f,%.3f,%d,%s,%d,%d,%d,%d,%d,%d,%d\n", level, run,
                      BalanceRunSeed(command, level, run), r.won ? 1 : 0, r.seconds, r.leadInSeconds, r.playSeconds,
                      r.knives, CauseName(r.cause), int(Number(p, "target_type")), int(Number(p, "pattern")),
                      int(Number(p, "limit_type")), int(Number(p, "knives")), int(Number(p, "time")),
                      int(Number(p, "need_cut_type")), int(Number(p, "need_cut_total")));
        csv += line;
    }
    return csv;
}

// A worker ends with its parent, however the parent ends (even by SIGKILL): the kernel
// tells it, and a parent that ended before it asked is seen at once.
void TieToParent(pid_t parent)
{
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (::getppid() != parent)
        std::_Exit(1);
}

// Starts the workers; returns those that started.
std::vector<pid_t> StartWorkers(int workers, const BalanceCommand& command, const std::filesystem::path& scratch,
                                std::ostream& err)
{
    std::vector<pid_t> children;
    const pid_t parent = ::getpid();
    for (int worker = 0; worker < workers; ++worker) {
        const pid_t child = ::fork();
        if (child == 0) {
            RestoreDefaultSignals();
            TieToParent(parent);
            Work(worker, workers, command, scratch);
            std::_Exit(0);
        }
        if (child < 0) {
            err << "zestora: balance: cannot start a worker process\n";
            break;
        }
        children.push_back(child);
    }
    return children;
}

// Ends the workers still running and waits for them: nothing they hold outlives the sweep.
void StopWorkers(std::vector<pid_t>& children)
{
    for (pid_t child : children)
        ::kill(child, SIGKILL);
    for (pid_t child : children) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    }
    children.clear();
}

// "level 4", "levels 1-3, 7": the levels one worker plays.
std::string LevelsOfWorker(int worker, int workers, const BalanceCommand& command)
{
    std::vector<int> levels;
    const int total = (command.to - command.from + 1) * command.runs;
    for (int job = worker; job < total; job += workers) {
        const int level = command.from + job / command.runs;
        if (levels.empty() || levels.back() != level)
            levels.push_back(level);
    }
    return (levels.size() == 1 ? "level " : "levels ") + RangesOf(levels);
}

std::string HowItEnded(int status)
{
    if (WIFSIGNALED(status))
        return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) + ")";
    return "ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : status);
}

// Waits for every worker, showing progress. A worker that fails, or a signal to end,
// stops the sweep at once; the message says which (empty when all went well).
std::string AwaitWorkers(std::vector<pid_t> children, const BalanceCommand& command,
                         const std::filesystem::path& scratch, int workers, std::vector<RunResult>& results,
                         std::ostream& err)
{
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    BalanceProgress progress(command.quiet                  ? BalanceProgress::Style::Off
                                 : command.stderrIsTerminal ? BalanceProgress::Style::Terminal
                                                            : BalanceProgress::Style::Lines,
                             command.runs, err);
    Reading reading{std::vector<std::streamoff>(std::size_t(workers), 0), std::vector<bool>(results.size(), false)};
    const std::vector<bool>& seen = reading.seen;
    const std::vector<pid_t> all = children;
    std::string failure;
    while (!children.empty() && failure.empty()) {
        std::this_thread::sleep_for(kPollInterval);
        if (Interrupted()) {
            failure = std::string("stopped by ") + ::strsignal(Interrupted());
            break;
        }
        for (std::size_t i = 0; i < children.size() && failure.empty();) {
            int status = 0;
            const pid_t got = ::waitpid(children[i], &status, WNOHANG);
            if (got == 0 || (got < 0 && errno == EINTR)) {
                ++i;
                continue;
            }
            if (got < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                const int worker = int(std::find(all.begin(), all.end(), children[i]) - all.begin());
                failure = "the worker playing " + LevelsOfWorker(worker, workers, command) + " " + HowItEnded(status);
            }
            children.erase(children.begin() + std::ptrdiff_t(i));
        }
        if (failure.empty() && !Collect(scratch, results, reading))
            failure = "a worker wrote figures that make no sense";
        if (failure.empty())
            progress.update(RunsDonePerLevel(command, seen), elapsed());
    }
    StopWorkers(children);
    if (failure.empty() && std::find(seen.begin(), seen.end(), false) != seen.end())
        failure = "a worker ended before its runs did";
    if (failure.empty())
        progress.finish(RunsDonePerLevel(command, seen), elapsed());
    else if (command.stderrIsTerminal && !command.quiet)
        err << '\n'; // off the progress line
    return failure;
}

// An output goes to a file beside it and takes its name only when whole: an old page
// or table is never cut short by a sweep that fails or is stopped.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile()
    {
        if (!m_Temp.empty())
            ::unlink(m_Temp.c_str());
    }

    bool open(const std::string& path)
    {
        m_Path = path;
        std::string pattern = path + ".partial-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            return false;
        // A page to be read by others, as a file the shell made would be.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        ::close(fd);
        m_Temp = pattern;
        return true;
    }

    bool commit(const std::string& text)
    {
        std::ofstream file(m_Temp, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file || ::rename(m_Temp.c_str(), m_Path.c_str()) != 0)
            return false;
        m_Temp.clear();
        return true;
    }

private:
    std::string m_Path;
    std::string m_Temp;
};

int Sweep(const BalanceCommand& command, std::ostream& out, std::ostream& err)
{
    const InterruptCatcher catcher; // the workers and the scratch folder go on every way out
    // A page that cannot be written is said before the sweep, not after it.
    OutputFile report;
    if (!command.reportFile.empty() && !report.open(command.reportFile)) {
        err << "zestora: balance: cannot write the report " << command.reportFile << ": " << std::strerror(errno)
            << "\n";
        return 1;
    }
    OutputFile runsCsv;
    if (!command.runsCsvFile.empty() && !runsCsv.open(command.runsCsvFile)) {
        err << "zestora: balance: cannot write the runs " << command.runsCsvFile << ": " << std::strerror(errno)
            << "\n";
        return 1;
    }
    const int total = (command.to - command.from + 1) * command.runs;
    const int workers = BalanceWorkers(command);
    const Result<std::filesystem::path> made = MakeScratchFolder("zestora-balance");
    if (!made) {
        err << "zestora: balance: no scratch folder: " << made.failure().message << "\n";
        return 1;
    }
    const std::filesystem::path scratch = *made;
    out.flush();
    err.flush();
    const std::vector<pid_t> children = StartWorkers(workers, command, scratch, err);
    std::vector<RunResult> results(static_cast<std::size_t>(total));
    std::string failure = AwaitWorkers(children, command, scratch, workers, results, err);
    if (failure.empty() && children.size() != std::size_t(workers))
        failure = "not every worker started";
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (!failure.empty()) {
        err << "zestora: balance: " << failure << "; no figures\n";
        return 1;
    }
    std::vector<LevelFigures> figures;
    for (int level = command.from; level <= command.to; ++level) {
        figures.push_back(Figure(command, level, results));
        out << LevelFiguresJson(figures.back()) << "\n";
    }
    out << TableOf(figures);
    if (!command.runsCsvFile.empty() && !runsCsv.commit(RunsCsv(command, results))) {
        err << "zestora: balance: cannot write the runs " << command.runsCsvFile << "\n";
        return 1;
    }
    if (!command.reportFile.empty() &&
        !report.commit(BalanceReportHtml(command, figures, SplitsOf(results),
                                         LevelsSharingParameters(command.from, command.to)))) {
        err << "zestora: balance: cannot write the report " << command.reportFile << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// Wilson's score interval, which keeps a useful width at the extremes: 0 won of 10 gives 0 to
// about 0.28, where the simple p plus or minus z standard errors would shrink to a point. runs
// must be above 0. The clamps keep rounding from pushing a bound outside 0 to 1.
void WilsonInterval(int won, int runs, double& low, double& high)
{
    constexpr double z = 1.959963984540054;
    const double n = runs;
    const double p = won / n;
    const double z2n = z * z / n;
    const double centre = (p + z2n / 2.0) / (1.0 + z2n);
    const double half = z * std::sqrt(p * (1.0 - p) / n + z2n / (4.0 * n)) / (1.0 + z2n);
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

// Depends only on its arguments, so a repeated sweep meets the same seeds. Level and run fill
// separate halves of the 64-bit start value, so no two pairs start alike, though the result keeps
// just the low 32 bits and could coincide by chance.
unsigned BalanceRunSeed(const BalanceCommand& command, int level, int run)
{
    if (command.fixed)
        return 1u;
    // A mix of the two numbers (splitmix64's finaliser), so that neighbouring runs
    // and levels start the generator far apart.
    std::uint64_t x = (std::uint64_t(std::uint32_t(level)) << 32 | std::uint32_t(run)) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<unsigned>(x ^ (x >> 31));
}

std::string LevelFiguresJson(const LevelFigures& f)
{
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"level\":%d,\"runs\":%d,\"won\":%d,\"win_rate\":%.3f,\"win_rate_low\":%.3f,"
                  "\"win_rate_high\":%.3f,\"mean_seconds\":%.2f,\"mean_knives\":%.2f,\"instances\":%d,"
                  "\"mean_lead_in_seconds\":%.2f,\"mean_play_seconds\":%.2f,\"lost_time_out\":%d,"
                  "\"lost_knives_out\":%d,\"lost_bomb\":%d,\"lost_other\":%d}",
                  f.level, f.runs, f.won, f.winRate, f.winRateLow, f.winRateHigh, f.meanSeconds, f.meanKnives,
                  f.instances, f.meanLeadInSeconds, f.meanPlaySeconds, f.lostByTime, f.lostByKnives, f.lostByBomb,
                  f.lostOther);
    return line;
}

std::vector<std::vector<int>> LevelsSharingParameters(int from, int to)
{
    // The generator's rules change with the level only at a few thresholds; the rows
    // of enough seeds tell which levels fall under the same rules.
    constexpr unsigned kSeeds = 32;
    std::map<std::string, std::vector<int>> bySignature;
    for (int level = from; level <= to; ++level) {
        std::string signature;
        for (unsigned seed = 1; seed <= kSeeds; ++seed) {
            std::string row = FreshStartRow(seed, level);
            const std::string number = "\"level\":" + std::to_string(level);
            if (const std::size_t at = row.find(number); at != std::string::npos)
                row.erase(at, number.size());
            signature += row;
        }
        bySignature[signature].push_back(level);
    }
    std::vector<std::vector<int>> groups;
    for (auto& [signature, levels] : bySignature) {
        if (levels.size() >= 2)
            groups.push_back(std::move(levels));
    }
    std::sort(groups.begin(), groups.end());
    return groups;
}

int BalanceWorkers(const BalanceCommand& command)
{
    const int total = (command.to - command.from + 1) * command.runs;
    return std::min(total, command.jobs > 0 ? command.jobs : int(zen::usableCores()));
}

int RunBalanceTool(const BalanceCommand& command, std::ostream& out, std::ostream& err)
{
    const int status = Sweep(command, out, err);
    // Stopped by a signal: everything is put away by now; end as the signal would.
    EndByCaughtSignal();
    return status;
}

} // namespace desktop
