// The global game state: everything that outlives one scene (audio switches, mode and
// level, the current level's parameters, lives, the outcome of the level just ended,
// records, host-reported values) and the fruit catalogue.
//
// Depends on zen::SettingsStore (the five persisted keys), zen::FileUtils (the
// catalogue file) and the host bridge (leaderboard reports). Main thread only, except
// the three values the host callback writes from its own thread (sign-in, reward
// number, relife flag), which are atomics so that main-thread readers never see a
// torn or stale-forever value.
#pragma once

#include "core/FruitData.h"
#include "core/GameKinds.h"

#include <atomic>

// Everything of the run the main thread reads and writes: the switches, the mode and
// level, the level's parameters, lives, the outcome of the level just ended, totals,
// records, the gift and the tips. A plain value, so that a fresh run is one assignment
// and no field can be forgotten when the run starts over.
struct GameRunState {
    bool BgMusic = false;
    bool EffectMusic = false;
    int TipsFlag = 0;
    LimitType LimitOfGame = LimitType::Knives;
    int KnifeTotal = 0;
    int TimeTotal = 0;
    int CurrentLevel = 0;
    ::GameMode GameMode = ::GameMode::None;
    int NeedCutType = 0;
    int NeedCutTotal = 0;
    ::TargetType TargetType = ::TargetType::ClearScreen;
    int ModeLife = 0;
    bool LevelSuccess = false;
    int LevelComplete = 0;
    int LevelCombo = 0;
    int TotalScore = 0;
    int RecordScore = 0;
    int Mode1Record = 0;
    int Mode2Record = 0;
    int TopLevel = 0;
    int GiftType = 0;
};

class GameGlobalMgr {
public:
    static GameGlobalMgr* instance();

    GameGlobalMgr(const GameGlobalMgr&) = delete;
    GameGlobalMgr& operator=(const GameGlobalMgr&) = delete;

    // Launch: defaults for the run, persisted settings and records, leaderboard
    // report, catalogue.
    void LoadGameData();
    // Replaces the catalogue with the file's; false when the file is missing, not a
    // catalogue, or stops at an incomplete fruit.
    bool LoadFruitsConfig();
    FruitList& GetFruitList() { return m_FruitList; }

    void setGoogleSigin(const int flag) { m_SiginFlag.store(flag, std::memory_order_relaxed); }
    int GetSiginFlag() const { return m_SiginFlag.load(std::memory_order_relaxed); }

    void setBgMusic(bool on);
    bool GetBgMusic() const { return m_Run.BgMusic; }
    void setEffectMusic(bool on);
    bool GetEffectMusic() const { return m_Run.EffectMusic; }

    void SetLimitOfGame(const LimitType limit) { m_Run.LimitOfGame = limit; }
    LimitType GetLimitofGame() const { return m_Run.LimitOfGame; }
    void SetKnifeTotal(const int total) { m_Run.KnifeTotal = total; }
    int GetKnifeTotal() const { return m_Run.KnifeTotal; }
    void SetTimeTotal(const int total) { m_Run.TimeTotal = total; }
    int GetTimeTotal() const { return m_Run.TimeTotal; }
    void SetCurrentLevel(const int level) { m_Run.CurrentLevel = level; }
    int GetCurrentLevel() const { return m_Run.CurrentLevel; }
    void SetGameMode(const GameMode mode) { m_Run.GameMode = mode; }
    GameMode GetGameMode() const { return m_Run.GameMode; }
    void SetNeedCutType(const int type) { m_Run.NeedCutType = type; }
    int GetNeedCutType() const { return m_Run.NeedCutType; }
    void SetNeedCutTotal(const int total) { m_Run.NeedCutTotal = total; }
    int GetNeedCutTotal() const { return m_Run.NeedCutTotal; }
    void SetTargetType(const TargetType type) { m_Run.TargetType = type; }
    TargetType GetTargetType() const { return m_Run.TargetType; }
    void SetModeLife(const int lives) { m_Run.ModeLife = lives; }
    int GetModeLife() const { return m_Run.ModeLife; }
    void SetLevelSuccess(const bool success) { m_Run.LevelSuccess = success; }
    bool isLevelSuccess() const { return m_Run.LevelSuccess; }
    void SetLevelComplete(const int complete) { m_Run.LevelComplete = complete; }
    int ReturnLevelComplete() const { return m_Run.LevelComplete; }
    void SetLevelCombo(const int combo) { m_Run.LevelCombo = combo; }
    int ReturnLevelCombo() const { return m_Run.LevelCombo; }
    void SetTotalScore(const int score) { m_Run.TotalScore = score; }
    int GetTotalScore() const { return m_Run.TotalScore; }
    void SetRewardNum(const int reward) { m_RewardNum.store(reward, std::memory_order_relaxed); }
    int GetRewardNum() const { return m_RewardNum.load(std::memory_order_relaxed); }
    void SetRelifeFlag(const bool flag) { m_RelifeFlag.store(flag, std::memory_order_relaxed); }
    bool GetRelifeFlag() const { return m_RelifeFlag.load(std::memory_order_relaxed); }
    void SetGiftType(const int type) { m_Run.GiftType = type; }
    int GetGiftType() const { return m_Run.GiftType; }

    // Every way a run ends and the next starts: three lives from level 1, nothing
    // scored, and the revive available again.
    void StartNewRun();

    // Records replace unconditionally; the boards compare before calling.
    void SetRecordScore(int score);
    int GetRecordScore();
    int GetModeRecordScore(const GameMode mode) const
    {
        return mode == GameMode::ScoreGame ? m_Run.Mode1Record : m_Run.Mode2Record;
    }
    void SetTopLevel(int level);
    int GetTopLevel();

    // 1 when the finger tips are shown: the record of the mode played is below 300.
    int GetTipsTime();
    void SaveTipsTime() { m_Run.TipsFlag = 0; }

    // The whole run state as one value (what a test or a diagnostic reads at once).
    const GameRunState& RunState() const { return m_Run; }

    // The host's callback (HostBridge::onGameCall): type 0: sign-in state; type > 0:
    // reward number (0 stored as -1); type < 0: relife flag (value 1 sets it). Safe on
    // any thread: it only stores the three atomics.
    static void StoreHostCallback(int type, int value);

    // Every field back to its state before the first LoadGameData: a game relaunched in
    // the same process (a phone's app, a test) starts from nothing of the last one.
    void ResetToUnloadedState();

private:
    GameGlobalMgr() = default;
    // The persisted values as the store holds them now.
    void ReadStoredValues();

    FruitList m_FruitList;
    GameRunState m_Run;
    // Written by the host's callback from its own thread.
    std::atomic<int> m_SiginFlag{0};
    std::atomic<int> m_RewardNum{0};
    std::atomic<bool> m_RelifeFlag{false};
};
