// The one JSON line a run ends with: how far it ran and the game state it reached.
// A replay reproduces it byte for byte, wall_seconds aside (always the last key, so
// tools can cut it off).
#pragma once

#include "bot/PlayWatcher.h"

#include <cstdint>
#include <string>

namespace shell {

struct RunSummary {
    double simSeconds = 0.0;
    std::uint64_t frames = 0;
    int mode = 0;
    int level = 0;
    int lives = 0;
    int totalScore = 0;
    int mode1Record = 0;
    int mode2Record = 0;
    int topLevel = 0;
    bot::PlayCounts play;
    // The type of the shown scene's first child layer; "" when it has none.
    std::string scene;
    bool inTransition = false;
    double wallSeconds = 0.0;
};

// Reads the director's clock and scene and the global game state, with what was seen
// in play.
RunSummary ReadSummary(const bot::PlayCounts& play, double wallSeconds);
std::string FormatSummary(const RunSummary& summary);

} // namespace shell
