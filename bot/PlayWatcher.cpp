#include "bot/PlayWatcher.h"

#include "core/GameGlobalMgr.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "play/PlayRules.h"
#include "play/PlayTags.h"
#include "play/PlayingGameLayer.h"

#include <algorithm>

namespace bot {

PlayWatcher::PlayWatcher() = default;
PlayWatcher::~PlayWatcher() = default;

void PlayWatcher::observe()
{
    zen::Scene* scene = zen::Director::instance().getRunningScene();
    auto* play = scene ? dynamic_cast<PlayingGameLayer*>(scene->getChildByTag(kTagPlayLayer)) : nullptr;
    followLevel(play);
    if (play)
        countKnives(*play);
}

PlayCounts PlayWatcher::counts() const
{
    PlayCounts counts = m_Counts;
    if (m_SeenOver) {
        ++counts.levelsPlayed;
        counts.levelsWon += m_LastWon ? 1 : 0;
    }
    return counts;
}

void PlayWatcher::followLevel(PlayingGameLayer* play)
{
    if (play != m_Play.get()) {
        closeLevel();
        m_Play = play;
        m_KnifeHits.clear();
    }
    if (!play)
        return;
    // Bonus stages are not levels reached.
    if (!IsBonusStage(play->GetCurLevel()))
        m_Counts.maxLevel = std::max(m_Counts.maxLevel, play->GetCurLevel());
    // A continue brings a level back from its end; the outcome that counts is the last.
    if (play->HasLevelEnded()) {
        m_SeenOver = true;
        m_LastWon = GameGlobalMgr::instance()->isLevelSuccess();
    }
}

void PlayWatcher::closeLevel()
{
    if (m_SeenOver) {
        ++m_Counts.levelsPlayed;
        m_Counts.levelsWon += m_LastWon ? 1 : 0;
    }
    m_SeenOver = false;
    m_LastWon = false;
}

// A knife is counted the first time it is seen in flight, its cuts as they grow. A knife
// leaves the list in the tick it leaves the field, so a cut in that same frame is the
// only one this can miss.
void PlayWatcher::countKnives(const PlayingGameLayer& play)
{
    std::map<const zen::Node*, int> hits;
    for (const FlyingKnife& knife : play.GetFlyingKnives()) {
        auto seen = m_KnifeHits.find(knife.m_Node);
        if (seen == m_KnifeHits.end())
            ++m_Counts.knivesThrown;
        const int before = seen == m_KnifeHits.end() ? 0 : seen->second;
        m_Counts.fruitsCut += std::max(0, knife.m_HitCount - before);
        hits[knife.m_Node] = knife.m_HitCount;
    }
    m_KnifeHits = std::move(hits);
}

} // namespace bot
