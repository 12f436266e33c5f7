/*
 * Builds the balance report as a single HTML string: a summary, SVG charts and tables, all made
 * from the per-level figures. BalanceReportHtml pools the levels that share parameters once, then
 * uses those pools for both the list and the bands of the win chart. Each chart chooses round
 * ticks, draws its axis and lays bars over it, with SlotOf giving horizontal and YOf vertical
 * places, so everything in a chart lines up. The class names written into the elements have to
 * match the style block in BalanceReportHtml.
 */
#include "desktop/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace desktop {

namespace {

// With the margins below, the plot runs from y = 28 down to y = 210, so a full bar is 182 units
// high.
constexpr int kChartHeight = 240;
constexpr double kLeft = 56.0; // room for the axis labels
constexpr double kRight = kReportWidth - 16.0;
// The space above holds the title and the loss chart's legend, both written at y = 18.
constexpr double kTop = 28.0;
// The space below holds the red strip of levels never won and, under it, the level numbers.
constexpr double kBottom = kChartHeight - 30.0;

constexpr const char* kWinColour = "#2a7fd4";
constexpr const char* kIntervalColour = "#1b3f66";
// The style block in BalanceReportHtml repeats this red as a literal for the table rows, so change
// both together.
constexpr const char* kNeverWonColour = "#d62728";
constexpr const char* kSecondsColour = "#3c9d4e";
constexpr const char* kKnivesColour = "#e08a1e";
constexpr const char* kLeadInColour = "#b9dcc0";
constexpr const char* kPooledColour = "#f2d98c";
constexpr const char* kPooledLineColour = "#a07800";
constexpr const char* kTimeOutColour = "#7f5fb0";
constexpr const char* kKnivesOutColour = "#f0b060";
constexpr const char* kBombColour = "#d62728";
constexpr const char* kOtherLossColour = "#999999";

// The format must hold exactly one conversion for a double; whole numbers therefore go through
// "%.0f". Text longer than 63 characters would be cut off.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Where a level's bar starts and how wide it is.
struct Slot {
    double x;
    double width;
};

// Divides the plot evenly among the bars and leaves a tenth of each step free on both sides: a
// step of 100 gives a bar 80 wide that starts 10 in. The width never drops below 1, so bars stay
// visible when there are very many levels. The count must not be 0.
Slot SlotOf(std::size_t index, std::size_t count)
{
    const double step = (kRight - kLeft) / static_cast<double>(count);
    return {kLeft + step * static_cast<double>(index) + step * 0.1, std::max(1.0, step * 0.8)};
}

double YOf(double value, double top)
{
    return kBottom - (kBottom - kTop) * (top > 0.0 ? value / top : 0.0);
}

// Draws the title, grid lines and level numbers, and has to come first in a chart, since SVG
// paints later elements over earlier ones. The ticks must not be empty, and the last one is the
// top of the scale: the bars have to be drawn against that same value or they will not agree with
// the grid.
std::string Axis(const std::string& title, const std::vector<double>& ticks, const char* format,
                 const std::vector<LevelFigures>& figures)
{
    const double top = ticks.back();
    std::string svg = "<text x=\"" + Format("%.0f", kLeft) + "\" y=\"18\" class=\"title\">" + title + "</text>\n";
    for (double value : ticks) {
        const std::string y = Format("%.1f", YOf(value, top));
        svg += "<line x1=\"" + Format("%.0f", kLeft) + "\" x2=\"" + Format("%.0f", kRight) + "\" y1=\"" + y +
            "\" y2=\"" + y + "\" class=\"grid\"/>";
        svg += "<text x=\"" + Format("%.0f", kLeft - 6) + "\" y=\"" + y + "\" class=\"tick\">" + Format(format, value) +
            "</text>\n";
    }
    // A level number under the first and last bar and a few between.
    const std::size_t every = std::max<std::size_t>(1, figures.size() / 10);
    // The step is a whole-number tenth of the count: 45 figures give 4, so the bars at index 0, 4
    // and so on up to 44 are numbered. Below 20 figures the step is 1 and each bar gets its
    // number.
    for (std::size_t i = 0; i < figures.size(); i += every) {
        const Slot s = SlotOf(i, figures.size());
        svg += "<text x=\"" + Format("%.1f", s.x + s.width / 2) + "\" y=\"" + Format("%.0f", kBottom + 16) +
            "\" class=\"level\">" + std::to_string(figures[i].level) + "</text>";
    }
    return svg + "\n";
}

// A bar from `from` up to `to` (in the axis's units), with its figures as a tooltip.
std::string Bar(const char* kind, const Slot& s, double from, double to, double top, const char* colour,
                const std::string& data, const std::string& tooltip)
{
    // A rect is placed by its upper edge, so y comes from `to` and the height is the distance down
    // to `from`. From 0.25 to 0.5 on a scale of 1.0 gives y = 119 and a height of 45.5; `from`
    // must not exceed `to`, or the height turns negative.
    const double y = YOf(to, top);
    return std::string("<rect class=\"") + kind + "\" x=\"" + Format("%.2f", s.x) + "\" y=\"" + Format("%.2f", y) +
        "\" width=\"" + Format("%.2f", s.width) + "\" height=\"" + Format("%.2f", YOf(from, top) - y) + "\" fill=\"" +
        colour + "\" " + data + "><title>" + tooltip + "</title></rect>";
}

// Takes a share from 0 to 1, so 0.425 reads "42.5 %". The data attributes and tables keep the
// plain fraction.
std::string Percent(double share)
{
    return Format("%.1f", 100.0 * share) + " %";
}

std::string WinTooltip(const LevelFigures& f)
{
    return "level " + std::to_string(f.level) + ": won " + std::to_string(f.won) + " of " + std::to_string(f.runs) +
        " (" + Percent(f.winRate) + ", 95 % interval " + Percent(f.winRateLow) + " to " + Percent(f.winRateHigh) + ")";
}


// A group of levels that share their parameters, pooled.
struct Pool {
    std::vector<int> levels;
    int runs = 0;
    int won = 0;
    // The ends of the pooled win rate's interval, as shares from 0 to 1.
    double low = 0.0;
    double high = 0.0;
};

// Adds up the runs and wins of each shared group over the levels that have figures. The levels of
// a pool follow the order of the figures, not that of the group.
std::vector<Pool> PoolsOf(const std::vector<LevelFigures>& figures, const std::vector<std::vector<int>>& shared)
{
    std::vector<Pool> pools;
    for (const std::vector<int>& group : shared) {
        Pool pool;
        for (const LevelFigures& f : figures) {
            // Walking the figures rather than the group leaves out levels of the group that the
            // sweep did not cover.
            if (std::find(group.begin(), group.end(), f.level) == group.end())
                continue;
            pool.levels.push_back(f.level);
            pool.runs += f.runs;
            pool.won += f.won;
        }
        // A pool of one level would only repeat that level's own bar. Dropping pools without runs
        // also lets the code that draws and describes them divide by pool.runs.
        if (pool.levels.size() < 2 || pool.runs == 0)
            continue;
        WilsonInterval(pool.won, pool.runs, pool.low, pool.high);
        pools.push_back(pool);
    }
    return pools;
}

std::string PoolTooltip(const Pool& pool)
{
    return "levels " + RangesOf(pool.levels) + " share their parameters: won " + std::to_string(pool.won) + " of " +
        std::to_string(pool.runs) + " together (" + Percent(double(pool.won) / pool.runs) + ", 95 % interval " +
        Percent(pool.low) + " to " + Percent(pool.high) + ")";
}

// Each pool's band, drawn under the bars: from the first to the last bar of every run
// of neighbouring levels, between the pooled interval's ends.
std::string PoolBands(const std::vector<LevelFigures>& figures, const std::vector<Pool>& pools)
{
    std::string svg;
    for (const Pool& pool : pools) {
        const double rate = double(pool.won) / pool.runs;
        // Neighbours are bars side by side in the chart. With figures for levels 1 to 8, a pool of
        // 3, 4 and 7 gives two bands, one across bars 3 and 4 and one over bar 7, so no band
        // covers a level outside the pool.
        for (std::size_t i = 0; i < figures.size();) {
            if (std::find(pool.levels.begin(), pool.levels.end(), figures[i].level) == pool.levels.end()) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j + 1 < figures.size() &&
                   std::find(pool.levels.begin(), pool.levels.end(), figures[j + 1].level) != pool.levels.end())
                ++j;
            const Slot first = SlotOf(i, figures.size());
            const Slot last = SlotOf(j, figures.size());
            const std::string x = Format("%.2f", first.x);
            // Reaches from the left edge of the first bar to the right edge of the last, including
            // the gaps between them.
            const std::string width = Format("%.2f", last.x + last.width - first.x);
            // The band is at least 1 unit high, so a very narrow interval still shows. Each piece
            // of a split pool carries the figures of the whole pool.
            svg += "<rect class=\"pooled\" data-levels=\"" + RangesOf(pool.levels) + "\" data-win-rate=\"" +
                Format("%.3f", rate) + "\" data-low=\"" + Format("%.3f", pool.low) + "\" data-high=\"" +
                Format("%.3f", pool.high) + "\" x=\"" + x + "\" y=\"" + Format("%.2f", YOf(pool.high, 1.0)) +
                "\" width=\"" + width + "\" height=\"" +
                Format("%.2f", std::max(1.0, YOf(pool.low, 1.0) - YOf(pool.high, 1.0))) + "\" fill=\"" + kPooledColour +
                "\"><title>" + PoolTooltip(pool) + "</title></rect>";
            // The pooled rate itself, as a line across the band.
            const std::string y = Format("%.2f", YOf(rate, 1.0));
            svg += "<line class=\"pooled-rate\" x1=\"" + x + "\" x2=\"" + Format("%.2f", last.x + last.width) +
                "\" y1=\"" + y + "\" y2=\"" + y + "\" stroke=\"" + kPooledLineColour + "\"/>\n";
            // Bar j + 1 is past the end or outside the pool, so the search goes on from there.
            i = j + 1;
        }
    }
    return svg;
}

// Paints in layers: grid, pooled bands, bars, then the interval lines, which would vanish behind
// the bars if drawn earlier. The scale is fixed at 1.0, the last tick of RoundTicks(1.0), so
// reports of different sweeps can be compared by eye.
std::string WinChart(const std::vector<LevelFigures>& figures, const std::vector<Pool>& pools)
{
    std::string svg = Axis("Win rate per level, with its 95 % interval", RoundTicks(1.0), "%.1f", figures);
    svg += PoolBands(figures, pools);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const LevelFigures& f = figures[i];
        const Slot s = SlotOf(i, figures.size());
        const std::string data = "data-level=\"" + std::to_string(f.level) + "\" data-win-rate=\"" +
            Format("%.3f", f.winRate) + "\" data-low=\"" + Format("%.3f", f.winRateLow) + "\" data-high=\"" +
            Format("%.3f", f.winRateHigh) + "\"";
        svg += Bar("win", s, 0.0, f.winRate, 1.0, kWinColour, data, WinTooltip(f));
        const std::string mid = Format("%.2f", s.x + s.width / 2);
        svg += "<line class=\"interval\" x1=\"" + mid + "\" x2=\"" + mid + "\" y1=\"" +
            Format("%.2f", YOf(f.winRateLow, 1.0)) + "\" y2=\"" + Format("%.2f", YOf(f.winRateHigh, 1.0)) +
            "\" stroke=\"" + kIntervalColour + "\"/>";
        // A win rate of 0 gives a bar without height, so the level is marked by a red strip just
        // under the base line.
        if (f.won == 0)
            svg += std::string("<rect class=\"never-won\" data-level=\"") + std::to_string(f.level) + "\" x=\"" +
                Format("%.2f", s.x) + "\" y=\"" + Format("%.0f", kBottom + 2) + "\" width=\"" +
                Format("%.2f", s.width) + "\" height=\"5\" fill=\"" + kNeverWonColour + "\"/>";
        svg += "\n";
    }
    return svg;
}

// The share of runs lost, stacked by cause.
std::string LossChart(const std::vector<LevelFigures>& figures)
{
    std::string svg = Axis("Share of runs lost, by cause", RoundTicks(1.0), "%.1f", figures);
    // Four entries of 82 units take 328, so the legend ends just inside the right edge, on the
    // title's row.
    double x = kRight - 330.0;
    // The first entry spells out the pair type because the list's type is deduced from it; the
    // braces after it then convert to that type.
    for (const auto& [name, colour] : {std::pair<const char*, const char*>{"time out", kTimeOutColour},
                                       {"knives out", kKnivesOutColour},
                                       {"bomb", kBombColour},
                                       {"other", kOtherLossColour}}) {
        svg += "<rect class=\"legend\" x=\"" + Format("%.0f", x) + "\" y=\"9\" width=\"10\" height=\"10\" fill=\"" +
            colour + "\"/><text x=\"" + Format("%.0f", x + 14) + "\" y=\"18\" class=\"key\">" + name + "</text>";
        x += 82.0;
    }
    svg += "\n";
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const LevelFigures& f = figures[i];
        const Slot s = SlotOf(i, figures.size());
        // A double, so that count / n below is a true fraction, and at least 1, so that a level
        // without runs does not divide by 0.
        const double n = std::max(1, f.runs);
        const std::string tooltip = "level " + std::to_string(f.level) + ": lost " + std::to_string(f.lostByTime) +
            " by time out, " + std::to_string(f.lostByKnives) + " with the knives out, " +
            std::to_string(f.lostByBomb) + " by a bomb" +
            (f.lostOther > 0 ? ", " + std::to_string(f.lostOther) + " otherwise" : std::string()) + ", of " +
            std::to_string(f.runs) + " runs";
        // The share stacked so far, where the next part begins. With 20 runs, 5 lost by time and 3
        // with the knives out, the first part spans 0 to 0.25 and the second 0.25 to 0.4.
        double at = 0.0;
        const struct {
            const char* kind;
            int count;
            const char* colour;
        } parts[] = {{"lost-time", f.lostByTime, kTimeOutColour},
                     {"lost-knives", f.lostByKnives, kKnivesOutColour},
                     {"lost-bomb", f.lostByBomb, kBombColour},
                     {"lost-other", f.lostOther, kOtherLossColour}};
        for (const auto& part : parts) {
            // Causes that cost no run get no element, so a search of the page by class finds only
            // real losses.
            if (part.count == 0)
                continue;
            const std::string data =
                "data-level=\"" + std::to_string(f.level) + "\" data-count=\"" + std::to_string(part.count) + "\"";
            // All parts of a level share one tooltip with the full breakdown, whichever of them is
            // pointed at.
            svg += Bar(part.kind, s, at, at + part.count / n, 1.0, part.colour, data, tooltip);
            at += part.count / n;
        }
        svg += "\n";
    }
    return svg;
}

// Draws one bar per level for whatever figure `value` picks; `kind` becomes the class of the bars.
// `value` is called several times per level, so it should be cheap and give the same answer each
// time.
std::string MeanChart(const std::vector<LevelFigures>& figures, const char* kind, const std::string& title,
                      const char* colour, const std::function<double(const LevelFigures&)>& value)
{
    // Starts at 0, so figures that are all 0 reach RoundTicks as 0 and still get an axis.
    double top = 0.0;
    for (const LevelFigures& f : figures)
        top = std::max(top, value(f));
    const std::vector<double> ticks = RoundTicks(top);
    std::string svg = Axis(title, ticks, "%g", figures);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const std::string data = "data-level=\"" + std::to_string(figures[i].level) + "\" data-value=\"" +
            Format("%.2f", value(figures[i])) + "\"";
        const std::string tooltip =
            "level " + std::to_string(figures[i].level) + ": " + Format("%.2f", value(figures[i]));
        // Scaled to the last tick and not to the largest figure: with a largest value of 7.3 the
        // ticks run 0, 2, 4, 6, 8, and the bars are measured against 8.
        svg += Bar(kind, SlotOf(i, figures.size()), 0.0, value(figures[i]), ticks.back(), colour, data, tooltip) + "\n";
    }
    return svg;
}

// The seconds of play, and the lead-in's boards stacked on them in a lighter colour.
std::string SecondsChart(const std::vector<LevelFigures>& figures)
{
    // The two parts are stacked, so the scale has to fit their sum; the larger of the two alone
    // would let bars run out of the plot.
    double top = 0.0;
    for (const LevelFigures& f : figures)
        top = std::max(top, f.meanPlaySeconds + f.meanLeadInSeconds);
    const std::vector<double> ticks = RoundTicks(top);
    std::string svg =
        Axis("Mean seconds of play (dark), and of the level's lead-in before it (light)", ticks, "%g", figures);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const LevelFigures& f = figures[i];
        const Slot s = SlotOf(i, figures.size());
        const std::string tooltip = "level " + std::to_string(f.level) + ": " + Format("%.2f", f.meanPlaySeconds) +
            " s of play after " + Format("%.2f", f.meanLeadInSeconds) + " s of lead-in";
        svg += Bar("seconds", s, 0.0, f.meanPlaySeconds, ticks.back(), kSecondsColour,
                   "data-level=\"" + std::to_string(f.level) + "\" data-value=\"" + Format("%.2f", f.meanPlaySeconds) +
                       "\"",
                   tooltip);
        // Starts where the play bar ends. Its data-value is the length of the lead-in alone, not
        // the height at which the stack ends.
        svg +=
            Bar("lead-in", s, f.meanPlaySeconds, f.meanPlaySeconds + f.meanLeadInSeconds, ticks.back(), kLeadInColour,
                "data-level=\"" + std::to_string(f.level) + "\" data-value=\"" + Format("%.2f", f.meanLeadInSeconds) +
                    "\"",
                tooltip) +
            "\n";
    }
    return svg;
}

// The viewBox equals the nominal size, so the drawing keeps its proportions when the page's style
// shrinks it to a narrow window.
std::string Svg(const std::string& id, const std::string& body)
{
    return "<svg id=\"" + id + "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kReportWidth) +
        "\" height=\"" + std::to_string(kChartHeight) + "\" viewBox=\"0 0 " + std::to_string(kReportWidth) + " " +
        std::to_string(kChartHeight) + "\">\n" + body + "</svg>\n";
}

// The header and the row below list the same 13 columns in the same order, so a column has to be
// added to or removed from both.
std::string Table(const std::vector<LevelFigures>& figures)
{
    std::string html = "<table id=\"figures\">\n<tr><th>level</th><th>runs</th><th>won</th><th>win rate</th>"
                       "<th>95 % interval</th><th>mean seconds</th><th>mean knives</th><th>instances</th>"
                       "<th>lead-in seconds</th><th>play seconds</th><th>lost: time out</th><th>knives out</th>"
                       "<th>bomb</th></tr>\n";
    for (const LevelFigures& f : figures) {
        html += std::string("<tr") + (f.won == 0 ? " class=\"never-won\"" : "") + "><td>" + std::to_string(f.level) +
            "</td><td>" + std::to_string(f.runs) + "</td><td>" + std::to_string(f.won) + "</td><td>" +
            Format("%.3f", f.winRate) + "</td><td>" + Format("%.3f", f.winRateLow) + " to " +
            Format("%.3f", f.winRateHigh) + "</td><td>" + Format("%.2f", f.meanSeconds) + "</td><td>" +
            Format("%.2f", f.meanKnives) + "</td><td>" + std::to_string(f.instances) + "</td><td>" +
            Format("%.2f", f.meanLeadInSeconds) + "</td><td>" + Format("%.2f", f.meanPlaySeconds) + "</td><td>" +
            std::to_string(f.lostByTime) + "</td><td>" + std::to_string(f.lostByKnives) + "</td><td>" +
            std::to_string(f.lostByBomb) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

// Any target other than 0 and 1 is named as the bombs, so a new kind of target needs its own case
// here.
const char* TargetName(int target)
{
    return target == 0 ? "clear the screen" : target == 1 ? "cut the fruit" : "deflect the bombs";
}

std::string SplitTable(const std::vector<SplitFigures>& splits)
{
    // Without splits the heading is left out as well, so no empty table appears.
    if (splits.empty())
        return {};
    std::string html = "<p>The runs by their level's target and limit, as the runs met them:</p>\n"
                       "<table id=\"splits\">\n<tr><th>target</th><th>limit</th><th>runs</th><th>won</th>"
                       "<th>win rate</th><th>95 % interval</th><th>play seconds</th></tr>\n";
    for (const SplitFigures& s : splits) {
        // The rate is worked out here from won and runs, so each split must hold at least one run.
        // The data attributes keep the raw type numbers beside the words shown.
        html += std::string("<tr data-target=\"") + std::to_string(s.targetType) + "\" data-limit=\"" +
            std::to_string(s.limitType) + "\"><td>" + TargetName(s.targetType) + "</td><td>" +
            (s.limitType == 0 ? "knives" : "time") + "</td><td>" + std::to_string(s.runs) + "</td><td>" +
            std::to_string(s.won) + "</td><td>" + Format("%.3f", double(s.won) / s.runs) + "</td><td>" +
            Format("%.3f", s.winRateLow) + " to " + Format("%.3f", s.winRateHigh) + "</td><td>" +
            Format("%.2f", s.meanPlaySeconds) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

std::string PoolList(const std::vector<Pool>& pools)
{
    // Returns nothing when no pool was kept, so the explanation does not stand above an empty
    // list.
    if (pools.empty())
        return {};
    std::string html = "<p>Levels that share their parameters (the same rules make them, only the number "
                       "differs), so their bars differ only by chance; each group's runs pooled, shown as one "
                       "band across its bars:</p>\n<ul id=\"pooled\">\n";
    for (const Pool& pool : pools)
        html += "<li data-levels=\"" + RangesOf(pool.levels) + "\">" + PoolTooltip(pool) + "</li>\n";
    return html + "</ul>\n";
}

std::string Summary(const BalanceCommand& command, const std::vector<LevelFigures>& figures)
{
    int never = 0;
    int always = 0;
    for (const LevelFigures& f : figures) {
        // Each level is compared with its own number of runs and not with the number the command
        // asked for.
        never += f.won == 0 ? 1 : 0;
        always += f.won == f.runs ? 1 : 0;
    }
    // The range and the runs per level are quoted from the command; only the two counts come from
    // the figures.
    return "<p>Levels " + std::to_string(command.from) + " to " + std::to_string(command.to) + ", " +
        std::to_string(command.runs) + " runs each" +
        (command.fixed ? ", every run on the one instance a fresh start meets"
                       : ", every run on an instance of its own") +
        ". Never won: <b id=\"never-won\">" + std::to_string(never) +
        "</b> (marked red under the win rates); always won: <b id=\"always-won\">" + std::to_string(always) +
        "</b>.</p>\n";
}

} // namespace

// Gives evenly spaced ticks from 0 to the first round value at or above `top`, in at most five
// steps of 1, 2, 5 or 10 times a power of ten. For 37 the magnitude is 1: steps of 1, 2 and 5
// would need 37, 19 and 8, while 10 needs 4, so the ticks are 0, 10, 20, 30 and 40.
std::vector<double> RoundTicks(double top)
{
    // Written as a negation so that NaN is caught together with 0 and negative values; the
    // logarithm below needs a positive number.
    if (!(top > 0.0))
        return {0.0, 1.0};
    const double magnitude = std::pow(10.0, std::floor(std::log10(top / 5.0)));
    double step = magnitude;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * magnitude;
        // The small allowance absorbs rounding: a quotient that comes out a hair above 5 still
        // counts as five steps. The count below uses the same allowance, so it agrees with the
        // step chosen here.
        if (std::ceil(top / step - 1e-9) <= 5.0)
            break;
    }
    const int count = static_cast<int>(std::ceil(top / step - 1e-9));
    std::vector<double> ticks;
    // One more tick than steps, because 0 is included. Each tick is multiplied out rather than
    // added to the one before, so rounding errors do not build up.
    for (int i = 0; i <= std::max(1, count); ++i)
        ticks.push_back(step * i);
    return ticks;
}

std::string BalanceReportHtml(const BalanceCommand& command, const std::vector<LevelFigures>& figures,
                              const std::vector<SplitFigures>& splits,
                              const std::vector<std::vector<int>>& sharedLevels)
{
    // Pooled once, so that the list and the bands describe the same groups with the same numbers.
    const std::vector<Pool> pools = PoolsOf(figures, sharedLevels);
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Zestora balance</title>\n<style>\n"
        "body { margin: 0; padding: 0 0 16px 0; background: #ffffff; color: #222222; "
        "font: 13px sans-serif; }\n"
        "h1 { font-size: 18px; margin: 12px 16px; } p { margin: 8px 16px; }\n"
        "svg { display: block; max-width: 100%; height: auto; } .grid { stroke: #dddddd; } .interval { stroke-width: "
        "2; }\n"
        ".title { font-size: 13px; font-weight: bold; } .tick { font-size: 10px; text-anchor: end; "
        "dominant-baseline: middle; }\n"
        ".level { font-size: 10px; text-anchor: middle; } .key { font-size: 11px; }\n"
        "table { border-collapse: collapse; margin: 8px 16px; } td, th { padding: 2px 8px; text-align: right; "
        "border-bottom: 1px solid #eeeeee; }\n"
        "tr.never-won td { color: #d62728; }\n</style>\n</head>\n<body>\n<h1>How often the built-in player wins "
        "each level</h1>\n";
    html += Summary(command, figures);
    html += PoolList(pools);
    html += Svg("win-rate", WinChart(figures, pools));
    html += Svg("losses", LossChart(figures));
    html += Svg("mean-seconds", SecondsChart(figures));
    html += Svg("mean-knives",
                MeanChart(figures, "knives", "Mean knives thrown in a run", kKnivesColour,
                          [](const LevelFigures& f) { return f.meanKnives; }));
    html += SplitTable(splits);
    html += Table(figures);
    return html + "</body>\n</html>\n";
}

// Shortens consecutive levels to ranges: 1, 2, 3, 7 becomes "1-3, 7". Only neighbouring entries
// are compared, so the levels should be in ascending order; an empty list gives an empty text.
std::string RangesOf(const std::vector<int>& levels)
{
    std::string text;
    for (std::size_t i = 0; i < levels.size();) {
        std::size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1)
            ++j;
        // A run of one level is written as the plain number, and the comma goes before every run
        // but the first.
        text += (i > 0 ? ", " : "") + std::to_string(levels[i]) + (j > i ? "-" + std::to_string(levels[j]) : "");
        i = j + 1;
    }
    return text;
}

} // namespace desktop
