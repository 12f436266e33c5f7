#include "shell/Summary.h"

#include "core/GameGlobalMgr.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/stage/SceneDump.h"

#include <nlohmann/json.hpp>

#include <cinttypes>
#include <cstdio>

namespace shell {

RunSummary ReadSummary(const bot::PlayCounts& play, double wallSeconds)
{
    const zen::Director& director = zen::Director::instance();
    GameGlobalMgr* global = GameGlobalMgr::instance();
    RunSummary summary;
    summary.simSeconds = director.getTotalTime();
    summary.frames = director.getTotalFrames();
    summary.mode = NumberOf(global->GetGameMode());
    summary.level = global->GetCurrentLevel();
    summary.lives = global->GetModeLife();
    summary.totalScore = global->GetTotalScore();
    // GetTopLevel reads the store, and a read is when a settings file that could not
    // be read until now is read, the records with it: it comes before them.
    summary.topLevel = global->GetTopLevel();
    summary.mode1Record = global->GetModeRecordScore(GameMode::ScoreGame);
    summary.mode2Record = global->GetModeRecordScore(GameMode::Levels);
    if (const zen::Scene* scene = zen::shownScene()) {
        if (const zen::Node* layer = zen::firstChildLayer(*scene))
            summary.scene = layer->typeName();
    }
    summary.inTransition = director.isInTransition();
    summary.play = play;
    summary.wallSeconds = wallSeconds;
    return summary;
}

std::string FormatSummary(const RunSummary& s)
{
    char head[512];
    std::snprintf(head, sizeof head,
                  "{\"sim_seconds\":%.3f,\"frames\":%" PRIu64 ",\"mode\":%d,\"level\":%d,\"lives\":%d,"
                  "\"total_score\":%d,\"mode1_record\":%d,\"mode2_record\":%d,\"top_level\":%d,"
                  "\"levels_played\":%d,\"levels_won\":%d,\"max_level\":%d,\"knives_thrown\":%d,"
                  "\"fruits_cut\":%d,",
                  s.simSeconds, s.frames, s.mode, s.level, s.lives, s.totalScore, s.mode1Record, s.mode2Record,
                  s.topLevel, s.play.levelsPlayed, s.play.levelsWon, s.play.maxLevel, s.play.knivesThrown,
                  s.play.fruitsCut);
    // A type name is the code's own, but it is quoted as JSON all the same.
    const std::string scene = s.scene.empty() ? "null" : nlohmann::json(s.scene).dump();
    char tail[64];
    std::snprintf(tail, sizeof tail, ",\"wall_seconds\":%.3f}", s.wallSeconds);
    return head + std::string("\"scene\":") + scene + ",\"in_transition\":" + (s.inTransition ? "true" : "false") +
        tail;
}

} // namespace shell
