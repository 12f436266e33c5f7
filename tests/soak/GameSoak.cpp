// The whole game soaked: the built-in player plays one mode from the main menu for a
// number of simulated hours, with a host that answers at random (videos ready or not,
// watched, skipped or never finished, lengths from 0 to 30 s, gifts ready or not,
// callbacks delivered late from another thread, the revive flag written at random
// moments) and a player who presses pause, Back, background and foreground at random.
// Every frame it checks what must always hold, and stops at the first violation with
// the seed and the frame:
//   - lives stay within 0 to 3;
//   - records and the highest level never drop (all three going to 0 at once is the
//     account being deleted);
//   - a play layer never shows two result boards;
//   - back at the main menu or the mode choice, the nodes, actions and timers alive are
//     no more than the first time that scene was seen (nothing outlives its scene).
// Usage: zestora_soak MODE SEED HOURS. Last line:
//   soak-part: mode M seed S seconds X levels N violations V
// Built with the tests; scripts/soak.sh runs it in the sanitizer build.
#include "boards/EndLevelLayer.h"
#include "bot/BotPlayer.h"
#include "bot/PlayWatcher.h"
#include "core/GameGlobalMgr.h"
#include "core/GameRandom.h"
#include "core/host/HostBridge.h"
#include "core/host/RecordingHost.h"
#include "engine/action/Action.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "play/PlayTags.h"
#include "play/PlayingGameLayer.h"
#include "support/GameStage.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 60;
constexpr zen::Vec2 kPauseButton{35.0f, 44.0f};

struct Records {
    int mode1 = 0, mode2 = 0, top = 0;
};

class Soak {
public:
    Soak(int mode, unsigned seed)
        : m_Mode(mode)
        , m_Seed(seed)
        , m_Random(seed)
        , m_Bot(bot::BotOptions{seed, mode})
    {
    }

    ~Soak() { JoinCallbacks(); }

    void Host(RecordingHost& host)
    {
        m_Host = &host;
        host.setObserver([this](const RecordingHost::Call& call) { OnHostCall(call); });
        ShuffleAnswers();
    }

    bool Frame(zen::Stage& stage, long frame)
    {
        m_Frame = frame;
        JoinCallbacks();
        DueEvents();
        for (const bot::BotTouch& touch : m_Bot.decide())
            Touch(stage, touch);
        if (Chance(1.0 / 600))
            Disturb(stage);
        stage.stepFrames(1);
        m_Watcher.observe();
        return Check();
    }

    int Levels() const { return m_Watcher.counts().levelsPlayed; }
    int Violations() const { return m_Violations; }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_Random) < p; }
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Random); }

    static void Touch(zen::Stage& stage, const bot::BotTouch& touch)
    {
        if (touch.kind == bot::TouchKind::Down)
            stage.touchDown(touch.at.x, touch.at.y);
        else if (touch.kind == bot::TouchKind::Move)
            stage.touchMove(touch.at.x, touch.at.y);
        else
            stage.touchUp(touch.at.x, touch.at.y);
    }

    // What a restless player does between the bot's touches.
    void Disturb(zen::Stage& stage)
    {
        switch (Pick(0, 3)) {
        case 0: stage.tap(kPauseButton.x, kPauseButton.y); break;
        case 1: stage.pressBack(); break;
        case 2:
            stage.sendToBackground();
            stage.stepFrames(Pick(0, 3));
            stage.bringToForeground();
            break;
        default: ShuffleAnswers();
        }
    }

    // --- The host -----------------------------------------------------------------

    void ShuffleAnswers()
    {
        static const int kStatuses[] = {0, 1, 2, 3, -1};
        m_Host->setAnswer("GetVideoADStatus", Pick(0, 1));
        m_Host->setAnswer("GetGiftADStatus", Pick(0, 1));
        m_Host->setAnswer("GoogleHasIcon", Pick(0, 1));
        m_Host->setAnswer("GoogleHasNative", Pick(0, 1));
        m_Host->setAnswer("GetVideoADPlayStatus", kStatuses[Pick(0, 4)]);
    }

    void OnHostCall(const RecordingHost::Call& call)
    {
        if (call.method == "PlayVideoAD") {
            m_Host->setAnswer("GetVideoADPlayStatus", 0);
            m_Due.emplace(m_Frame + Pick(0, 30 * kFramesPerSecond), Pick(0, 9) < 8 ? Pick(1, 2) : 7);
        } else if (call.method == "PlayGiftAD") {
            m_DueCallbacks.emplace(m_Frame + Pick(0, 30 * kFramesPerSecond), std::pair{Pick(1, 6), Pick(0, 3)});
        }
        if (Chance(0.05))
            m_DueCallbacks.emplace(m_Frame + Pick(0, 600), std::pair{-1, Pick(0, 1)}); // the revive flag
    }

    void DueEvents()
    {
        for (auto it = m_Due.begin(); it != m_Due.end() && it->first <= m_Frame; it = m_Due.erase(it))
            m_Host->setAnswer("GetVideoADPlayStatus", it->second);
        for (auto it = m_DueCallbacks.begin(); it != m_DueCallbacks.end() && it->first <= m_Frame;
             it = m_DueCallbacks.erase(it)) {
            const auto [type, value] = it->second;
            m_Threads.emplace_back([type, value] { HostBridge::onGameCall(type, value); });
        }
    }

    void JoinCallbacks()
    {
        for (std::thread& thread : m_Threads)
            thread.join();
        m_Threads.clear();
    }

    // --- What must hold -----------------------------------------------------------

    bool Fail(const std::string& what)
    {
        ++m_Violations;
        std::printf("violation: mode %d seed %u frame %ld: %s\n", m_Mode, m_Seed, m_Frame, what.c_str());
        return false;
    }

    bool Check()
    {
        GameGlobalMgr* global = GameGlobalMgr::instance();
        const int lives = global->GetModeLife();
        if (lives < 0 || lives > 3)
            return Fail("lives " + std::to_string(lives));
        if (!CheckRecords({global->GetModeRecordScore(GameMode::ScoreGame), global->GetModeRecordScore(GameMode::Levels), global->GetTopLevel()}))
            return false;
        zen::Scene* scene = zen::Director::instance().getRunningScene();
        if (!scene)
            return true;
        if (auto* play = dynamic_cast<PlayingGameLayer*>(scene->getChildByTag(kTagPlayLayer)))
            return CheckBoards(*play);
        return CheckLeftovers(*scene);
    }

    bool CheckRecords(const Records& now)
    {
        const bool deleted = now.mode1 == 0 && now.mode2 == 0 && now.top == 0;
        if (!deleted && (now.mode1 < m_Records.mode1 || now.mode2 < m_Records.mode2 || now.top < m_Records.top))
            return Fail("a record dropped: " + std::to_string(now.mode1) + " " + std::to_string(now.mode2) + " " +
                        std::to_string(now.top));
        m_Records = now;
        return true;
    }

    bool CheckBoards(const PlayingGameLayer& play)
    {
        int boards = 0;
        for (const zen::Node* child : play.getChildren())
            boards += dynamic_cast<const EndLevelLayer*>(child) != nullptr;
        return boards <= 1 || Fail(std::to_string(boards) + " result boards at once");
    }

    // A menu scene, once its entry is over, holds no more than it did the first time.
    bool CheckLeftovers(const zen::Scene& scene)
    {
        if (zen::Director::instance().isInTransition())
            return true;
        std::string name;
        for (const zen::Node* child : scene.getChildren())
            name += typeid(*child).name();
        const std::size_t counts[3] = {zen::Node::liveCount(), zen::Action::liveCount(),
                                       zen::Director::instance().getScheduler().timerCount()};
        auto [seen, first] = m_MenuCounts.try_emplace(name, std::vector<std::size_t>(counts, counts + 3));
        if (first)
            return true;
        // A menu's own animations come and go; a leak grows past any slack.
        constexpr std::size_t kSlack = 64;
        for (int i = 0; i < 3; ++i) {
            if (counts[i] > seen->second[i] + kSlack)
                return Fail("leftovers on " + name + ": " + std::to_string(counts[i]) + " against " +
                            std::to_string(seen->second[i]));
        }
        return true;
    }

    int m_Mode;
    unsigned m_Seed;
    std::mt19937 m_Random;
    bot::BotPlayer m_Bot;
    bot::PlayWatcher m_Watcher;
    RecordingHost* m_Host = nullptr;
    long m_Frame = 0;
    std::multimap<long, int> m_Due;
    std::multimap<long, std::pair<int, int>> m_DueCallbacks;
    std::vector<std::thread> m_Threads;
    Records m_Records;
    std::map<std::string, std::vector<std::size_t>> m_MenuCounts;
    int m_Violations = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: zestora_soak MODE SEED HOURS\n");
        return 2;
    }
    const int mode = std::atoi(argv[1]);
    const unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const double hours = std::atof(argv[3]);
    if ((mode != 1 && mode != 2) || hours <= 0) {
        std::fprintf(stderr, "zestora_soak: MODE is 1 or 2 and HOURS above 0\n");
        return 2;
    }
    SeedGameRand(seed);
    auto soak = std::make_unique<Soak>(mode, seed);
    GameStage::Options options;
    options.launchApp = true;
    options.scriptHost = [&soak](RecordingHost& host) { soak->Host(host); };
    GameStage game(options);
    const long frames = static_cast<long>(hours * 3600 * kFramesPerSecond);
    long frame = 0;
    while (frame < frames && soak->Frame(game.stage(), frame))
        ++frame;
    std::printf("soak-part: mode %d seed %u seconds %ld levels %d violations %d\n", mode, seed,
                frame / kFramesPerSecond, soak->Levels(), soak->Violations());
    return soak->Violations() == 0 ? 0 : 1;
}
