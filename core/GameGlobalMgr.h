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

#include <atomic>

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

    void setGoogleSigin(int flag) { m_SiginFlag.store(flag, std::memory_order_relaxed); }
    int GetSiginFlag() const { return m_SiginFlag.load(std::memory_order_relaxed); }

    void setBgMusic(bool on);
    bool GetBgMusic() const { return m_BgMusic; }
    void setEffectMusic(bool on);
    bool GetEffectMusic() const { return m_EffectMusic; }

    void SetLimitOfGame(int limit) { m_LimitOfGame = limit; }
    int GetLimitofGame() const { return m_LimitOfGame; }
    void SetKnifeTotal(int total) { m_KnifeTotal = total; }
    int GetKnifeTotal() const { return m_KnifeTotal; }
    void SetTimeTotal(int total) { m_TimeTotal = total; }
    int GetTimeTotal() const { return m_TimeTotal; }
    void SetCurrentLevel(int level) { m_CurrentLevel = level; }
    int GetCurrentLevel() const { return m_CurrentLevel; }
    void SetGameMode(int mode) { m_GameMode = mode; }
    int GetGameMode() const { return m_GameMode; }
    void SetNeedCutType(int type) { m_NeedCutType = type; }
    int GetNeedCutType() const { return m_NeedCutType; }
    void SetNeedCutTotal(int total) { m_NeedCutTotal = total; }
    int GetNeedCutTotal() const { return m_NeedCutTotal; }
    void SetTargetType(int type) { m_TargetType = type; }
    int GetTargetType() const { return m_TargetType; }
    void SetModeLife(int lives) { m_ModeLife = lives; }
    int GetModeLife() const { return m_ModeLife; }
    void SetLevelSuccess(bool success) { m_LevelSuccess = success; }
    bool isLevelSuccess() const { return m_LevelSuccess; }
    void SetLevelComplete(int complete) { m_LevelComplete = complete; }
    int ReturnLevelComplete() const { return m_LevelComplete; }
    void SetLevelCombo(int combo) { m_LevelCombo = combo; }
    int ReturnLevelCombo() const { return m_LevelCombo; }
    void SetTotalScore(int score) { m_TotalScore = score; }
    int GetTotalScore() const { return m_TotalScore; }
    void SetRewardNum(int reward) { m_RewardNum.store(reward, std::memory_order_relaxed); }
    int GetRewardNum() const { return m_RewardNum.load(std::memory_order_relaxed); }
    void SetRelifeFlag(bool flag) { m_RelifeFlag.store(flag, std::memory_order_relaxed); }
    bool GetRelifeFlag() const { return m_RelifeFlag.load(std::memory_order_relaxed); }
    void SetGiftType(int type) { m_GiftType = type; }
    int GetGiftType() const { return m_GiftType; }

    // Records replace unconditionally; the boards compare before calling.
    void SetRecordScore(int score);
    int GetRecordScore();
    int GetModeRecordScore(int mode) const { return mode == 1 ? m_Mode1Record : m_Mode2Record; }
    void SetTopLevel(int level);
    int GetTopLevel();

    // 1 when the finger tips are shown: the record of the mode played is below 300.
    int GetTipsTime();
    void SaveTipsTime() { m_TipsFlag = 0; }

    // Tests only: every field back to its state before the first LoadGameData.
    void ResetForTests();

private:
    GameGlobalMgr() = default;

    FruitList m_FruitList;
    std::atomic<int> m_SiginFlag{0};
    bool m_BgMusic = false;
    bool m_EffectMusic = false;
    int m_TipsFlag = 0;
    int m_LimitOfGame = 0;
    int m_KnifeTotal = 0;
    int m_TimeTotal = 0;
    int m_CurrentLevel = 0;
    int m_GameMode = 0;
    int m_NeedCutType = 0;
    int m_NeedCutTotal = 0;
    int m_TargetType = 0;
    int m_ModeLife = 0;
    bool m_LevelSuccess = false;
    int m_LevelComplete = 0;
    int m_LevelCombo = 0;
    int m_TotalScore = 0;
    int m_RecordScore = 0;
    int m_Mode1Record = 0;
    int m_Mode2Record = 0;
    int m_TopLevel = 0;
    std::atomic<int> m_RewardNum{0};
    std::atomic<bool> m_RelifeFlag{false};
    int m_GiftType = 0;
};
