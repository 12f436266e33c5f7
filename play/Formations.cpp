// Clear-the-screen sets (a formation from "ClearAllList.plist", or a row of bouncing
// fruits) placed once at the level start, and the start of the bonus stage with its
// giant fruit.
#include "play/PlayingGameLayer.h"

#include "core/GameRandom.h"
#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "engine/action/Actions.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/node/ParticleSystem.h"
#include "engine/node/Sprite.h"
#include "hud/PlayNumLayer.h"
#include "play/PlayRules.h"
#include "play/PlayTimers.h"
#include "play/PlaySounds.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Formation strings 0..19 of the file are used.
int FormationIndex(int level)
{
    // Levels up to 4 draw entries 0 to 2, levels 5 to 7 entries 0 to 7, levels 8 to 15 entries 8
    // to 14, levels 16 to 20 entries 8 to 17, and other levels the whole 0 to 19. Whichever band
    // applies, exactly one GameRand() value is used.
    if (level >= 1 && level <= 4)
        return GameRand() % 3;
    if (level >= 5 && level <= 7)
        return GameRand() % 8;
    if (level >= 8 && level <= 15)
        return GameRand() % 7 + 8;
    if (level >= 16 && level <= 20)
        return GameRand() % 10 + 8;
    return GameRand() % 20;
}

// The formation list, parsed once for every clear-all level while the content stays
// the same. A list that is missing or damaged is asked for each time, so each time it
// is reported.
const zen::PlistValue* FormationFile()
{
    // The returned pointer leads into this static value, so it holds only until a later call finds
    // the content changed and drops the list.
    static std::optional<zen::PlistValue> kept;
    static std::string keptPath;
    static unsigned keptGeneration = 0;
    const zen::FileUtils& files = zen::FileUtils::instance();
    const std::string path = files.fullPathForFilename("ClearAllList.plist");
    if (kept && (path != keptPath || files.contentGeneration() != keptGeneration))
        kept.reset();
    if (!kept) {
        // After a failed read `kept` stays empty, so the next call reads again whatever path and
        // generation were noted.
        kept = zen::dictionaryFromFile("ClearAllList.plist");
        keptPath = path;
        keptGeneration = files.contentGeneration();
    }
    return kept ? &*kept : nullptr;
}

} // namespace

void PlayingGameLayer::CreateFruitList()
{
    const zen::PlistValue* list = FormationFile();
    const zen::PlistValue* strings = list ? list->find("PositionList") : nullptr;
    // Drawn before the list is checked, so the random sequence advances by one even when the file
    // could not be read.
    const int index = FormationIndex(m_State.m_CurLevel);
    if (!strings)
        return;
    const zen::PlistValue* chosen = strings->at(static_cast<std::size_t>(index));
    if (chosen && chosen->isString())
        TransferStringToIntArr(chosen->asString(), m_State.m_FormationList);
}

// Empty pieces between separators are kept, but nothing is added after a final one: "1,,2," gives
// "1", "" and "2".
void PlayingGameLayer::SeperateStringArr(const std::string& text, std::vector<std::string>& pieces, char separator)
{
    pieces.clear();
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    if (from < text.size())
        pieces.push_back(text.substr(from));
}

// Appends to `numbers` without clearing it. An empty piece becomes 0, so "10,,5" gives 10, 0, 5
// and the later numbers keep their places in their groups of three.
void PlayingGameLayer::TransferStringToIntArr(const std::string& text, std::vector<int>& numbers)
{
    std::vector<std::string> pieces;
    SeperateStringArr(text, pieces, ',');
    for (const std::string& piece : pieces)
        numbers.push_back(std::atoi(piece.c_str()));
}

void PlayingGameLayer::AddFruitListScreen()
{
    const FruitList& catalogue = GameGlobalMgr::instance()->GetFruitList();
    // Each fruit takes three numbers: x, y and a code, where 1 is the level's wanted fruit and 2 a
    // bomb. The division drops an incomplete last group, so 7 numbers place two fruits.
    const std::size_t groups = m_State.m_FormationList.size() / 3;
    for (std::size_t i = 0; i < groups; ++i) {
        const int x = m_State.m_FormationList[3 * i];
        const int y = m_State.m_FormationList[3 * i + 1];
        const int code = m_State.m_FormationList[3 * i + 2];
        if (code != 1 && code != 2)
            continue; // not a code of the file format
        auto found = catalogue.find(code == 1 ? m_State.m_NeedCutType : kKindBomb);
        if (found == catalogue.end())
            continue;
        const FruitData& data = found->second;
        zen::Sprite* fruit = zen::Sprite::createWithSpriteFrameName(data.Pic);
        if (!fruit)
            continue;
        addChild(fruit, 1);
        fruit->setPosition(float(x), float(y));
        auto* turn = zen::RotateBy::create(1.0f, GameRand() % 2 == 0 ? 270.0f : -270.0f);
        fruit->runAction(zen::RepeatForever::create(turn));
        if (data.Num == kKindBomb) {
            if (zen::ParticleSystem* sparks = zen::ParticleSystem::create("Frame.plist")) {
                sparks->setPosition(0.0f, fruit->getContentSize().height - 2);
                fruit->addChild(sparks);
                // The sparks turn against the bomb at the same rate, which cancels the rotation
                // they inherit as its child: they travel round with it but keep their own
                // direction.
                sparks->runAction(zen::RepeatForever::create(static_cast<zen::ActionInterval*>(turn->reverse())));
            }
        }
        // Only from here can the flight check find the fruit. The order of the formation string
        // becomes the scan order.
        m_State.m_FlyingFruits.insert(fruit, data);
    }
}

void PlayingGameLayer::CreateAllFruitOnce()
{
    const FruitList& catalogue = GameGlobalMgr::instance()->GetFruitList();
    // Bombs take the place of wanted fruits rather than adding to them: with a total of 10 and
    // room for 2 bombs, at least 8 wanted fruits are asked for.
    for (int i = 1; i <= m_State.m_NeedCutTotal; ++i) {
        const int r = GameRand();
        int kind = m_State.m_NeedCutType;
        if (r % 4 == 0 && m_State.m_BombCount < m_State.m_BombLimit) {
            kind = kKindBomb;
            ++m_State.m_BombCount;
        }
        auto found = catalogue.find(kind);
        if (found == catalogue.end())
            return;
        FruitStageInfo info;
        info.m_FlyTime = 5;
        SpriteAllJumpAction(info, found->second, i);
    }
}

// --- Bonus stage ------------------------------------------------------------------------

void PlayingGameLayer::BonusTimeStartPlay(float)
{
    if (!m_PlayNumLayer)
        return; // waits for the HUD
    // Stopped only once the HUD exists; until then the timer stays scheduled and the start is
    // tried again.
    unschedule(PlayTimer::kBonusTimeStart);
    CSoundMgr::instance()->PlayEffect(PlaySound::kGameReady);
    m_PlayNumLayer->StartGameShowLevel(0.0f);
    // CountBonusCut counts up from here, and TheBigFruitBowOver adds the result to the total
    // score.
    m_State.m_CutCount = 0;
    m_State.m_KnifeNum = 500;
    ProduceBonusFruitsSchedule(0.0f);
    ScheduleEvery(&PlayingGameLayer::Update_Time_Flow, PlayTimer::kUpdateTimeFlowEvery, PlayTimer::kUpdateTimeFlow);
    SetTouchEnabled(true);
    // The first bonus stage gives 0 and two flames, a level number one higher gives 1 and none,
    // two higher gives 2 and one flame.
    const int k = (m_State.m_CurLevel - kFirstBonusStage) % 3;
    if (k == 2) {
        CutFireFruitCall({800.0f, 500.0f}, nullptr);
    } else if (k == 0) {
        CutFireFruitCall({600.0f, 500.0f}, nullptr);
        // Both flames need 0.6 s to reach the launcher. One lights the knife; the other, finding
        // it already on fire, raises the fire wall in FireTheKinfe.
        CutFireFruitCall({900.0f, 500.0f}, nullptr);
    }
    // Runs until TheBigFruitBowOver unschedules it.
    ScheduleEvery(&PlayingGameLayer::FlyingCheckSchedule, PlayTimer::kFlyingCheckEvery, PlayTimer::kFlyingCheck);
    ChangeDangBoard(1);
    ChangeDangBoard(0);
}

void PlayingGameLayer::ProduceBonusFruitsSchedule(float)
{
    if (!m_State.IsGameOver())
        CSoundMgr::instance()->PlayEffect(PlaySound::kThrowFruit);
    const FruitList& catalogue = GameGlobalMgr::instance()->GetFruitList();
    auto found = catalogue.find(kKindGiant);
    if (found == catalogue.end())
        return;
    SpriteBigBouceAction(FruitStageInfo{}, found->second);
}
