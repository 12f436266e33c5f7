/*
 * Builds the report page as one string by joining pieces of HTML and SVG. BalanceReportHtml writes
 * the head and style sheet, then the summary, three charts and the table, all from the same list
 * of figures. The charts share one geometry: SlotOf places a level horizontally, YOf turns a value
 * into a height, Axis draws the grid and labels, and Bar draws on top of them. Text is put into
 * the markup unescaped, so the pieces passed between these helpers must already be valid markup.
 */
#include "desktop/BalanceReport.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace desktop {

namespace {

// The plot area follows from these: x runs from 56 to 944 and y from 28 down to 210, which leaves
// 30 pixels below the base line for the red marks and the level numbers.
constexpr int kChartHeight = 240;
constexpr double kLeft = 56.0; // room for the axis labels
constexpr double kRight = kReportWidth - 16.0;
constexpr double kTop = 28.0;
constexpr double kBottom = kChartHeight - 30.0;

constexpr const char* kWinColour = "#2a7fd4";
constexpr const char* kIntervalColour = "#1b3f66";
// The style sheet in BalanceReportHtml repeats this colour for the table rows of levels never won;
// change both together.
constexpr const char* kNeverWonColour = "#d62728";
constexpr const char* kSecondsColour = "#3c9d4e";
constexpr const char* kKnivesColour = "#e08a1e";

std::string Format(const char* format, double value)
{
    // snprintf cuts what does not fit, so this is meant for one short number and not for longer
    // text.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Where a level's bar starts and how wide it is.
struct Slot {
    double x;
    double width;
};

// Each level gets an equal step, with a tenth of it left free on both sides of the bar. For 100
// levels the step is 8.88, so the first bar starts at 56.89 and is 7.10 wide. Above 710 levels the
// minimum width of one pixel takes over, so that bars stay visible. The count must not be 0.
Slot SlotOf(std::size_t index, std::size_t count)
{
    const double step = (kRight - kLeft) / static_cast<double>(count);
    return {kLeft + step * static_cast<double>(index) + step * 0.1, std::max(1.0, step * 0.8)};
}

double YOf(double value, double top)
{
    return kBottom - (kBottom - kTop) * (top > 0.0 ? value / top : 0.0);
}

// Draws five grid lines, at 0, 1/4, 1/2, 3/4 and the whole of top, each with its value printed
// through format. The caller must scale its bars with the same top, or they will not match the
// labels.
std::string Axis(const std::string& title, double top, const char* format, const std::vector<LevelFigures>& figures)
{
    std::string svg = "<text x=\"" + Format("%.0f", kLeft) + "\" y=\"18\" class=\"title\">" + title + "</text>\n";
    for (int i = 0; i <= 4; ++i) {
        const double value = top * i / 4.0;
        const std::string y = Format("%.1f", YOf(value, top));
        svg += "<line x1=\"" + Format("%.0f", kLeft) + "\" x2=\"" + Format("%.0f", kRight) + "\" y1=\"" + y +
            "\" y2=\"" + y + "\" class=\"grid\"/>";
        svg += "<text x=\"" + Format("%.0f", kLeft - 6) + "\" y=\"" + y + "\" class=\"tick\">" + Format(format, value) +
            "</text>\n";
    }
    // A level number under the first and last bar and a few between.
    const std::size_t every = std::max<std::size_t>(1, figures.size() / 10);
    // The step is a tenth of the count, rounded down and at least 1: up to 19 levels are all
    // numbered, while 95 levels give a step of 9 and numbers under bars 0, 9, 18 and so on to 90.
    // With no figures the loop does not run, so SlotOf is not asked to divide by zero.
    for (std::size_t i = 0; i < figures.size(); i += every) {
        const Slot s = SlotOf(i, figures.size());
        svg += "<text x=\"" + Format("%.1f", s.x + s.width / 2) + "\" y=\"" + Format("%.0f", kBottom + 16) +
            "\" class=\"level\">" + std::to_string(figures[i].level) + "</text>";
    }
    return svg + "\n";
}

// The bar hangs from the value's y down to the base line, so a value of 0 gives a height of 0.
// kind becomes the CSS class, and data is a ready-made run of attributes.
std::string Bar(const char* kind, const Slot& s, double value, double top, const char* colour, const std::string& data)
{
    const double y = YOf(value, top);
    return std::string("<rect class=\"") + kind + "\" x=\"" + Format("%.2f", s.x) + "\" y=\"" + Format("%.2f", y) +
        "\" width=\"" + Format("%.2f", s.width) + "\" height=\"" + Format("%.2f", kBottom - y) + "\" fill=\"" + colour +
        "\" " + data + "/>";
}

std::string WinChart(const std::vector<LevelFigures>& figures)
{
    std::string svg = Axis("Win rate per level, with its 95 % interval", 1.0, "%.2f", figures);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const LevelFigures& f = figures[i];
        const Slot s = SlotOf(i, figures.size());
        const std::string data = "data-level=\"" + std::to_string(f.level) + "\" data-win-rate=\"" +
            Format("%.3f", f.winRate) + "\" data-low=\"" + Format("%.3f", f.winRateLow) + "\" data-high=\"" +
            Format("%.3f", f.winRateHigh) + "\"";
        svg += Bar("win", s, f.winRate, 1.0, kWinColour, data);
        // The interval is drawn after its bar because SVG paints in document order; the other way
        // round the bar would hide the lower part of the line.
        const std::string mid = Format("%.2f", s.x + s.width / 2);
        svg += "<line class=\"interval\" x1=\"" + mid + "\" x2=\"" + mid + "\" y1=\"" +
            Format("%.2f", YOf(f.winRateLow, 1.0)) + "\" y2=\"" + Format("%.2f", YOf(f.winRateHigh, 1.0)) +
            "\" stroke=\"" + kIntervalColour + "\"/>";
        // A win rate of 0 has a bar without height, so a strip 5 pixels high is put just under the
        // base line, from y 212 to 217 and above the level number.
        if (f.won == 0)
            svg += std::string("<rect class=\"never-won\" data-level=\"") + std::to_string(f.level) + "\" x=\"" +
                Format("%.2f", s.x) + "\" y=\"" + Format("%.0f", kBottom + 2) + "\" width=\"" +
                Format("%.2f", s.width) + "\" height=\"5\" fill=\"" + kNeverWonColour + "\"/>";
        svg += "\n";
    }
    return svg;
}

std::string MeanChart(const std::vector<LevelFigures>& figures, const char* kind, const std::string& title,
                      const char* colour, const std::function<double(const LevelFigures&)>& value)
{
    // The scale starts at 1 and grows to the largest value, so figures that are all 0 still get a
    // usable axis.
    double top = 1.0;
    for (const LevelFigures& f : figures)
        top = std::max(top, value(f));
    std::string svg = Axis(title, top, "%.0f", figures);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const std::string data = "data-level=\"" + std::to_string(figures[i].level) + "\" data-value=\"" +
            Format("%.2f", value(figures[i])) + "\"";
        svg += Bar(kind, SlotOf(i, figures.size()), value(figures[i]), top, colour, data) + "\n";
    }
    return svg;
}

std::string Svg(const std::string& id, const std::string& body)
{
    // The viewBox fixes the drawing's own coordinates, which lets the style sheet's max-width and
    // automatic height scale the chart without changing its proportions.
    return "<svg id=\"" + id + "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kReportWidth) +
        "\" height=\"" + std::to_string(kChartHeight) + "\" viewBox=\"0 0 " + std::to_string(kReportWidth) + " " +
        std::to_string(kChartHeight) + "\">\n" + body + "</svg>\n";
}

// Rates have three decimals and means two, as in LevelFiguresJson, so the two outputs can be
// compared as text.
std::string Table(const std::vector<LevelFigures>& figures)
{
    std::string html = "<table id=\"figures\">\n<tr><th>level</th><th>runs</th><th>won</th><th>win rate</th>"
                       "<th>95 % interval</th><th>mean seconds</th><th>mean knives</th><th>instances</th></tr>\n";
    for (const LevelFigures& f : figures) {
        html += std::string("<tr") + (f.won == 0 ? " class=\"never-won\"" : "") + "><td>" + std::to_string(f.level) +
            "</td><td>" + std::to_string(f.runs) + "</td><td>" + std::to_string(f.won) + "</td><td>" +
            Format("%.3f", f.winRate) + "</td><td>" + Format("%.3f", f.winRateLow) + " to " +
            Format("%.3f", f.winRateHigh) + "</td><td>" + Format("%.2f", f.meanSeconds) + "</td><td>" +
            Format("%.2f", f.meanKnives) + "</td><td>" + std::to_string(f.instances) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

std::string Summary(const BalanceCommand& command, const std::vector<LevelFigures>& figures)
{
    // Counted from the figures and not from the command, so these numbers agree with the red marks
    // and rows, which test the same won == 0.
    int never = 0;
    int always = 0;
    for (const LevelFigures& f : figures) {
        never += f.won == 0 ? 1 : 0;
        always += f.won == f.runs ? 1 : 0;
    }
    return "<p>Levels " + std::to_string(command.from) + " to " + std::to_string(command.to) + ", " +
        std::to_string(command.runs) + " runs each" +
        (command.fixed ? ", every run on the one instance a fresh start meets"
                       : ", every run on an instance of its own") +
        ". Never won: <b id=\"never-won\">" + std::to_string(never) +
        "</b> (marked red under the win rates); always won: <b id=\"always-won\">" + std::to_string(always) +
        "</b>.</p>\n";
}

} // namespace

std::string BalanceReportHtml(const BalanceCommand& command, const std::vector<LevelFigures>& figures)
{
    // The class names here are those that Axis, Bar and Table write; renaming one on either side
    // loses its styling. An interval line has its colour as an attribute but its width from here.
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
        ".level { font-size: 10px; text-anchor: middle; }\n"
        "table { border-collapse: collapse; margin: 8px 16px; } td, th { padding: 2px 8px; text-align: right; "
        "border-bottom: 1px solid #eeeeee; }\n"
        "tr.never-won td { color: #d62728; }\n</style>\n</head>\n<body>\n<h1>How often the built-in player wins "
        "each level</h1>\n";
    html += Summary(command, figures);
    html += Svg("win-rate", WinChart(figures));
    html += Svg("mean-seconds",
                MeanChart(figures, "seconds", "Mean seconds of a run", kSecondsColour,
                          [](const LevelFigures& f) { return f.meanSeconds; }));
    html += Svg("mean-knives",
                MeanChart(figures, "knives", "Mean knives thrown in a run", kKnivesColour,
                          [](const LevelFigures& f) { return f.meanKnives; }));
    html += Table(figures);
    return html + "</body>\n</html>\n";
}

} // namespace desktop
