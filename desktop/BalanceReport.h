// The balance sweep as a page to look at: `zestora balance ... --report FILE.html`.
//
// One self-contained HTML file (no script, no style sheet, no font or picture from
// elsewhere): charts drawn as inline SVG by the tool (the win rate of each level with
// its 95 % interval, the losses by cause, the mean seconds of play apart from the
// lead-in, the mean knives of a run), the levels the bot never won marked in red under
// the first, the results split by target and limit type, and the table. Levels whose
// parameters come from the same rules are said, and pooled: one band across their bars
// with the pooled rate's interval, as their bars differ only by chance. Every bar carries
// its level and figure as data- attributes, the same numbers as the JSON lines, so a
// test can hold the page against them, and its figures as a tooltip. Axis ticks fall
// on round numbers.
#pragma once

#include "desktop/BalanceTool.h"

#include <string>
#include <vector>

namespace desktop {

// The charts' width in CSS pixels; a narrower window shrinks them to fit.
constexpr int kReportWidth = 960;

std::string BalanceReportHtml(const BalanceCommand& command, const std::vector<LevelFigures>& figures,
                              const std::vector<SplitFigures>& splits = {},
                              const std::vector<std::vector<int>>& sharedLevels = {});

// The ticks of an axis from 0 up: a round step (1, 2 or 5 times a power of ten), at
// most six of them, the last at or above `top`.
std::vector<double> RoundTicks(double top);

// Levels in ascending order as ranges: "31-999", "5-10, 13".
std::string RangesOf(const std::vector<int>& levels);

} // namespace desktop
