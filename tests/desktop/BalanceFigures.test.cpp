// The balance sweep's figures: the interval, the instances its runs meet, the progress
// it shows, and the page it writes (the page's rendering is BalanceReportRender's).
#include "desktop/BalanceProgress.h"
#include "desktop/BalanceReport.h"
#include "desktop/BalanceTool.h"
#include "desktop/DesktopTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>

namespace {

using namespace desktop;

// Checks the balance sweep from its arithmetic up to the files it writes. The small helpers build
// a command, run the whole tool in this process and parse the JSON lines it prints, so the sweep
// tests judge real runs; the tests of formatting, progress and the page feed in hand-made figures
// instead, and compare exact text. Relations between figures are checked where a real run's values
// can't be known beforehand. The Linux part narrows the CPU affinity for a moment and must put it
// back before it judges the results.
struct WilsonCase {
    int won;
    int runs;
    double low;
    double high;
};

// With all or none won, the formula folds to one fraction: 10 of 10 has its low end at 10 / (10 +
// 1.96 squared) = 10 / 13.8416 = 0.7225, and 0 of 10 mirrors it with a high end of 0.2775.
TEST(BalanceFigures, WilsonIntervalOfTheWinRate)
{
    // Hand-worked with z = 1.96; the all-or-nothing rows are the ones that misled.
    const WilsonCase cases[] = {
        {0, 10, 0.0, 0.2775}, {10, 10, 0.7225, 1.0}, {5, 10, 0.2366, 0.7634},
        {1, 1, 0.2065, 1.0},  {0, 1, 0.0, 0.7935},   {30, 30, 0.8865, 1.0},
    };
    for (const WilsonCase& c : cases) {
        // Both ends start outside 0 to 1, so an end that WilsonInterval left unset would fail the
        // comparison.
        double low = -1.0;
        double high = -1.0;
        WilsonInterval(c.won, c.runs, low, high);
        // The table is rounded to four decimals, so the tolerance has to be wider than that
        // rounding.
        EXPECT_NEAR(low, c.low, 5e-4) << c.won << " of " << c.runs;
        EXPECT_NEAR(high, c.high, 5e-4) << c.won << " of " << c.runs;
    }
}

BalanceCommand SmallSweep(int from, int to, int runs)
{
    BalanceCommand command;
    command.from = from;
    command.to = to;
    command.runs = runs;
    // A fixed count of workers keeps the sweep's split the same whatever machine runs the test.
    command.jobs = 2;
    return command;
}

// Runs the tool into string streams and returns one parsed object per level. The ordered JSON type
// keeps the keys as printed, which the key order check below needs.
std::vector<nlohmann::ordered_json> Sweep(BalanceCommand command, std::string* errText = nullptr)
{
    std::ostringstream out;
    std::ostringstream err;
    // An EXPECT, since a gtest ASSERT can't be used in a function that returns a value; callers
    // check the number of lines themselves before they index.
    EXPECT_EQ(RunBalanceTool(command, out, err), 0) << err.str();
    // Assigned, not appended, so a caller that reuses its string sees the last sweep's messages
    // alone.
    if (errText)
        *errText = err.str();
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream text(out.str());
    // Reading ends at the first line that doesn't open with a brace: the table for people follows
    // the JSON lines and would not parse.
    for (std::string line; std::getline(text, line) && line.starts_with('{');)
        lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

TEST(BalanceFigures, RunsMeetInstancesOfTheirOwnUnlessFixed)
{
    BalanceCommand command = SmallSweep(4, 5, 4);
    command.quiet = true;
    const auto varied = Sweep(command);
    // Stops the test here if a level is missing, because varied[0] is read further down.
    ASSERT_EQ(varied.size(), 2u);
    for (const auto& line : varied) {
        // Asks for more than one instance among the four runs, not for four, so two runs may meet
        // the same one.
        EXPECT_GT(line["instances"].get<int>(), 1) << line;
        EXPECT_LE(line["win_rate_low"].get<double>(), line["win_rate"].get<double>()) << line;
        EXPECT_GE(line["win_rate_high"].get<double>(), line["win_rate"].get<double>()) << line;
    }
    // Every key of a line, in its order.
    std::vector<std::string> keys;
    for (const auto& item : varied[0].items())
        keys.push_back(item.key());
    EXPECT_EQ(
        keys,
        (std::vector<std::string>{"level", "runs", "won", "win_rate", "win_rate_low", "win_rate_high", "mean_seconds",
                                  "mean_knives", "instances", "mean_lead_in_seconds", "mean_play_seconds",
                                  "lost_time_out", "lost_knives_out", "lost_bomb", "lost_other"}));

    // Every lost run has its cause, and the play and its lead-in fit in the run.
    for (const auto& line : varied) {
        // With 4 runs and 1 won, the four causes must add up to 3; a loss counted twice or under
        // no cause breaks the sum.
        EXPECT_EQ(line["lost_time_out"].get<int>() + line["lost_knives_out"].get<int>() + line["lost_bomb"].get<int>() +
                      line["lost_other"].get<int>(),
                  line["runs"].get<int>() - line["won"].get<int>())
            << line;
        EXPECT_GT(line["mean_lead_in_seconds"].get<double>(), 0.0) << line;
        EXPECT_GT(line["mean_play_seconds"].get<double>(), 0.0) << line;
        // The small allowance covers the binary error of adding two decimal figures.
        EXPECT_LE(line["mean_lead_in_seconds"].get<double>() + line["mean_play_seconds"].get<double>(),
                  line["mean_seconds"].get<double>() + 1e-6)
            << line;
    }

    // The same command is swept again with this one switch changed, so the drop to a single
    // instance can come from nothing else.
    command.fixed = true;
    for (const auto& line : Sweep(command))
        EXPECT_EQ(line["instances"], 1) << line;
    // Fixed runs all start the generator where a fresh process does.
    EXPECT_EQ(BalanceRunSeed(command, 4, 0), 1u);
    // Another level and another run number still give 1, so neither of them enters the seed of a
    // fixed sweep.
    EXPECT_EQ(BalanceRunSeed(command, 5, 3), 1u);
}

TEST(BalanceFigures, EachLevelLineCarriesItsFiguresInOrder)
{
    // Filled by position, so the order of the struct's members matters here. The values agree with
    // each other: 10 + 5 + 2 + 1 losses are the 18 of 30 not won, and 4.5 + 26.956 seconds make
    // 31.456.
    LevelFigures f{7, 30, 12, 0.4, 0.2459, 0.5768, 31.456, 18.2, 29, 4.5, 26.956, 10, 5, 2, 1};
    // Compared as text, which pins the key order and the decimals: three for rates (0.2459 becomes
    // 0.246) and two for means (31.456 becomes 31.46).
    EXPECT_EQ(LevelFiguresJson(f),
              "{\"level\":7,\"runs\":30,\"won\":12,\"win_rate\":0.400,\"win_rate_low\":0.246,"
              "\"win_rate_high\":0.577,\"mean_seconds\":31.46,\"mean_knives\":18.20,"
              "\"instances\":29,\"mean_lead_in_seconds\":4.50,\"mean_play_seconds\":26.96,"
              "\"lost_time_out\":10,\"lost_knives_out\":5,\"lost_bomb\":2,\"lost_other\":1}");
}

TEST(BalanceFigures, ProgressGoesToStandardErrorUnlessQuiet)
{
    BalanceCommand command = SmallSweep(2, 3, 2);
    std::string err;
    Sweep(command, &err);
    // Two of two levels can be reported just once the sweep is through, so this proves that the
    // closing line was written.
    EXPECT_NE(err.find("balance: 2 of 2 levels"), std::string::npos) << err;
    // The string stream is no terminal, so the tool must choose whole lines over rewriting one
    // with carriage returns.
    EXPECT_EQ(err.find('\r'), std::string::npos) << "plain lines when not in a terminal: " << err;
    EXPECT_EQ(err.back(), '\n');

    command.quiet = true;
    Sweep(command, &err);
    EXPECT_EQ(err, "");
}

TEST(BalanceFigures, ProgressLinesInATerminalAndOtherwise)
{
    // Each entry is the number of finished runs of one level. With two runs to a level, a level
    // counts as done when its entry reaches 2, so the next vector has 3 runs but 1 level done.
    const std::vector<int> none{0, 0, 0, 0};
    const std::vector<int> one{2, 1, 0, 0};
    const std::vector<int> two{2, 2, 1, 0};
    const std::vector<int> all{2, 2, 2, 2};

    std::ostringstream plain;
    BalanceProgress lines(BalanceProgress::Style::Lines, 2, plain);
    // The first update is written at once, but with no run finished there is no rate to estimate
    // the time left from.
    lines.update(none, 0.1);
    lines.update(one, 1.5); // too soon after the last line
    // 5 runs in 6 s are 0.83 a second, shown as 0.8; the 3 runs still to go need 3.6 s, shown as
    // 4.
    lines.update(two, 6.0);
    lines.update(two, 12.0); // no more levels done
    lines.update(all, 13.0); // the last line waits for finish()
    // Writes the closing line with the whole time: 8 runs in 14 s are 0.57 a second, shown as 0.6.
    lines.finish(all, 14.0);
    EXPECT_EQ(plain.str(),
              "balance: 0 of 4 levels, 0.0 runs/s, time left not known yet\n"
              "balance: 2 of 4 levels, 0.8 runs/s, 4 s left\n"
              "balance: 4 of 4 levels, 0.6 runs/s, done in 14 s\n");

    std::ostringstream terminal;
    // In this style a text starts with a carriage return and ends with the escape that clears the
    // rest of the line, so a shorter text leaves nothing of a longer one behind.
    BalanceProgress rewritten(BalanceProgress::Style::Terminal, 2, terminal);
    // 3 runs in 1.5 s are 2.0 a second; the 5 left take 2.5 s, shown as 3.
    rewritten.update(one, 1.5);
    rewritten.update(one, 1.5); // the same text is not written again
    // Nothing is written here even though the counts have changed: with all runs finished, the
    // text is left to finish().
    rewritten.update(all, 3999.0);
    // 4000 s are 66 minutes and 40 seconds, shown as 1 h 06 min with the seconds cut off. The
    // newline comes here alone, so that later output starts on a line of its own.
    rewritten.finish(all, 4000.0);
    EXPECT_EQ(terminal.str(),
              "\rbalance: 1 of 4 levels, 2.0 runs/s, 3 s left\033[K"
              "\rbalance: 4 of 4 levels, 0.0 runs/s, done in 1 h 06 min\033[K\n");

    std::ostringstream off;
    BalanceProgress quiet(BalanceProgress::Style::Off, 2, off);
    quiet.update(one, 1.0);
    quiet.finish(all, 2.0);
    EXPECT_EQ(off.str(), "");
}

TEST(BalanceReport, ThePageStandsAloneAndMarksTheLevelsNeverWon)
{
    BalanceCommand command;
    command.from = 8;
    command.to = 10;
    command.runs = 5;
    // One level always won, one never won and one in between, so each mark has a level that must
    // carry it and others that must not. The lead-in, play and loss members are left out of the
    // lists.
    const std::vector<LevelFigures> figures{
        {8, 5, 5, 1.0, 0.566, 1.0, 20.0, 10.0, 5},
        {9, 5, 0, 0.0, 0.0, 0.434, 35.5, 22.0, 4},
        {10, 5, 2, 0.4, 0.118, 0.769, 28.25, 15.5, 5},
    };
    const std::string page = BalanceReportHtml(command, figures);
    // Nothing from elsewhere: no script, no linked file, no address but the SVG name space.
    for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    std::string rest = page;
    // The name space attribute is 34 characters long with its quotes, and is cut out wherever it
    // occurs. What is left may then hold no web address at all, which the next check asks for.
    for (std::size_t at; (at = rest.find("xmlns=\"http://www.w3.org/2000/svg\"")) != std::string::npos;)
        rest.erase(at, 34);
    EXPECT_EQ(rest.find("http"), std::string::npos);

    // The mark must be on level 9 and missing from its neighbours; level 10, with 2 of 5 won,
    // shows that a low rate alone doesn't earn it.
    EXPECT_NE(page.find("<rect class=\"never-won\" data-level=\"9\""), std::string::npos);
    EXPECT_EQ(page.find("<rect class=\"never-won\" data-level=\"8\""), std::string::npos);
    EXPECT_EQ(page.find("<rect class=\"never-won\" data-level=\"10\""), std::string::npos);
    EXPECT_NE(page.find("<tr class=\"never-won\"><td>9</td>"), std::string::npos);
    EXPECT_NE(page.find("Never won: <b id=\"never-won\">1</b>"), std::string::npos);
    EXPECT_NE(page.find("always won: <b id=\"always-won\">1</b>"), std::string::npos);
    // The mean of 15.5 knives is written with two decimals, as in the JSON lines.
    EXPECT_NE(page.find("data-level=\"10\" data-value=\"15.50\""), std::string::npos);
}

// Levels made by the same rules share their parameters: past level 30 all of them.
TEST(BalanceReport, LevelsThatShareTheirParametersAreFound)
{
    using Groups = std::vector<std::vector<int>>;
    // Both ends are included, so range(13, 14) holds two levels.
    const auto range = [](int from, int to) {
        std::vector<int> levels;
        for (int level = from; level <= to; ++level)
            levels.push_back(level);
        return levels;
    };
    // Levels 11, 12 and 30 appear in no group: a level that shares with none is left out rather
    // than listed as a group of one.
    EXPECT_EQ(desktop::LevelsSharingParameters(1, 40),
              (Groups{range(5, 10), range(13, 14), range(15, 17), range(18, 19), range(20, 29), range(31, 40)}));
    EXPECT_EQ(desktop::LevelsSharingParameters(1, 4), Groups{});
    // Groups are cut to the levels asked about: 20 to 29 shrinks to 28 and 29 when the question
    // starts at 28.
    const Groups all = desktop::LevelsSharingParameters(28, 999);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], range(28, 29));
    EXPECT_EQ(all[1], range(31, 999));
}

TEST(BalanceReport, AxisTicksFallOnRoundNumbers)
{
    struct Case {
        double top;
        std::vector<double> ticks;
    };
    // Ticks run from 0 to the first step at or past the top: 37 ends at 40, 123 at 150 and 21.3 at
    // 25. A top of 0 still gets 0 and 1, so the axis has a length to scale by.
    const Case cases[] = {
        {1.0, {0, 0.2, 0.4, 0.6, 0.8, 1.0}}, {0.9, {0, 0.2, 0.4, 0.6, 0.8, 1.0}}, {37.0, {0, 10, 20, 30, 40}},
        {123.0, {0, 50, 100, 150}},          {5.0, {0, 1, 2, 3, 4, 5}},           {0.0, {0, 1}},
        {21.3, {0, 5, 10, 15, 20, 25}},
    };
    for (const Case& c : cases) {
        const std::vector<double> ticks = desktop::RoundTicks(c.top);
        // Ends the test on a wrong count, since the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.top;
        // Steps such as 0.2 have no exact binary value, so the ticks are compared within a tiny
        // tolerance.
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9) << c.top;
    }
}

// Levels that share their parameters are said and pooled (one band with the pooled
// interval); every bar has its figures as a tooltip; the runs are split by target and
// limit; the losses are shown by cause, and play apart from the lead-in.
TEST(BalanceReport, ThePageSaysWhatIsChanceAndWhatIsNot)
{
    BalanceCommand command;
    command.from = 30;
    command.to = 33;
    command.runs = 10;
    std::vector<LevelFigures> figures;
    for (const int level : {30, 31, 32, 33}) {
        // Levels 30 to 33 win 3, 4, 5 and 6 of their 10 runs. The zero rates and the 2 losses by
        // time are placeholders that the next lines replace.
        LevelFigures f{level, 10, level - 27, 0.0, 0.0, 0.0, 30.0, 12.0, 10, 3.5, 24.25, 2, 1, 0, 0};
        f.winRate = f.won / 10.0;
        WilsonInterval(f.won, f.runs, f.winRateLow, f.winRateHigh);
        // One loss is kept for the knives and the rest go to time, so the causes add up: level 31
        // with 4 won has 5 by time and 1 by knives.
        f.lostByTime = 10 - f.won - 1;
        figures.push_back(f);
    }
    // The two rows split the same 40 runs, 24 and 16, and their 10 and 8 wins are the 18 of the
    // four levels.
    const std::vector<SplitFigures> splits{{1, 0, 24, 10, 0.24, 0.61, 20.5}, {2, 1, 16, 8, 0.28, 0.72, 30.25}};
    // The second group lies wholly outside the levels 30 to 33, to see that it is passed over.
    const std::string page = BalanceReportHtml(command, figures, splits, {{31, 32, 33}, {40, 41}});

    // 4 + 5 + 6 of 30 won together.
    double low = 0.0;
    double high = 0.0;
    // The pooled interval comes from the added counts, 15 of 30, and so is narrower than one from
    // 10 runs.
    WilsonInterval(15, 30, low, high);
    char band[160];
    std::snprintf(band, sizeof band,
                  "<rect class=\"pooled\" data-levels=\"31-33\" data-win-rate=\"0.500\" data-low=\"%.3f\" "
                  "data-high=\"%.3f\"",
                  low, high);
    EXPECT_NE(page.find(band), std::string::npos) << band;
    EXPECT_NE(page.find("<li data-levels=\"31-33\">levels 31-33 share their parameters: won 15 of 30"),
              std::string::npos);
    // The closing quote is left out of the search, so a band for 30 alone or one starting at 30
    // would both be found.
    EXPECT_EQ(page.find("data-levels=\"30"), std::string::npos) << "level 30 shares with none";
    EXPECT_EQ(page.find("40-41"), std::string::npos) << "levels outside the sweep are not pooled";

    EXPECT_NE(page.find("<title>level 32: won 5 of 10 (50.0 %, 95 % interval"), std::string::npos);
    EXPECT_NE(page.find("<title>level 30: 24.25 s of play after 3.50 s of lead-in</title>"), std::string::npos);
    EXPECT_NE(page.find("<rect class=\"seconds\" x=\""), std::string::npos);
    EXPECT_NE(page.find("data-level=\"30\" data-value=\"24.25\""), std::string::npos);
    EXPECT_NE(page.find("data-level=\"30\" data-value=\"3.50\""), std::string::npos);
    EXPECT_NE(page.find("<title>level 31: lost 5 by time out, 1 with the knives out, 0 by a bomb, of 10 runs</title>"),
              std::string::npos);
    EXPECT_NE(page.find("<rect class=\"lost-time\""), std::string::npos);

    // The rate of 0.417 isn't in the figures handed over: the page works it out as 10 of 24. The
    // interval is taken as given.
    EXPECT_NE(page.find("<tr data-target=\"1\" data-limit=\"0\"><td>cut the fruit</td><td>knives</td><td>24</td>"
                        "<td>10</td><td>0.417</td><td>0.240 to 0.610</td><td>20.50</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<td>deflect the bombs</td><td>time</td><td>16</td>"), std::string::npos);

    // The win axis: 0 to 1 in fifths.
    for (const char* tick : {">0.0</text>", ">0.2</text>", ">0.4</text>", ">0.6</text>", ">0.8</text>", ">1.0</text>"})
        EXPECT_NE(page.find(tick), std::string::npos) << tick;
    EXPECT_EQ(page.find(">0.25</text>"), std::string::npos);
}

// One line per run, the same runs as the figures.
TEST(BalanceFigures, TheRunsGoToACsvFileWhenAskedFor)
{
    desktop::test::TempFolder folder;
    // Two levels of three runs each, hence the six rows expected at the end.
    BalanceCommand command = SmallSweep(6, 7, 3);
    command.quiet = true;
    command.runsCsvFile = folder.file("runs.csv");
    const auto lines = Sweep(command);
    ASSERT_EQ(lines.size(), 2u);
    std::istringstream csv(desktop::test::ReadText(command.runsCsvFile));
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header,
              "level,run,game_seed,won,seconds,lead_in_seconds,play_seconds,knives_thrown,loss_cause,"
              "target_type,pattern,limit_type,knives,time,need_cut_type,need_cut_total");
    std::map<int, int> won;
    int rows = 0;
    for (std::string row; std::getline(csv, row); ++rows) {
        std::vector<std::string> cells;
        std::istringstream fields(row);
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        // Checked before the cells are indexed. A won run's empty cause lies in the middle of the
        // row, so splitting at commas still counts it as a cell.
        ASSERT_EQ(cells.size(), 16u) << row;
        const int level = std::stoi(cells[0]);
        const int run = std::stoi(cells[1]);
        // The seed in the row must be the one BalanceRunSeed gives for that level and run, so a
        // single run can be traced back to its start.
        EXPECT_EQ(std::stoul(cells[2]), BalanceRunSeed(command, level, run)) << row;
        // The cell is 1 or 0, so adding it up gives the wins per level, compared with the JSON
        // lines below.
        won[level] += std::stoi(cells[3]);
        EXPECT_EQ(cells[8].empty(), cells[3] == "1") << "a lost run, and only one, has its cause: " << row;
    }
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(won[6], lines[0]["won"].get<int>());
    EXPECT_EQ(won[7], lines[1]["won"].get<int>());
}

TEST(BalanceReport, APageThatCannotBeWrittenStopsTheSweepBeforeItStarts)
{
    desktop::test::TempFolder folder;
    BalanceCommand command;
    command.from = 1;
    command.to = 999;
    command.runs = 100000; // would take days, were it started
    command.reportFile = folder.file("no-such-folder/report.html");
    std::ostringstream out;
    std::ostringstream err;
    // The test ends quickly only because the report's path is tried before the first run; the
    // empty output shows that no level was reported.
    EXPECT_EQ(RunBalanceTool(command, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "zestora: balance: cannot write the report " + command.reportFile + ": " + std::strerror(ENOENT) + "\n");
}

} // namespace

#if defined(__linux__)
#include <sched.h>

namespace {

// Under `taskset -c 3`, one worker by default; --jobs still decides when given.
TEST(BalanceFigures, TheDefaultWorkersAreTheCoresTheProcessMayRunOn)
{
    // The old mask is kept because affinity belongs to the running thread and would otherwise stay
    // narrowed for the tests after this one.
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    // CPU 0 may not be among the allowed ones, so the first allowed one is looked up. The scan
    // ends because a running thread has at least one.
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    BalanceCommand command;
    command.from = 1;
    command.to = 30;
    command.runs = 10;
    // Asked with the job count untouched. 30 levels of 10 runs are 300 runs, far more than the
    // workers in question, so the number of runs doesn't limit this answer or the next.
    const int byDefault = desktop::BalanceWorkers(command);
    command.jobs = 6;
    const int asked = desktop::BalanceWorkers(command);
    command.to = 1;
    command.runs = 2;
    // One level of two runs leaves work for two, so the six jobs asked for come down to 2.
    const int fewRuns = desktop::BalanceWorkers(command);
    // Put back before the results are judged.
    ASSERT_EQ(::sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(byDefault, 1);
    EXPECT_EQ(asked, 6);
    EXPECT_EQ(fewRuns, 2);
}

} // namespace
#endif
