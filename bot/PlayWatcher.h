// PlayWatcher: counts what happens in play as a spectator would, from the scene alone:
// levels played and won, the highest level reached, knives thrown, fruits cut.
//
// It looks once a frame and changes nothing, so a run and its replay count the same
// whoever made the touches (a person, the bot, a session).
#pragma once

#include "engine/base/Ref.h"

#include <utility>
#include <vector>

class PlayingGameLayer;
namespace zen {
class Node;
}

namespace bot {

struct PlayCounts {
    int levelsPlayed = 0;
    int levelsWon = 0;
    int maxLevel = 0;
    int knivesThrown = 0;
    int fruitsCut = 0;
};

class PlayWatcher {
public:
    PlayWatcher();
    ~PlayWatcher();
    PlayWatcher(const PlayWatcher&) = delete;
    PlayWatcher& operator=(const PlayWatcher&) = delete;

    // Looks at the running scene; call once a frame.
    void observe();
    // A level whose end has been seen counts as played, the one on screen included.
    PlayCounts counts() const;

private:
    void followLevel(PlayingGameLayer* play);
    void closeLevel();
    void countKnives(const PlayingGameLayer& play);

    PlayCounts m_Counts;
    // Held so that a new level's layer is never taken for the last one.
    zen::RefPtr<PlayingGameLayer> m_Play;
    bool m_SeenOver = false;
    bool m_LastWon = false;
    // The knives in flight at the last look, with the fruits each had cut.
    // The hits of each knife in flight at the last look: a handful, looked at every
    // frame, so a plain list (and its room kept from frame to frame).
    std::vector<std::pair<const zen::Node*, int>> m_KnifeHits;
    std::vector<std::pair<const zen::Node*, int>> m_KnifeHitsNow;
};

} // namespace bot
