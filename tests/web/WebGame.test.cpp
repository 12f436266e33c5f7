// The page's life-cycle without a browser: what a player does in the page is recorded as
// a desktop session that the desktop replays to the same line, a desktop session replays
// in it to the desktop's line, and its finger, Back key and hidden page are stamped as
// the desktop stamps its own. The host is the desktop's, advanced after every frame as
// the page's script advances its own.
#include "web/WebGame.h"

#include "core/GameGlobalMgr.h"
#include "core/host/HostBridge.h"
#include "desktop/Launcher.h"
#include "desktop/Options.h"
#include "desktop/host/DesktopHost.h"
#include "engine/director/Director.h"
#include "shell/Session.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace shell {

// It stands in the event's own namespace because GoogleTest finds PrintTo by argument-dependent
// lookup; a failed comparison of event lists then shows readable fields.
inline void PrintTo(const InputEvent& event, std::ostream* out)
{
    *out << "{frame " << event.frame << ", type " << int(event.type) << ", " << event.x << ", " << event.y << ", key "
         << int(event.key) << "}";
}

} // namespace shell

namespace {

constexpr double kFrameMilliseconds = 1000.0 / 60.0;

// Real time differs between two runs of the same session, so it is cut before lines are compared.
// The pattern is anchored at the end and takes the closing brace with it, which the replacement
// puts back: {"a":1,"wall_seconds":2.5} becomes {"a":1}. A field placed after wall_seconds would
// stop it from matching.
std::string WithoutWallTime(const std::string& line)
{
    return std::regex_replace(line, std::regex(",\"wall_seconds\":[0-9.]+\\}\\s*$"), "}");
}

// Empty lines are skipped, so a blank line at the end of the output does not hide the summary;
// output without text gives an empty string.
std::string LastLineOf(const std::string& text)
{
    std::istringstream lines(text);
    std::string line, last;
    while (std::getline(lines, line)) {
        if (!line.empty())
            last = line;
    }
    return last;
}

class WebGameTest : public testing::Test {
protected:
    WebGameTest()
        : m_Game(hooks())
    {
        GameGlobalMgr::instance()->ResetToUnloadedState();
    }
    ~WebGameTest() override
    {
        // The game stops while its host is still installed; only then are the back end and the
        // global state taken away.
        m_Game.stop();
        HostBridge::setBackend(nullptr);
        GameGlobalMgr::instance()->ResetToUnloadedState();
    }

    web::WebHooks hooks()
    {
        web::WebHooks hooks;
        hooks.afterFrame = [this] {
            // Until the host option with an empty name arrives there is no host to advance, and
            // desktopReplay clears the pointer again.
            if (m_Host)
                m_Host->update();
        };
        hooks.hostOption = [this](const std::string& name, const std::string&) {
            if (name.empty())
                installHost();
        };
        return hooks;
    }

    void installHost()
    {
        // The host reads the director's total time, not the system clock, so its timing follows
        // the frames that were run and can repeat in a replay.
        auto host = std::make_unique<DesktopHost>(DesktopHostOptions{},
                                                  [] { return zen::Director::instance().getTotalTime(); });
        m_Host = host.get();
        HostBridge::setBackend(std::move(host));
    }

    std::string start() { return m_Game.start(ZESTORA_CONTENT_DIR, m_Data.file("data"), 800, 480); }

    // The page's clock: one animation frame of 1/60 s, then its frame.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_Clock += kFrameMilliseconds;
            m_Game.frame(m_Clock);
        }
    }

    // Touch type 0 is down, 1 is up and 2 is a move. The frame between the two calls keeps press
    // and lift on different frames; the lift is left for the frames the caller runs next.
    void tap(float x, float y)
    {
        m_Game.touch(0, x, y);
        frames(1);
        m_Game.touch(1, x, y);
    }

    // Both front ends use the same director, host bridge and global state, so the page's game is
    // stopped and its state cleared before the desktop runs. The page's game is over afterwards:
    // take its summary line and write its session before calling this.
    std::string desktopReplay(const std::string& session)
    {
        desktop::Options options;
        options.headless = true;
        options.replayFile = session;
        std::ostringstream out, err;
        m_Game.stop();
        HostBridge::setBackend(nullptr);
        m_Host = nullptr;
        GameGlobalMgr::instance()->ResetToUnloadedState();
        EXPECT_EQ(desktop::RunGame(options, {}, out, err), 0) << err.str();
        GameGlobalMgr::instance()->ResetToUnloadedState();
        return LastLineOf(out.str());
    }

    // Reads the events back through the session loader, so the comparison covers what is written
    // to the file. A failed load marks the test as failed and gives an empty list.
    std::vector<shell::InputEvent> recorded()
    {
        const std::string file = m_Data.file("recorded.jsonl");
        EXPECT_TRUE(m_Game.writeSession(file));
        auto session = shell::LoadSession(file);
        EXPECT_TRUE(session) << session.failure().message;
        return session ? session->events : std::vector<shell::InputEvent>{};
    }

    // Declared before m_Game, so the folder outlives the game that keeps its data there. m_Host
    // also precedes it and is already null when hooks() runs to construct m_Game.
    zen::test::TempFolder m_Data{"zestora-web-données"};
    DesktopHost* m_Host = nullptr;
    web::WebGame m_Game;
    double m_Clock = 1000.0;
};

TEST_F(WebGameTest, WhatIsPlayedInThePageReplaysOnTheDesktopToTheSameLine)
{
    ASSERT_EQ(start(), "");
    frames(1); // the clock's first reading runs no frame
    frames(60);
    tap(400, 310); // PLAY
    frames(150);
    tap(570, 219); // the level mode
    frames(240);
    m_Game.hidden();
    frames(30);
    m_Game.shown();
    // Forty drags from the same point, with the end height stepping through seven values: i = 0
    // gives 240 + 36 = 276, i = 3 gives 240 and i = 6 gives 204, then it starts over.
    for (int i = 0; i < 40; ++i) {
        m_Game.touch(0, 100, 240);
        frames(1);
        m_Game.touch(2, 160, 240 - float(i % 7 - 3) * 12);
        frames(1);
        m_Game.touch(1, 160, 240 - float(i % 7 - 3) * 12);
        frames(20);
    }
    m_Game.backKey(true);
    m_Game.backKey(false);
    frames(60);
    const std::string line = m_Game.summaryLine();
    ASSERT_NE(line, "");
    EXPECT_NE(line.find("\"knives_thrown\":"), std::string::npos);
    const std::string file = m_Data.file("played.jsonl");
    ASSERT_TRUE(m_Game.writeSession(file));
    EXPECT_EQ(WithoutWallTime(desktopReplay(file)), WithoutWallTime(line));
}

TEST_F(WebGameTest, ADesktopSessionReplaysInThePageToTheDesktopsLine)
{
    const std::string file = m_Data.file("bot.jsonl");
    desktop::Options options;
    options.headless = true;
    options.bot = true;
    options.playMode = 2;
    options.seconds = 40.0;
    options.recordFile = file;
    options.dataDir = m_Data.file("desktop-data");
    std::filesystem::create_directories(options.dataDir);
    std::ostringstream out, err;
    ASSERT_EQ(desktop::RunGame(options, {}, out, err), 0) << err.str();
    // The desktop run leaves its state in the shared globals; the replay has to start from the
    // unloaded state, as the desktop did.
    GameGlobalMgr::instance()->ResetToUnloadedState();
    const std::string desktopLine = LastLineOf(out.str());
    ASSERT_NE(desktopLine.find("\"fruits_cut\":"), std::string::npos);

    ASSERT_EQ(m_Game.replay(file, ZESTORA_CONTENT_DIR, m_Data.file("replay"), 800, 480), "");
    EXPECT_EQ(WithoutWallTime(m_Game.summaryLine()), WithoutWallTime(desktopLine));
    // Nothing runs after a replay's last frame.
    const std::uint64_t last = zen::Director::instance().getTotalFrames();
    // A whole second passes on the clock, enough for sixty frames, so the zero below comes from
    // the replay having ended and not from too little time.
    m_Clock += 1000.0;
    EXPECT_EQ(m_Game.frame(m_Clock), 0);
    EXPECT_EQ(zen::Director::instance().getTotalFrames(), last);
}

TEST_F(WebGameTest, OneFingerAndTheHiddenPageAreRecordedAsTheDesktopRecordsThem)
{
    using shell::InputType;
    ASSERT_EQ(start(), "");
    frames(10);
    m_Game.touch(1, 5, 5); // a lift with no finger down
    m_Game.touch(2, 5, 5); // a move with none
    m_Game.touch(0, 10, 20);
    m_Game.touch(0, 30, 40); // a second finger
    frames(2);
    m_Game.touch(2, 11, 21);
    m_Game.hidden(); // the finger never lifts
    m_Game.touch(0, 50, 50); // not heard while hidden
    frames(5); // no frame runs
    m_Game.shown();
    frames(3); // the clock starts again: its first reading runs no frame
    m_Game.resize(1600, 960);
    m_Game.backKey(true);
    m_Game.backKey(false);
    // The stamps count frames run, not clock readings. Ten readings after the start run 9 frames
    // and two more make 11; the hidden page adds none, and three readings after it run 2, giving
    // 13. The stray lift and move, the second finger and the touch while hidden leave no event.
    // Hiding cancels the held finger before the Background event.
    const std::vector<shell::InputEvent> want{
        {0, InputType::View, 800, 480},
        {9, InputType::TouchDown, 10, 20},
        {11, InputType::TouchMove, 11, 21},
        {11, InputType::TouchCancel},
        {11, InputType::Background},
        {11, InputType::Foreground},
        {13, InputType::View, 1600, 960},
        {13, InputType::KeyDown, 0, 0, zen::KeyCode::Back},
        {13, InputType::KeyUp, 0, 0, zen::KeyCode::Back},
    };
    EXPECT_EQ(recorded(), want);
}

TEST_F(WebGameTest, ASessionThatCannotBeReplayedSaysWhyAndStartsNothing)
{
    struct Case {
        const char* name;
        const char* text; // nullptr: no file
        const char* reason;
    };
    const Case cases[] = {
        {"missing", nullptr, "cannot read"},
        {"not json", "not a session\n", "not JSON"},
        {"unknown option",
         "{\"options\":{\"screenshot\":\"x.png\"},\"settings_hex\":null,\"version\":\"0.1.0\",\"zestora_session\":1}\n"
         "{\"frame\":5,\"type\":\"end\"}\n",
         "screenshot"},
        {"play without a mode",
         "{\"options\":{\"play\":\"\"},\"settings_hex\":null,\"version\":\"0.1.0\",\"zestora_session\":1}\n"
         "{\"frame\":5,\"type\":\"end\"}\n",
         "mode"},
    };
    for (const Case& c : cases) {
        const std::string file = m_Data.file(std::string(c.name) + ".jsonl");
        // The stream closes at the end of this block, so the text is on disk before replay opens
        // the file.
        if (c.text) {
            std::ofstream out(file);
            out << c.text;
        }
        const std::string why = m_Game.replay(file, ZESTORA_CONTENT_DIR, m_Data.file("replay"), 800, 480);
        // Only a telling part of the message is looked for, so its wording can change around that
        // part.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_FALSE(m_Game.isRunning()) << c.name;
    }
}

} // namespace
