// The front end as a player meets it: the whole app launched on the game stage (its
// first scene is the main menu), over a data folder that outlives one launch, so that
// a second launch reads what the first one stored. Settings can be written into the
// folder before a launch. Helpers find the menus' nodes by the picture they show and
// count what is alive outside the running scene.
#pragma once

#include "core/GameGlobalMgr.h"
#include "engine/action/ActionManager.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "menus/GameBeginLayer.h"
#include "menus/MenuTags.h"
#include "menus/ModeChooseLayer.h"
#include "support/GameStage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace menus::test {

// Design points of the menus' buttons (their centres at rest).
inline constexpr zen::Vec2 kStartButton{400.0f, 170.0f};
inline constexpr zen::Vec2 kMusicSwitch{340.0f, 40.0f};
inline constexpr zen::Vec2 kSoundSwitch{450.0f, 50.0f};
inline constexpr zen::Vec2 kLikeButton{40.0f, 450.0f};
inline constexpr zen::Vec2 kShareButton{100.0f, 450.0f};
inline constexpr zen::Vec2 kDeleteAccountButton{760.0f, 450.0f};
inline constexpr zen::Vec2 kModeOneSignAtRest{246.0f, 320.0f};
inline constexpr zen::Vec2 kModeTwoSignAtRest{570.0f, 260.0f};
inline constexpr zen::Vec2 kModeBackButton{100.0f, 36.0f};

// The settings file as the store writes it, holding the given integers.
inline std::string SettingsText(std::initializer_list<std::pair<const char*, int>> values)
{
    std::string text = "zestora-settings 1\n";
    for (const auto& [key, value] : values)
        text += std::string("int\t") + key + "\t" + std::to_string(value) + "\n";
    return text + "end\n";
}

class MenuTest : public ::testing::Test {
protected:
    // A launch of the app over the test's data folder; the one before ends first.
    GameStage& launch(std::function<void(RecordingHost&)> scriptHost = {})
    {
        m_Game.reset();
        GameStage::Options options;
        options.launchApp = true;
        options.scriptHost = std::move(scriptHost);
        options.dataFolder = m_Data.path().string() + "/";
        m_Game = std::make_unique<GameStage>(options);
        return *m_Game;
    }
    GameStage& launchWith(const std::string& settings)
    {
        m_Data.write("settings.txt", settings);
        return launch();
    }
    void TearDown() override { m_Game.reset(); }

    GameStage& game() { return *m_Game; }
    std::string settingsFile() const { return m_Data.file("settings.txt"); }
    std::string settingsOnDisk() const { return zen::test::TempFolder::read(settingsFile()); }

    void step(double seconds) { m_Game->stepSeconds(seconds); }
    void tap(zen::Vec2 at) { m_Game->stage().tap(at.x, at.y); }

    // Steps until no transition runs and the pending change is applied.
    void stepThroughFade()
    {
        for (int frames = 0; frames < 600 && zen::Director::instance().isInTransition(); ++frames)
            m_Game->stepFrames(1);
    }

    GameBeginLayer* mainMenu() const
    {
        return dynamic_cast<GameBeginLayer*>(m_Game->stage().findByTagPath({kTagMainMenuLayer}));
    }
    ModeChooseLayer* modeChoice() const
    {
        zen::Scene* scene = m_Game->stage().scene();
        if (!scene || scene->getChildrenCount() != 1)
            return nullptr;
        return dynamic_cast<ModeChooseLayer*>(scene->getChildren().front());
    }

    // Takes the app from the main menu at rest to the mode choice at rest.
    void goToModeChoice()
    {
        tap(kStartButton);
        step(0.5);
        stepThroughFade();
        step(1.0);
    }

    // Every effect and music request since the launch, as short text.
    std::vector<std::string> musicRequests() const
    {
        std::vector<std::string> out;
        for (const auto& request : m_Game->stage().audio().requests()) {
            if (request.op == zen::RecordingAudio::Op::PlayMusic)
                out.push_back("play " + request.file + (request.flag ? " looping" : ""));
            else if (request.op == zen::RecordingAudio::Op::StopMusic)
                out.push_back(request.flag ? "stop and release" : "stop");
        }
        return out;
    }

    zen::test::TempFolder m_Data{"zestora-menus"};
    std::unique_ptr<GameStage> m_Game;
};

// Whether a sprite shows the picture: a frame of a loaded atlas or an image file.
inline bool ShowsImage(const zen::Node* node, const std::string& image)
{
    auto* sprite = dynamic_cast<const zen::Sprite*>(node);
    if (!sprite)
        return false;
    if (sprite->getSpriteFrame())
        return sprite->getSpriteFrame() == zen::SpriteFrameCache::instance().getSpriteFrameByName(image);
    return sprite->getTexture() && sprite->getTexture() == zen::TextureCache::instance().getTextureForKey(image);
}

// The first node below root, in drawing order, showing the picture; a button counts
// when its normal look shows it (the button is found, not its look).
inline zen::Node* FindShowing(zen::Node* root, const std::string& image)
{
    if (!root)
        return nullptr;
    if (auto* item = dynamic_cast<zen::MenuItemSprite*>(root)) {
        if (ShowsImage(item->getNormalImage(), image))
            return item;
    } else if (ShowsImage(root, image)) {
        return root;
    }
    for (zen::Node* child : root->getChildren()) {
        if (zen::Node* found = FindShowing(child, image))
            return found;
    }
    return nullptr;
}

// What is alive in the whole engine next to what the running scene holds: once a
// scene has replaced another, the two must agree.
struct WorldCount {
    std::size_t nodes = 0;
    std::size_t actions = 0;
    std::size_t timers = 0;
    bool operator==(const WorldCount&) const = default;
};

inline void CountTree(zen::Node* node, WorldCount& count)
{
    ++count.nodes;
    count.actions += node->getNumberOfRunningActions();
    count.timers += node->timerCount();
    for (zen::Node* child : node->getChildren())
        CountTree(child, count);
}

inline WorldCount InRunningScene()
{
    WorldCount count;
    if (zen::Scene* scene = zen::Director::instance().getRunningScene())
        CountTree(scene, count);
    return count;
}

inline WorldCount InEngine()
{
    zen::Director& director = zen::Director::instance();
    return {zen::Node::liveCount(), director.getActionManager().actionCount(), director.getScheduler().timerCount()};
}

inline std::ostream& operator<<(std::ostream& out, const WorldCount& c)
{
    return out << c.nodes << " nodes, " << c.actions << " actions, " << c.timers << " timers";
}

} // namespace menus::test
