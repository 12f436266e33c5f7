// The global game state and its five persisted keys.
#include "core/GameKinds.h"
#include "core/GameGlobalMgr.h"

#include "core/FruitCatalogue.h"
#include "core/host/HostBridge.h"
#include "engine/io/FileUtils.h"
#include "engine/storage/SettingsStore.h"

#include <cstdio>
#include <string>

namespace {

// The two record keys must be spelled exactly as RecordKeyOf builds them: the launch read and the
// merge rules go through these constants, while SetRecordScore and GetRecordScore use the built
// key.
constexpr const char* kMusicKey = "m_BackMusicFlag";
constexpr const char* kSoundKey = "m_isSound";
constexpr const char* kMode1RecordKey = "Mode1_Record";
constexpr const char* kMode2RecordKey = "Mode2_Record";
constexpr const char* kTopLevelKey = "Top_Level";

// Inclusive: a record of 299 still gets the tips, 300 does not.
constexpr int kTipsRecordLimit = 299;

enum LeaderBoard { kBoardMode1Record = 0, kBoardMode2Record = 1, kBoardTopLevel = 2 };

// Wrapping the array in a struct lets RecordKeyOf return the text by value, so no caller holds a
// pointer into a dead stack frame.
struct RecordKey {
    char text[64];
};

RecordKey RecordKeyOf(const GameMode mode)
{
    RecordKey key;
    std::snprintf(key.text, sizeof key.text, "Mode%d_Record", NumberOf(mode));
    return key;
}

zen::SettingsStore& Store()
{
    return zen::SettingsStore::instance();
}

// The host may call back as soon as it is installed, before anything of the game has
// asked for GameGlobalMgr: the receiver is in place before main (or, in the phone's
// library, before its first entry point).
[[maybe_unused]] const HostCallbackReceiver g_PreviousReceiver =
    HostBridge::setCallbackReceiver(&GameGlobalMgr::StoreHostCallback);

} // namespace

GameGlobalMgr* GameGlobalMgr::instance()
{
    static GameGlobalMgr global;
    return &global;
}

void GameGlobalMgr::LoadGameData()
{
    // A launch starts a fresh run: three lives at level 1, with the finger tips.
    m_Run = GameRunState{.TipsFlag = 1, .CurrentLevel = 1, .ModeLife = 3};
    setGoogleSigin(1);
    SetRewardNum(0);
    SetRelifeFlag(true);

    // A settings file that cannot be read at launch is read later: a record set
    // meanwhile must not replace a higher stored one, and the values read here are
    // read again then. The switches take this run's choice.
    for (const char* key : {kMode1RecordKey, kMode2RecordKey, kTopLevelKey})
        Store().setMergeRule(key, zen::SettingsStore::Merge::KeepLarger);
    Store().setLateReadHandler([this] { ReadStoredValues(); });
    ReadStoredValues();

    if (m_Run.Mode1Record > 0)
        HostBridge::GoogleUploadLB(m_Run.Mode1Record, kBoardMode1Record);
    if (m_Run.Mode2Record > 0)
        HostBridge::GoogleUploadLB(m_Run.Mode2Record, kBoardMode2Record);
    if (m_Run.TopLevel > 0)
        HostBridge::GoogleUploadLB(m_Run.TopLevel, kBoardTopLevel);

    LoadFruitsConfig();
}

// Runs at launch and again from the late-read handler, so it touches only the five persisted
// fields; lives, level and score of a run in progress survive. With nothing stored, both switches
// default to on and the records to 0.
void GameGlobalMgr::ReadStoredValues()
{
    m_Run.BgMusic = Store().getIntegerForKey(kMusicKey, 1) != 0;
    m_Run.EffectMusic = Store().getIntegerForKey(kSoundKey, 1) != 0;
    m_Run.Mode1Record = Store().getIntegerForKey(kMode1RecordKey, 0);
    m_Run.Mode2Record = Store().getIntegerForKey(kMode2RecordKey, 0);
    m_Run.TopLevel = Store().getIntegerForKey(kTopLevelKey, 0);
}

bool GameGlobalMgr::LoadFruitsConfig()
{
    m_FruitList.clear();
    const zen::FileUtils& files = zen::FileUtils::instance();
    const auto bytes = files.getDataFromFile("FruitsData.xml");
    if (!bytes)
        return false;
    if (CatalogueNestsTooDeep(bytes->data(), bytes->size())) {
        files.reportContentProblem("FruitsData.xml", "is damaged: it nests elements more than " +
                                                         std::to_string(kMaxCatalogueDepth) + " deep");
        return false;
    }
    const bool whole = ParseFruitsConfig(bytes->data(), bytes->size(), m_FruitList);
    if (!whole)
        files.reportContentProblem("FruitsData.xml", "is damaged");
    return whole;
}

void GameGlobalMgr::setBgMusic(const bool on)
{
    m_Run.BgMusic = on;
    Store().setIntegerForKey(kMusicKey, on ? 1 : 0);
    Store().flush();
}

void GameGlobalMgr::setEffectMusic(const bool on)
{
    m_Run.EffectMusic = on;
    Store().setIntegerForKey(kSoundKey, on ? 1 : 0);
    Store().flush();
}

void GameGlobalMgr::StoreHostCallback(const int type, const int value)
{
    GameGlobalMgr* global = instance();
    if (type == 0)
        global->setGoogleSigin(value);
    else if (type > 0)
        global->SetRewardNum(value == 0 ? -1 : value);
    else
        global->SetRelifeFlag(value == 1);
}

// Resets only what belongs to a run; the mode, switches, records and top level carry over.
void GameGlobalMgr::StartNewRun()
{
    m_Run.ModeLife = 3;
    m_Run.CurrentLevel = 1;
    m_Run.TotalScore = 0;
    SetRelifeFlag(true);
}

// Writes the score without comparing it, so the caller decides beforehand that it is a record. A
// mode other than the two below still gets its score stored, but no leaderboard upload.
void GameGlobalMgr::SetRecordScore(const int score)
{
    m_Run.RecordScore = score;
    const RecordKey key = RecordKeyOf(m_Run.GameMode);
    if (m_Run.GameMode == GameMode::ScoreGame) {
        m_Run.Mode1Record = score;
        HostBridge::GoogleUploadLB(score, kBoardMode1Record);
    } else if (m_Run.GameMode == GameMode::Levels) {
        m_Run.Mode2Record = score;
        HostBridge::GoogleUploadLB(score, kBoardMode2Record);
    }
    Store().setIntegerForKey(key.text, score);
}

// Reads the store under the current mode's key and refreshes RecordScore, leaving Mode1Record and
// Mode2Record alone.
int GameGlobalMgr::GetRecordScore()
{
    m_Run.RecordScore = Store().getIntegerForKey(RecordKeyOf(m_Run.GameMode).text, 0);
    return m_Run.RecordScore;
}

void GameGlobalMgr::SetTopLevel(const int level)
{
    // Reaches the leaderboard at the next launch's report, not here.
    m_Run.TopLevel = level;
    Store().setIntegerForKey(kTopLevelKey, level);
}

int GameGlobalMgr::GetTopLevel()
{
    m_Run.TopLevel = Store().getIntegerForKey(kTopLevelKey, 0);
    return m_Run.TopLevel;
}

// Recomputed on each call from the cached records, replacing the flag set at launch; any other
// mode yields 0.
int GameGlobalMgr::GetTipsTime()
{
    const bool beginner = (m_Run.GameMode == GameMode::ScoreGame && m_Run.Mode1Record <= kTipsRecordLimit) ||
        (m_Run.GameMode == GameMode::Levels && m_Run.Mode2Record <= kTipsRecordLimit);
    m_Run.TipsFlag = beginner ? 1 : 0;
    return m_Run.TipsFlag;
}

void GameGlobalMgr::ResetToUnloadedState()
{
    m_FruitList.clear();
    m_Run = GameRunState{};
    setGoogleSigin(0);
    SetRewardNum(0);
    SetRelifeFlag(false);
}
