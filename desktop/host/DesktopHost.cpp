// The desktop host: local leaderboards, simulated videos, hooks for exit and logging.
#include "desktop/host/DesktopHost.h"

#include "core/host/HostBridge.h"
#include "desktop/Result.h"
#include "engine/io/FileUtils.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/StoredFile.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <utility>

namespace {

constexpr const char* kLeaderboardFileName = "leaderboards.txt";
// A save writes "leaderboards.txt.~zestora-save-XXXXXX" first; one that a killed run
// left behind is removed at the next start. Nobody names a file of theirs so, which
// is the point: the clean-up must never take a player's "leaderboards.txt.backup".
constexpr std::string_view kTempInfix = ".~zestora-save-";
// A real file holds a line per board; anything this large is not one (a link to
// /dev/zero would otherwise be read until memory runs out).
constexpr std::size_t kMaxLeaderboardBytes = 1 << 20;
constexpr int kRewardCallType = 1;
// How long, in game seconds, an interstitial covers the game and a notice stays up.
constexpr double kInterstitialSeconds = 1.5;
constexpr double kNoticeSeconds = 2.0;
// Notices shown at once; older ones give way.
constexpr std::size_t kMaxNotices = 3;

const char* BoardName(int board)
{
    switch (board) {
    case 0: return "scored game record";
    case 1: return "level mode record";
    case 2: return "highest level";
    default: return "board";
    }
}

std::string Countdown(const char* what, double secondsLeft)
{
    const long long whole = std::max(1LL, static_cast<long long>(std::ceil(secondsLeft - 1e-9)));
    return std::string(what) + " \u2014 " + std::to_string(whole) + " s left";
}

desktop::Result<> WriteFileAtomically(const std::string& path, const std::string& text)
{
    const zen::DurableWrite written = zen::writeFileDurably(path, text, kTempInfix);
    const auto failure = [&](const char* what) { return desktop::Failure{what + std::string(std::strerror(written.error))}; };
    switch (written.failed) {
    case zen::DurableWrite::Step::None: return {};
    case zen::DurableWrite::Step::Create: return failure("cannot make a file beside it: ");
    case zen::DurableWrite::Step::Write: return failure("cannot write: ");
    case zen::DurableWrite::Step::Rename: return failure("cannot put it in place: ");
    }
    return {};
}

bool ParseInt(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "board score" gives true with both; a blank line or a comment gives true and keeps
// them as they were; anything else is damage.
bool ReadLeaderboardLine(const std::string& line, std::optional<std::pair<int, int>>& entry)
{
    entry.reset();
    std::istringstream words(line);
    std::string boardText, scoreText, rest;
    if (!(words >> boardText) || boardText.starts_with('#'))
        return true;
    int board = 0, score = 0;
    if (!(words >> scoreText) || (words >> rest) || !ParseInt(boardText, board) || !ParseInt(scoreText, score))
        return false;
    entry.emplace(board, score);
    return true;
}

// Lays the best score of every line of `text` over `best` (the larger stays); false
// when a line is damaged.
bool ReadLeaderboardText(const std::string& text, std::map<int, int>& best)
{
    std::istringstream lines(text);
    std::string line;
    bool whole = true;
    while (std::getline(lines, line)) {
        std::optional<std::pair<int, int>> entry;
        if (!ReadLeaderboardLine(line, entry))
            whole = false;
        if (!entry)
            continue;
        const auto [board, score] = *entry;
        const auto found = best.find(board);
        if (found == best.end() || found->second < score)
            best[board] = score;
    }
    return whole;
}

// Moves a damaged file to the first free "<path>.damaged[.N]", so that what could not
// be read is still there for the player, and gives that name; the failure says why
// the file stays in place.
desktop::Result<std::string> MoveAside(const std::string& path)
{
    if (std::optional<std::string> aside = zen::moveFileAside(path))
        return std::move(*aside);
    return desktop::Failure{std::strerror(errno)};
}

std::string Describe(std::string_view method, std::span<const int> args)
{
    std::string line(method);
    for (std::size_t i = 0; i < args.size(); ++i)
        line += (i == 0 ? "(" : ", ") + std::to_string(args[i]);
    if (!args.empty())
        line += ")";
    return line;
}

} // namespace

DesktopHost::DesktopHost(DesktopHostOptions options, Clock clock, ExitHook onExit, LogHook logHook,
                         GameCallHook gameCall)
    : m_Options(std::move(options))
    , m_Clock(std::move(clock))
    , m_OnExit(std::move(onExit))
    , m_Log(std::move(logHook))
    , m_GameCall(gameCall ? std::move(gameCall) : GameCallHook(&HostBridge::onGameCall))
{
    if (!(m_Options.videoSeconds >= 0.0)) // negative or NaN
        m_Options.videoSeconds = 0.0;
    const std::string& folder = zen::FileUtils::instance().getWritablePath();
    if (!folder.empty())
        m_LeaderboardPath = (std::filesystem::path(folder) / kLeaderboardFileName).string();
    loadLeaderboards();
}

DesktopHost::~DesktopHost()
{
    // The last chance for best scores that a failed save left in memory.
    if (!m_Unsaved || m_SavesBlocked)
        return;
    if (!saveLeaderboards())
        warn("this run's best scores were not saved; '" + m_LeaderboardPath + "' is as it was");
}

std::optional<int> DesktopHost::callStatic(std::string_view method, std::string_view signature,
                                           std::span<const int> args)
{
    if (!IsHostOperation(method, signature, args.size()))
        return std::nullopt;
    finishDuePlays();
    // Best scores a failed save left in memory are saved at the first chance, as the
    // settings are: the folder may take writes again, the file be readable again.
    if (m_Unsaved && method != HostOperationName("GoogleUploadLB"))
        saveUnsaved();

    if (method == HostOperationName("GoogleUploadLB")) {
        uploadScore(args[0], args[1]);
        return 0;
    }
    if (method == HostOperationName("GetVideoADStatus"))
        return m_Options.videoReady ? 1 : 0;
    if (method == HostOperationName("GetGiftADStatus"))
        return m_Options.giftReady ? 1 : 0;
    if (method == HostOperationName("GetVideoADPlayStatus"))
        return m_Video.status;
    if (method == HostOperationName("GoogleHasIcon"))
        return m_Options.iconReady ? 1 : 0;
    if (method == HostOperationName("GoogleHasNative"))
        return m_Options.nativeReady ? 1 : 0;
    if (method == HostOperationName("PlayVideoAD")) {
        startPlay(m_Video, "rewarded video", m_Options.videoReady);
        return 0;
    }
    if (method == HostOperationName("PlayGiftAD")) {
        startPlay(m_Gift, "gift video", m_Options.giftReady);
        return 0;
    }
    if (method == HostOperationName("GoogleExitGame")) {
        log("exit requested");
        if (m_OnExit)
            m_OnExit();
        return 0;
    }
    if (method == HostOperationName("GoogleShowInterstitial2"))
        showNotice("Advertisement", true);
    else if (method == HostOperationName("GoogleLike"))
        showNotice("Like: the game's page would open here", false);
    else if (method == HostOperationName("GoogleShare"))
        showNotice("Share: the share sheet would open here", false);
    // Banner, icon, native and ad loading show nothing here but the log's line.
    log(Describe(method, args));
    return 0;
}

void DesktopHost::showNotice(std::string text, bool fullScreen)
{
    const double time = now();
    std::erase_if(m_Notices, [time](const TimedNotice& n) { return n.until <= time; });
    m_Notices.push_back({{std::move(text), fullScreen}, time + (fullScreen ? kInterstitialSeconds : kNoticeSeconds)});
    if (m_Notices.size() > kMaxNotices)
        m_Notices.erase(m_Notices.begin());
}

std::vector<HostNotice> DesktopHost::overlay() const
{
    const double time = now();
    std::vector<HostNotice> shown;
    const auto countdown = [&](const VideoPlay& play, const char* what) {
        if (play.playing && play.shown)
            shown.push_back({Countdown(what, m_Options.videoSeconds - (time - play.startedAt)), true});
    };
    countdown(m_Video, "Rewarded video");
    countdown(m_Gift, "Gift video");
    for (const TimedNotice& n : m_Notices) {
        if (n.until > time)
            shown.push_back(n.notice);
    }
    return shown;
}

void DesktopHost::update()
{
    finishDuePlays();
}

int DesktopHost::bestScore(int board) const
{
    const auto found = m_Best.find(board);
    return found == m_Best.end() ? -1 : found->second;
}

double DesktopHost::now() const
{
    return m_Clock ? m_Clock() : 0.0;
}

void DesktopHost::uploadScore(int score, int board)
{
    const int args[] = {score, board};
    log(Describe("GoogleUploadLB", args));
    showNotice("Leaderboard: " + std::to_string(score) + " sent (" + BoardName(board) + ")", false);
    const auto found = m_Best.find(board);
    if (found != m_Best.end() && found->second >= score) {
        if (m_Unsaved)
            saveUnsaved();
        return;
    }
    m_Best[board] = score;
    m_Unsaved = true;
    saveUnsaved();
}

void DesktopHost::saveUnsaved()
{
    if (m_SavesBlocked)
        return;
    const desktop::Result<> saved = saveLeaderboards();
    if (saved)
        return;
    const std::string& why = saved.failure().message;
    log("leaderboards could not be saved to " + m_LeaderboardPath + " (" + why + ")");
    // Said once a run: every later best would fail the same way.
    if (!m_SaveFailureTold) {
        m_SaveFailureTold = true;
        warn("cannot save the leaderboards to '" + m_LeaderboardPath + "' (" + why +
             "); the game plays on with the best scores in memory and saves them once it can");
    }
}

void DesktopHost::startPlay(VideoPlay& play, const char* what, bool ready)
{
    if (play.playing) {
        log(std::string(what) + " already playing");
        return;
    }
    // Nothing ready to show: the play ends at once as not completed, so that a board
    // waiting for its end does not wait for ever.
    log(ready ? std::string(what) + " starts" : std::string("no ") + what + " ready");
    play.playing = true;
    play.shown = ready;
    play.startedAt = now();
    play.status = 0;
    finishDuePlays();
}

void DesktopHost::finishDuePlays()
{
    const double time = now();
    auto due = [&](const VideoPlay& play) {
        return play.playing && (!play.shown || !m_Clock || time - play.startedAt >= m_Options.videoSeconds);
    };
    if (due(m_Gift)) {
        m_Gift.playing = false;
        log("gift video ends");
    }
    if (due(m_Video)) {
        m_Video.playing = false;
        m_Video.status = m_Video.shown ? m_Options.videoEndStatus : 2;
        log("rewarded video ends with status " + std::to_string(m_Video.status));
        if (m_GameCall)
            m_GameCall(kRewardCallType, m_Video.status == 1 ? 1 : 0);
    }
}

void DesktopHost::loadLeaderboards()
{
    if (m_LeaderboardPath.empty())
        return;
    const zen::FolderLock lock(std::filesystem::path(m_LeaderboardPath).parent_path().string());
    // A save in progress in another game has its temporary file too; under the lock
    // there is none.
    if (!lock.busy())
        zen::removeTemporaries(m_LeaderboardPath, kTempInfix);
    if (auto file = readLeaderboardFile())
        m_Best = std::move(*file);
}

// The best scores the file holds now (a damaged one moved aside first, with the lines
// that could be read); nullopt while something that cannot be read stands there.
std::optional<std::map<int, int>> DesktopHost::readLeaderboardFile()
{
    std::string text;
    const zen::StoredFileRead read = zen::readStoredFile(m_LeaderboardPath, text, kMaxLeaderboardBytes);
    using Outcome = zen::StoredFileRead::Outcome;
    if (read.outcome == Outcome::NotAFile || read.outcome == Outcome::Failed) {
        // It may hold the player's best scores once it is back: nothing goes over it.
        m_UnreadReason = read.reason;
        return std::nullopt;
    }
    std::map<int, int> best;
    if (read.outcome == Outcome::TooLarge)
        keepDamagedFileAside("is " + read.reason + ", which no leaderboards file is", "it was not read");
    else if (read.outcome == Outcome::Read && !ReadLeaderboardText(text, best))
        keepDamagedFileAside("was damaged", "the best scores that could be read are kept");
    return best;
}

// The next save would write over what could not be read: the damaged file goes
// aside first, as a damaged settings file does, and the player hears where it went.
void DesktopHost::keepDamagedFileAside(const std::string& what, const char* kept)
{
    const desktop::Result<std::string> aside = MoveAside(m_LeaderboardPath);
    if (aside) {
        warn("the leaderboards file '" + m_LeaderboardPath + "' " + what + "; it was moved to '" + *aside + "' and " +
             kept);
        return;
    }
    m_SavesBlocked = true;
    warn("the leaderboards file '" + m_LeaderboardPath + "' " + what + " and cannot be moved aside (" +
         aside.failure().message + "); it is left as it is, and this run's best scores are not saved");
}

void DesktopHost::setWarningHook(LogHook warn)
{
    m_Warn = std::move(warn);
    if (m_Warn) {
        for (const std::string& line : m_PendingWarnings)
            m_Warn(line);
    }
    m_PendingWarnings.clear();
}

void DesktopHost::warn(const std::string& line)
{
    if (m_Warn)
        m_Warn(line);
    else
        m_PendingWarnings.push_back(line); // found before the hook was set
}

// Another game on the same data folder may have saved since this one read the file:
// under the folder's lock the file is read again and the larger score of each board
// kept, so that neither game's best is lost.
desktop::Result<> DesktopHost::saveLeaderboards()
{
    if (m_LeaderboardPath.empty() || m_SavesBlocked) {
        m_Unsaved = false;
        return {};
    }
    const std::filesystem::path folder = std::filesystem::path(m_LeaderboardPath).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const zen::FolderLock lock(folder.string());
    if (lock.busy())
        return desktop::Failure{"another program is writing in its folder"};
    auto file = readLeaderboardFile();
    if (!file)
        return desktop::Failure{"it cannot be read: " + m_UnreadReason};
    if (m_SavesBlocked)
        return {};
    for (const auto& [board, score] : m_Best) {
        const auto found = file->find(board);
        if (found == file->end() || found->second < score)
            (*file)[board] = score;
    }
    m_Best = std::move(*file);
    std::string text = "# Zestora leaderboards: board best-score\n";
    for (const auto& [board, score] : m_Best)
        text += std::to_string(board) + " " + std::to_string(score) + "\n";
    desktop::Result<> written = WriteFileAtomically(m_LeaderboardPath, text);
    m_Unsaved = !written;
    return written;
}

void DesktopHost::log(const std::string& line) const
{
    if (m_Log)
        m_Log(line);
}
