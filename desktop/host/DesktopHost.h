// The desktop's stand-in for the phone's host application.
//
// Leaderboards are a local file, "leaderboards.txt" in the user's data folder (best
// score per board, rewritten atomically on every new best; a temporary file a killed
// run left is removed at the next start; a damaged file, or one far larger than any
// leaderboards file, is moved aside and the player told). Only a regular file is read:
// a folder, a FIFO or a device in its place, like a file that cannot be read now, is
// left alone and nothing is written over it. Each save takes the data folder's lock,
// reads the file again and keeps the larger score of each board, so two games on one
// folder lose neither's best. A save that fails is told once a run and tried again at
// every later host call and when the host goes; what is still unsaved then is told. Gift and rewarded videos are
// simulated: a play lasts `videoSeconds` on the given time source (game seconds, so a replayed session gives the same
// answers) and then ends with the configured status. Exit goes to a hook (the front end closes the window); ads that
// would appear on screen (banner, icon, native, interstitial) are only written to the log hook.
//
// Host callbacks: a phone host calls onGameCall from its own thread when something
// happens on its side. Here they are delivered on the caller's thread, through the
// `gameCall` hook (by default HostBridge::onGameCall), at the moment the simulation
// notices them: when a rewarded video ends, it reports the reward (type 1, value 1
// when watched, 0 when not completed, which the game stores as -1). The simulation
// advances on every host call and on update(), which the front end calls once a frame.
//
// Depends on zen::FileUtils (the writable path) and engine/storage (reading, locking and
// writing the file durably).
#pragma once

#include "core/host/HostBackend.h"
#include "desktop/Result.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// What the host shows over the game at a moment: a phone's host plays its videos and
// interstitials over the whole screen and puts up its own pages for like and share.
// The desktop front end draws these; they are no part of the game's scene.
struct HostNotice {
    std::string text;
    bool fullScreen = false; // covers the game (a video, an interstitial); else a short notice
    bool operator==(const HostNotice&) const = default;
};

struct DesktopHostOptions {
    bool videoReady = true; // GetVideoADStatus answers 1
    bool giftReady = true; // GetGiftADStatus answers 1
    bool iconReady = false; // GoogleHasIcon answers 1
    bool nativeReady = false; // GoogleHasNative answers 1
    int videoEndStatus = 1; // GetVideoADPlayStatus once a video ends: 1 watched, 2 skipped
    double videoSeconds = 3.0; // length of a simulated gift or rewarded video
};

class DesktopHost final : public HostBackend {
public:
    using Clock = std::function<double()>;
    using ExitHook = std::function<void()>;
    using LogHook = std::function<void(const std::string&)>;
    using GameCallHook = std::function<void(int type, int value)>;

    // The writable path is taken from zen::FileUtils now. An empty clock makes every
    // video end at its first check; empty hooks do nothing, except gameCall, which
    // defaults to HostBridge::onGameCall. A videoEndStatus other than 1 or 2 is kept
    // as given: the game then waits for ever, as it would on such a host.
    DesktopHost(DesktopHostOptions options, Clock clock, ExitHook onExit = {}, LogHook log = {},
                GameCallHook gameCall = {});
    // Saves what a failed save left unsaved, or tells the warning hook it was not.
    ~DesktopHost() override;

    std::optional<int> callStatic(std::string_view method, std::string_view signature,
                                  std::span<const int> args) override;

    // Advances the simulated videos and delivers the callbacks that fall due.
    void update();

    // What the host shows now: a playing video with its countdown, an interstitial's
    // moment, and the recent notices (like, share, leaderboard uploads), oldest first.
    std::vector<HostNotice> overlay() const;

    // Best score kept for a board, or -1 when it has none.
    int bestScore(int board) const;
    // Where the leaderboards live ("" when there is no writable path: kept in memory).
    const std::string& leaderboardPath() const { return m_LeaderboardPath; }
    // Told, once a run, when the leaderboards cannot be saved: what and why; and, as the
    // hook is set, of a damaged file found at the start and kept aside. The player
    // should hear of it (unlike the log, which only a verbose run shows).
    void setWarningHook(LogHook warn);

private:
    struct VideoPlay {
        bool playing = false;
        bool shown = false; // false: there was nothing ready to show
        double startedAt = 0.0;
        int status = 0; // GetVideoADPlayStatus: 0 until a rewarded video ends
    };

    struct TimedNotice {
        HostNotice notice;
        double until = 0.0;
    };

    double now() const;
    void showNotice(std::string text, bool fullScreen);
    void uploadScore(int score, int board);
    void startPlay(VideoPlay& play, const char* what, bool ready);
    void finishDuePlays();
    void loadLeaderboards();
    std::optional<std::map<int, int>> readLeaderboardFile();
    void keepDamagedFileAside(const std::string& what, const char* kept);
    void saveUnsaved();
    // Done, or a failure saying what failed and why.
    desktop::Result<> saveLeaderboards();
    void warn(const std::string& line);
    void log(const std::string& line) const;

    DesktopHostOptions m_Options;
    Clock m_Clock;
    ExitHook m_OnExit;
    LogHook m_Log;
    GameCallHook m_GameCall;
    LogHook m_Warn;
    bool m_SaveFailureTold = false;
    bool m_SavesBlocked = false; // a damaged file that could not be moved aside
    bool m_Unsaved = false; // a best score that has not reached the file
    std::string m_UnreadReason; // why the file could not be read at the last try
    std::vector<std::string> m_PendingWarnings; // found before the warning hook was set
    std::string m_LeaderboardPath;
    std::map<int, int> m_Best;
    VideoPlay m_Video;
    VideoPlay m_Gift;
    std::vector<TimedNotice> m_Notices;
};
