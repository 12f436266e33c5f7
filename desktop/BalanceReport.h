// The balance sweep as a page to look at: `zestora balance ... --report FILE.html`.
//
// One self-contained HTML file (no script, no style sheet, no font or picture from
// elsewhere): three charts drawn as inline SVG by the tool (the win rate of each level
// with its 95 % interval, the mean seconds and the mean knives of a run), the levels the
// bot never won marked in red under the first, and the table under them. Every bar
// carries its level and figure as data- attributes, the same numbers as the JSON lines,
// so a test can hold the page against them.
#pragma once

#include "desktop/BalanceTool.h"

#include <string>
#include <vector>

namespace desktop {

// The charts' width in CSS pixels; a narrower window shrinks them to fit.
constexpr int kReportWidth = 960;

std::string BalanceReportHtml(const BalanceCommand& command, const std::vector<LevelFigures>& figures);

} // namespace desktop
