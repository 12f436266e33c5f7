// EndLevelLayer: the level rows, the total row with the record check and the bonus
// result, and the fireworks. Values appear at once; there is no counting up.
#include "boards/EndLevelLayer.h"

#include "core/SceneNodes.h"
#include "boards/EndLevelNodes.h"
#include "boards/EndLevelRules.h"
#include "core/GameKinds.h"
#include "core/GameGlobalMgr.h"
#include "core/NumberText.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/ParticleSystem.h"
#include "engine/node/Sprite.h"
#include "play/PlayRules.h"

namespace {

// Brings in the level rows and the total, then the buttons that suit the outcome. ShowRow plays a
// sound and leaves each picture and label in members, from which RemoveLevelRows later takes them
// off. ShowTotalScore stores a beaten record, then goes on to ShowBonusResult or
// ShowNormalLevelButtons. After a won fifth level Next stays disabled until ShowCopleteFlowerFlow
// enables it again.
std::string FormatPercent(const int value)
{
    char text[kNumberTextSize];
    WritePercent(text, value);
    return text;
}

} // namespace

void EndLevelLayer::ShowRow(const char* sound, const char* caption, const zen::Vec2 captionAt, const char* font,
                            const std::string& value, const zen::Vec2 valueAt, zen::Sprite*& image, zen::Label*& label,
                            const float room)
{
    CSoundMgr::instance()->PlayEffect(sound);
    image = PlaceCaption(m_ContentLayer, caption, captionAt);
    label = NewValueLabel(font, value.c_str());
    if (!PlaceBoardNode(m_ContentLayer, label, valueAt)) {
        label = nullptr;
        return;
    }
    FitToWidth(label, room);
}

// The three level rows step down by 30 around m_BaseY: +20, -10 and -40.
void EndLevelLayer::ShowLevelComplete(float)
{
    const float yb = static_cast<float>(m_BaseY);
    ShowRow(kSoundScore1, "ui_zi_1.png", {280.0f, yb + 20.0f}, "sz1.fnt", FormatPercent(m_LevelComplete),
            {520.0f, yb + 20.0f}, m_RowImage1, m_RowLabel1);
}

void EndLevelLayer::ShowComboResult(float)
{
    const float yb = static_cast<float>(m_BaseY);
    ShowRow(kSoundScore2, "ui_zi_2.png", {280.0f, yb - 10.0f}, "sz1.fnt", NumberString(m_LevelCombo),
            {520.0f, yb - 10.0f}, m_RowImage2, m_RowLabel2);
}

void EndLevelLayer::ShowLevelScore(float)
{
    const float yb = static_cast<float>(m_BaseY);
    ShowRow(kSoundScore3, "ui_zi_3.png", {280.0f, yb - 40.0f}, "sz1.fnt", NumberString(m_LevelScore),
            {520.0f, yb - 40.0f}, m_RowImage3, m_RowLabel3);
}

void EndLevelLayer::ShowTotalScore(float)
{
    const float yb = static_cast<float>(m_BaseY);
    const bool bonus = IsBonusStage();
    // A total of many levels grows long: right-aligned at its place, it shrinks into the
    // room left of it rather than run into its caption (seven digits fill it).
    ShowRow(kSoundScore4, "ui_zi_4.png", bonus ? zen::Vec2{270.0f, yb} : zen::Vec2{280.0f, yb - 74.0f}, "sz2.fnt",
            NumberString(m_TotalScore), bonus ? zen::Vec2{530.0f, yb} : zen::Vec2{520.0f, yb - 74.0f}, m_TotalImage,
            m_TotalLabel, bonus ? 170.0f : 160.0f);

    // Only a total above the record is one: an equal total leaves the record alone.
    GameGlobalMgr* global = GameGlobalMgr::instance();
    if (m_TotalScore > global->GetRecordScore()) {
        global->SetRecordScore(m_TotalScore);
    }
    if (bonus) {
        ShowBonusResult();
    } else {
        ShowNormalLevelButtons();
    }
}

// Returns null when the label could not be created or attached; otherwise the label starts at
// scale 0 and grows to full size.
zen::Label* EndLevelLayer::AddRankLabel(const int percent, const zen::Vec2 at)
{
    zen::Label* label = NewValueLabel("sz_cop.fnt", FormatPercent(percent).c_str());
    if (!PlaceBoardNode(m_ContentLayer, label, at)) {
        return nullptr;
    }
    label->setScale(0.0f);
    GrowTo(label);
    return label;
}

// Stage 1003 is ranked as level 15, which LevelRankPercent turns into 62.
void EndLevelLayer::ShowBonusResult()
{
    const float yb = static_cast<float>(m_BaseY);
    GrowTo(m_MenuButton, 0.7f);
    GrowTo(m_NextItem);
    if (m_NextItem) {
        m_NextItem->setPosition(480.0f, yb - 180.0f);
    }
    if (zen::Sprite* result = PlaceCaption(m_ContentLayer, "ui_bon_com.png", {240.0f, yb - 54.0f})) {
        GrowTo(result);
    }
    // The rank of the level that led to this stage.
    m_RankLabel = AddRankLabel(LevelRankPercent((m_CurLevel - kBonusStageBase) * 5), {490.0f, yb - 36.0f});
    // With two lives the reward makes three; a full set schedules nothing.
    if (m_LifeNum <= 2) {
        ScheduleOnceAfter(&EndLevelLayer::RewardOneHeartShin, 1.2f, "RewardOneHeartShin");
    }
}

void EndLevelLayer::ShowNormalLevelButtons()
{
    // A lost level's buttons come with the life it costs.
    if (m_GameMode == GameMode::Levels && !m_IsSuccess) {
        return;
    }
    GrowTo(m_MenuButton, 0.7f);
    GrowTo(m_ReplayItem);
    // Level 7, or a lost level outside mode 2, gets a plain Next at once; a won level 10 goes on
    // to the pulse below.
    if (m_CurLevel % 5 != 0 || !m_IsSuccess) {
        GrowTo(m_NextItem);
        return;
    }
    if (!m_NextItem) {
        return;
    }
    // Every fifth level: Next pulses and waits for the fireworks before it can be used.
    m_NextItem->setEnabled(false);
    // The pulse runs 3.6 s and ends at scale 1.1, while the fireworks are due after 0.3 s, so Next
    // becomes usable while still pulsing.
    m_NextItem->runAction(zen::Sequence::create({
        zen::ScaleTo::create(0.6f, 1.4f),
        zen::ScaleTo::create(0.4f, 1.0f),
        zen::ScaleTo::create(0.4f, 1.4f),
        zen::ScaleTo::create(0.4f, 1.0f),
        zen::ScaleTo::create(0.4f, 1.4f),
        zen::ScaleTo::create(0.4f, 1.0f),
        zen::ScaleTo::create(0.5f, 1.3f),
        zen::ScaleTo::create(0.5f, 1.1f),
    }));
    ScheduleOnceAfter(&EndLevelLayer::ShowCopleteFlowerFlow, 0.3f, "ShowCopleteFlowerFlow");
}

// Also scheduled by CelebrateRecord, so it runs for new records as well as for fifth levels.
void EndLevelLayer::ShowCopleteFlowerFlow(float)
{
    if (!IsBonusStage()) {
        CSoundMgr::instance()->PlayEffect(kSoundVictory);
    }
    const zen::Size win = zen::Director::instance().getWinSize();
    for (const char* file : {"Win_G.plist", "Win_Y.plist", "Win_R.plist"}) {
        zen::ParticleSystem* fireworks = zen::ParticleSystem::create(file);
        if (!fireworks) {
            continue;
        }
        fireworks->setAutoRemoveOnFinish(true);
        if (IsBonusStage()) {
            fireworks->setScale(0.8f);
        }
        PlaceBoardNode(this, fireworks, {win.width / 2, win.height}, 3);
    }
    // This stands outside the loop, so missing particle files cannot leave Next disabled.
    if (m_CurLevel % 5 == 0 && m_NextItem) {
        m_NextItem->setEnabled(true);
    }
}

void EndLevelLayer::RemoveItself(zen::Node* node)
{
    RemoveNode(node);
}
