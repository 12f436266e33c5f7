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
    // The level followed is held, so a node at its address is that level: no cast.
    zen::Node* child = scene ? scene->getChildByTag(kTagPlayLayer) : nullptr;
    auto* play = child && child == m_Play.get() ? m_Play.get() : dynamic_cast<PlayingGameLayer*>(child);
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
    if (!IsBonusStage(play->state().m_CurLevel))
        m_Counts.maxLevel = std::max(m_Counts.maxLevel, play->state().m_CurLevel);
    // A continue brings a level back from its end; the outcome that counts is the last.
    if (play->state().HasLevelEnded()) {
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
    const auto find = [](std::vector<std::pair<const zen::Node*, int>>& list, const zen::Node* node) {
        return std::find_if(list.begin(), list.end(), [node](const auto& entry) { return entry.first == node; });
    };
    m_KnifeHitsNow.clear();
    for (const FlyingKnife& knife : play.state().m_FlyingKnives) {
        auto seen = find(m_KnifeHits, knife.m_Node);
        if (seen == m_KnifeHits.end())
            ++m_Counts.knivesThrown;
        const int before = seen == m_KnifeHits.end() ? 0 : seen->second;
        m_Counts.fruitsCut += std::max(0, knife.m_HitCount - before);
        if (auto now = find(m_KnifeHitsNow, knife.m_Node); now != m_KnifeHitsNow.end())
            now->second = knife.m_HitCount;
        else
            m_KnifeHitsNow.emplace_back(knife.m_Node, knife.m_HitCount);
    }
    std::swap(m_KnifeHits, m_KnifeHitsNow);
}

} // namespace bot
