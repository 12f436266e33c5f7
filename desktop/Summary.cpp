/*
 * Gathers a run's figures into one RunSummary and prints such a summary as a single JSON object.
 * ReadSummary takes time and frames from the director, mode, scores and records from the global
 * game state, and the play counts and wall time from its caller. FormatSummary works from the
 * struct alone, so it needs no running game.
 */
#include "desktop/Summary.h"

#include "core/GameGlobalMgr.h"
#include "engine/director/Director.h"

#include <cinttypes>
#include <cstdio>

namespace desktop {

RunSummary ReadSummary(const bot::PlayCounts& play, double wallSeconds)
{
    const zen::Director& director = zen::Director::instance();
    GameGlobalMgr* global = GameGlobalMgr::instance();
    RunSummary summary;
    summary.simSeconds = director.getTotalTime();
    summary.frames = director.getTotalFrames();
    summary.mode = global->GetGameMode();
    summary.level = global->GetCurrentLevel();
    summary.lives = global->GetModeLife();
    summary.totalScore = global->GetTotalScore();
    summary.mode1Record = global->GetModeRecordScore(1);
    summary.mode2Record = global->GetModeRecordScore(2);
    summary.topLevel = global->GetTopLevel();
    summary.play = play;
    summary.wallSeconds = wallSeconds;
    return summary;
}

std::string FormatSummary(const RunSummary& s)
{
    char line[512];
    // Arguments must follow the order and types of the format, and PRIu64 fits a 64-bit frame
    // count on every platform. Times are rounded to three decimals, so 12.3456 prints as 12.346.
    // The write stops at the buffer's 512 bytes, the closing null included, and no newline is
    // added.
    std::snprintf(line, sizeof line,
                  "{\"sim_seconds\":%.3f,\"frames\":%" PRIu64 ",\"mode\":%d,\"level\":%d,\"lives\":%d,"
                  "\"total_score\":%d,\"mode1_record\":%d,\"mode2_record\":%d,\"top_level\":%d,"
                  "\"levels_played\":%d,\"levels_won\":%d,\"max_level\":%d,\"knives_thrown\":%d,"
                  "\"fruits_cut\":%d,\"wall_seconds\":%.3f}",
                  s.simSeconds, s.frames, s.mode, s.level, s.lives, s.totalScore, s.mode1Record, s.mode2Record,
                  s.topLevel, s.play.levelsPlayed, s.play.levelsWon, s.play.maxLevel, s.play.knivesThrown,
                  s.play.fruitsCut, s.wallSeconds);
    return line;
}

} // namespace desktop
