// The global game state and its five persisted keys.
#include "core/GameGlobalMgr.h"

#include "core/FruitCatalogue.h"
#include "core/host/HostBridge.h"
#include "engine/io/FileUtils.h"
#include "engine/storage/SettingsStore.h"

#include <cstdio>

namespace {

constexpr const char* kMusicKey = "m_BackMusicFlag";
constexpr const char* kSoundKey = "m_isSound";
constexpr const char* kMode1RecordKey = "Mode1_Record";
constexpr const char* kMode2RecordKey = "Mode2_Record";
constexpr const char* kTopLevelKey = "Top_Level";

constexpr int kTipsRecordLimit = 299;

enum LeaderBoard { kBoardMode1Record = 0, kBoardMode2Record = 1, kBoardTopLevel = 2 };

struct RecordKey {
    char text[64];
};

RecordKey RecordKeyOf(int mode)
{
    RecordKey key;
    std::snprintf(key.text, sizeof key.text, "Mode%d_Record", mode);
    return key;
}

zen::SettingsStore& Store()
{
    return zen::SettingsStore::instance();
}

} // namespace

GameGlobalMgr* GameGlobalMgr::instance()
{
    static GameGlobalMgr global;
    return &global;
}

void GameGlobalMgr::LoadGameData()
{
    m_ModeLife = 3;
    m_CurrentLevel = 1;
    setGoogleSigin(1);
    m_TipsFlag = 1;
    SetRewardNum(0);
    SetRelifeFlag(true);

    m_BgMusic = Store().getIntegerForKey(kMusicKey, 1) != 0;
    m_EffectMusic = Store().getIntegerForKey(kSoundKey, 1) != 0;

    m_Mode1Record = Store().getIntegerForKey(kMode1RecordKey, 0);
    m_Mode2Record = Store().getIntegerForKey(kMode2RecordKey, 0);
    m_TopLevel = Store().getIntegerForKey(kTopLevelKey, 0);

    if (m_Mode1Record > 0)
        HostBridge::GoogleUploadLB(m_Mode1Record, kBoardMode1Record);
    if (m_Mode2Record > 0)
        HostBridge::GoogleUploadLB(m_Mode2Record, kBoardMode2Record);
    if (m_TopLevel > 0)
        HostBridge::GoogleUploadLB(m_TopLevel, kBoardTopLevel);

    LoadFruitsConfig();
}

bool GameGlobalMgr::LoadFruitsConfig()
{
    m_FruitList.clear();
    const zen::FileUtils& files = zen::FileUtils::instance();
    const std::string path = files.fullPathForFilename("FruitsData.xml");
    if (path.empty())
        return false;
    const auto bytes = files.getDataFromFile(path);
    if (!bytes)
        return false;
    return ParseFruitsConfig(bytes->data(), bytes->size(), m_FruitList);
}

void GameGlobalMgr::setBgMusic(bool on)
{
    m_BgMusic = on;
    Store().setIntegerForKey(kMusicKey, on ? 1 : 0);
    Store().flush();
}

void GameGlobalMgr::setEffectMusic(bool on)
{
    m_EffectMusic = on;
    Store().setIntegerForKey(kSoundKey, on ? 1 : 0);
    Store().flush();
}

void GameGlobalMgr::SetRecordScore(int score)
{
    m_RecordScore = score;
    const RecordKey key = RecordKeyOf(m_GameMode);
    if (m_GameMode == 1) {
        m_Mode1Record = score;
        HostBridge::GoogleUploadLB(score, kBoardMode1Record);
    } else if (m_GameMode == 2) {
        m_Mode2Record = score;
        HostBridge::GoogleUploadLB(score, kBoardMode2Record);
    }
    Store().setIntegerForKey(key.text, score);
}

int GameGlobalMgr::GetRecordScore()
{
    m_RecordScore = Store().getIntegerForKey(RecordKeyOf(m_GameMode).text, 0);
    return m_RecordScore;
}

void GameGlobalMgr::SetTopLevel(int level)
{
    // Reaches the leaderboard at the next launch's report, not here.
    m_TopLevel = level;
    Store().setIntegerForKey(kTopLevelKey, level);
}

int GameGlobalMgr::GetTopLevel()
{
    m_TopLevel = Store().getIntegerForKey(kTopLevelKey, 0);
    return m_TopLevel;
}

int GameGlobalMgr::GetTipsTime()
{
    const bool beginner = (m_GameMode == 1 && m_Mode1Record <= kTipsRecordLimit)
        || (m_GameMode == 2 && m_Mode2Record <= kTipsRecordLimit);
    m_TipsFlag = beginner ? 1 : 0;
    return m_TipsFlag;
}

void GameGlobalMgr::ResetForTests()
{
    m_FruitList.clear();
    setGoogleSigin(0);
    m_BgMusic = false;
    m_EffectMusic = false;
    m_TipsFlag = 0;
    m_LimitOfGame = 0;
    m_KnifeTotal = 0;
    m_TimeTotal = 0;
    m_CurrentLevel = 0;
    m_GameMode = 0;
    m_NeedCutType = 0;
    m_NeedCutTotal = 0;
    m_TargetType = 0;
    m_ModeLife = 0;
    m_LevelSuccess = false;
    m_LevelComplete = 0;
    m_LevelCombo = 0;
    m_TotalScore = 0;
    m_RecordScore = 0;
    m_Mode1Record = 0;
    m_Mode2Record = 0;
    m_TopLevel = 0;
    SetRewardNum(0);
    SetRelifeFlag(false);
    m_GiftType = 0;
}
