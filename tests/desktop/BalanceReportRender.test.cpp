// The balance page as a browser shows it: a real sweep's page rendered by headless
// Chromium (Debian's chromium, from scripts/packages.txt, found on PATH), its picture
// sampled for the charts' bars, and the numbers of the rendered SVG and table held
// against the sweep's JSON lines.
#include "desktop/BalanceReport.h"
#include "desktop/BalanceTool.h"
#include "desktop/DesktopTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using namespace desktop;

std::string FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Runs a program with these arguments (no shell between), its standard output into a
// file; gives up on it after a minute. Returns its exit status, or -1.
int RunProgram(const std::vector<std::string>& args, const std::string& outputFile)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ChromiumArgs(const std::string& chromium, const std::string& profile)
{
    std::vector<std::string> args{chromium,
                                  "--headless",
                                  "--disable-gpu",
                                  "--disable-quic",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--user-data-dir=" + profile};
    // Chromium will not start as root with its sandbox; users are not root.
    if (::geteuid() == 0)
        args.push_back("--no-sandbox");
    return args;
}

constexpr int kPageHeight = 1100;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    bool is(int x, int y, unsigned colour) const
    {
        const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
        return p[0] == (colour >> 16 & 0xff) && p[1] == (colour >> 8 & 0xff) && p[2] == (colour & 0xff);
    }
    // Rows of column x in this colour.
    int column(int x, unsigned colour) const
    {
        int count = 0;
        for (int y = 0; y < height; ++y)
            count += is(x, y, colour) ? 1 : 0;
        return count;
    }
};

// A bar of the rendered SVG, by its attributes.
struct Bar {
    double x, width, height;
    std::map<std::string, std::string> data;
};

std::vector<Bar> BarsOf(const std::string& dom, const std::string& kind)
{
    std::vector<Bar> bars;
    const std::regex rect("<rect class=\"" + kind + "\"([^>]*)>");
    const std::regex attribute("([a-z-]+)=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), rect); it != std::sregex_iterator(); ++it) {
        Bar bar{};
        const std::string attributes = (*it)[1];
        for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
             a != std::sregex_iterator(); ++a)
            bar.data[(*a)[1]] = (*a)[2];
        bar.x = std::stod(bar.data["x"]);
        bar.width = std::stod(bar.data["width"]);
        bar.height = std::stod(bar.data["height"]);
        bars.push_back(bar);
    }
    return bars;
}

std::string Fixed(const nlohmann::json& value, const char* format)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value.get<double>());
    return text;
}

class BalanceReportRender : public ::testing::Test {
protected:
    // One small sweep, its JSON lines and its page.
    void SetUp() override
    {
        BalanceCommand command;
        command.from = 1;
        command.to = 4;
        command.runs = 3;
        command.jobs = 4;
        command.quiet = true;
        command.reportFile = m_Folder.file("report.html");
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(RunBalanceTool(command, out, err), 0) << err.str();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line) && line.starts_with('{');)
            m_Lines.push_back(nlohmann::json::parse(line));
        ASSERT_EQ(m_Lines.size(), 4u);
    }

    desktop::test::TempFolder m_Folder;
    std::vector<nlohmann::json> m_Lines;
};

struct Chart {
    const char* kind;
    unsigned colour;
    const char* key; // the JSON line's figure the bar shows
    const char* format;
};

// Every bar of the chart shows its line's figure and is in the picture where the DOM
// puts it, within the page's width.
void ExpectChartDrawn(const Chart& chart, const std::string& dom, const Picture& picture,
                      const std::vector<nlohmann::json>& lines)
{
    const std::vector<Bar> bars = BarsOf(dom, chart.kind);
    ASSERT_EQ(bars.size(), lines.size()) << chart.kind;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        const nlohmann::json& line = lines[i];
        SCOPED_TRACE(std::string(chart.kind) + " bar of " + line.dump());
        EXPECT_EQ(bar.data.at("data-level"), std::to_string(line["level"].get<int>()));
        const std::string shown =
            bar.data.count("data-value") ? bar.data.at("data-value") : bar.data.at("data-win-rate");
        EXPECT_EQ(shown, Fixed(line[chart.key], chart.format));
        EXPECT_LE(bar.x + bar.width, kReportWidth);
        // A column of the bar (off the interval's line in its middle) is its colour for
        // its height, to the pixel; the gap before it has none of it.
        const int inside = static_cast<int>(bar.x + bar.width / 4);
        EXPECT_NEAR(picture.column(inside, chart.colour), bar.height, 1.5);
        EXPECT_EQ(picture.column(static_cast<int>(bar.x) - 2, chart.colour), 0);
    }
}

// The win bars' intervals and heights, and the table's row, for one line.
void ExpectLineOnThePage(const nlohmann::json& line, const Bar& win, const std::string& dom)
{
    EXPECT_EQ(win.data.at("data-low"), Fixed(line["win_rate_low"], "%.3f"));
    EXPECT_EQ(win.data.at("data-high"), Fixed(line["win_rate_high"], "%.3f"));
    // The line rounds the rate to a thousandth; the bar is drawn from the rate itself.
    EXPECT_NEAR(win.height, 182.0 * line["win_rate"].get<double>(), 0.1) << line;
    const std::string row = "<td>" + std::to_string(line["level"].get<int>()) + "</td><td>" +
        std::to_string(line["runs"].get<int>()) + "</td><td>" + std::to_string(line["won"].get<int>()) + "</td><td>" +
        Fixed(line["win_rate"], "%.3f") + "</td><td>" + Fixed(line["win_rate_low"], "%.3f") + " to " +
        Fixed(line["win_rate_high"], "%.3f") + "</td><td>" + Fixed(line["mean_seconds"], "%.2f") + "</td><td>" +
        Fixed(line["mean_knives"], "%.2f") + "</td><td>" + std::to_string(line["instances"].get<int>()) + "</td>";
    EXPECT_NE(dom.find(row), std::string::npos) << row;
}

TEST_F(BalanceReportRender, ChromiumShowsTheBarsAndTheNumbersOfTheJsonLines)
{
    const std::string chromium = FindOnPath("chromium");
    ASSERT_NE(chromium, "") << "chromium is not on PATH: scripts/packages.txt installs it";
    const std::string page = "file://" + m_Folder.file("report.html");

    std::vector<std::string> shot = ChromiumArgs(chromium, m_Folder.file("profile-shot"));
    shot.insert(shot.end(),
                {"--window-size=" + std::to_string(kReportWidth) + "," + std::to_string(kPageHeight),
                 "--hide-scrollbars", "--screenshot=" + m_Folder.file("page.png"), page});
    ASSERT_EQ(RunProgram(shot, m_Folder.file("shot.txt")), 0);
    std::vector<std::string> dump = ChromiumArgs(chromium, m_Folder.file("profile-dom"));
    dump.insert(dump.end(), {"--dump-dom", page});
    ASSERT_EQ(RunProgram(dump, m_Folder.file("dom.html")), 0);
    const std::string dom = desktop::test::ReadText(m_Folder.file("dom.html"));

    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(m_Folder.file("page.png").c_str(), &picture.width, &picture.height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    picture.rgba.assign(pixels, pixels + std::size_t(picture.width) * picture.height * 4);
    stbi_image_free(pixels);
    ASSERT_EQ(picture.width, kReportWidth);
    ASSERT_EQ(picture.height, kPageHeight);

    for (const Chart& chart :
         {Chart{"win", 0x2a7fd4, "win_rate", "%.3f"}, Chart{"seconds", 0x3c9d4e, "mean_play_seconds", "%.2f"},
          Chart{"knives", 0xe08a1e, "mean_knives", "%.2f"}})
        ExpectChartDrawn(chart, dom, picture, m_Lines);
    const std::vector<Bar> wins = BarsOf(dom, "win");
    ASSERT_EQ(wins.size(), m_Lines.size());
    for (std::size_t i = 0; i < m_Lines.size(); ++i)
        ExpectLineOnThePage(m_Lines[i], wins[i], dom);
}

} // namespace
