// A stage for the result board: a play scene whose level is made to end with a given
// outcome through the HUD's play-over, as every ending path of the play layer does,
// and a plain view of what the board shows (pictures by file name, labels by text,
// with their places and scales) so that a test reads like the screen.
#pragma once

#include "boards/EndLevelLayer.h"
#include "core/GameGlobalMgr.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/render/Texture2D.h"
#include "hud/PlayNumLayer.h"
#include "play/PlayTestLayer.h"
#include "support/GameStage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace boards::test {

// How the level ended, as the play layer leaves it in GameGlobalMgr.
struct Ending {
    int mode = 2;
    int level = 1;
    bool success = true;
    int complete = 100;
    int combo = 0;
    int lives = 3;
    int total = 0;
    std::optional<bool> relife = true; // nullopt: the flag as the run left it
};

// The file name a sprite shows ("" for a frame of an atlas or an empty sprite).
inline std::string ImageOf(const zen::Node* node)
{
    auto* sprite = dynamic_cast<const zen::Sprite*>(node);
    if (!sprite || !sprite->getTexture() || sprite->getSpriteFrame())
        return "";
    return std::filesystem::path(sprite->getTexture()->getName()).filename().string();
}

// One element of the board as the player sees it.
struct Shown {
    std::string what; // picture file name, or "text:" and the label's text
    zen::Vec2 at;
    float scale = 1.0f;
    const zen::Node* node = nullptr;
};

// Checks that the element is shown, at (x, y).
inline void ExpectAt(const std::optional<Shown>& s, float x, float y, const char* what)
{
    ASSERT_TRUE(s.has_value()) << what;
    EXPECT_FLOAT_EQ(s->at.x, x) << what;
    EXPECT_FLOAT_EQ(s->at.y, y) << what;
}

// The records a launch reads from the settings file.
struct Saved {
    int mode1Record;
    int mode2Record;
    int topLevel;
};

class BoardStage : public ::testing::Test {
protected:
    BoardStage()
        : m_Stage(std::make_unique<GameStage>(Options()))
    {
    }

    // Every stage of a test runs over the same data folder.
    GameStage::Options Options() const
    {
        GameStage::Options options;
        options.dataFolder = m_Folder.path().string();
        return options;
    }
    // What a new launch over the same settings file finds; ends this stage.
    Saved readBack()
    {
        m_Stage.reset();
        m_Play = nullptr;
        GameStage fresh(Options());
        GameGlobalMgr* g = GameGlobalMgr::instance();
        return {g->GetModeRecordScore(GameMode::ScoreGame), g->GetModeRecordScore(GameMode::Levels), g->GetTopLevel()};
    }

    GameStage& game() { return *m_Stage; }
    GameGlobalMgr* global() { return GameGlobalMgr::instance(); }
    RecordingHost& host() { return m_Stage->host(); }

    // Starts the level, stops its play as an ending does, writes the outcome and
    // brings in the board. The host's and the sound's records start empty here.
    EndLevelLayer* endLevel(const Ending& e)
    {
        m_Play = m_Stage->startPlayAs<PlayTestLayer>(e.mode, e.level);
        EXPECT_NE(m_Play, nullptr);
        m_Play->unscheduleAllCallbacks();
        m_Play->SetTouchEnabled(false);
        m_Play->stateForTests().m_LevelEnd = PlayState::LevelEnd::Over;
        global()->SetModeLife(e.lives);
        global()->SetTotalScore(e.total);
        global()->SetLevelSuccess(e.success);
        global()->SetLevelComplete(e.complete);
        global()->SetLevelCombo(e.combo);
        if (e.relife)
            global()->SetRelifeFlag(*e.relife);
        host().clearCalls();
        m_Stage->stage().audio().clear();
        m_Stage->hud()->PlayOverShow();
        return board();
    }

    PlayTestLayer* play() { return m_Play; }
    EndLevelLayer* board() const
    {
        return dynamic_cast<EndLevelLayer*>(m_Stage->stage().findByTagPath({kTagPlayLayer, kTagBoard}));
    }
    void step(double seconds) { m_Stage->stepSeconds(seconds); }
    std::vector<std::string> sounds() const { return m_Stage->sounds(); }
    void clearSounds() { m_Stage->stage().audio().clear(); }

    // Everything on the board outside its menus: content layer, hearts, fireworks.
    std::vector<Shown> shown() const
    {
        std::vector<Shown> out;
        if (EndLevelLayer* b = board())
            collect(b, out);
        return out;
    }
    std::optional<Shown> find(const std::string& what) const
    {
        for (const Shown& s : shown())
            if (s.what == what)
                return s;
        return std::nullopt;
    }
    bool has(const std::string& what) const { return find(what).has_value(); }
    int countOf(const std::string& what) const
    {
        int n = 0;
        for (const Shown& s : shown())
            n += s.what == what ? 1 : 0;
        return n;
    }

    // The board's button showing `normalImage`, or null.
    zen::MenuItemSprite* item(const std::string& normalImage) const
    {
        EndLevelLayer* b = board();
        if (!b)
            return nullptr;
        for (zen::Node* child : b->getChildren())
            if (dynamic_cast<zen::Menu*>(child))
                for (zen::Node* node : child->getChildren())
                    if (auto* it = dynamic_cast<zen::MenuItemSprite*>(node))
                        if (ImageOf(it->getNormalImage()) == normalImage)
                            return it;
        return nullptr;
    }
    // Taps the button where the player sees it.
    void press(const std::string& normalImage)
    {
        zen::MenuItemSprite* it = item(normalImage);
        ASSERT_NE(it, nullptr) << normalImage;
        const zen::Vec2 at = it->convertToWorldSpaceAR({0.0f, 0.0f});
        m_Stage->stage().tap(at.x, at.y);
    }
    float scaleOf(const std::string& normalImage) const
    {
        zen::MenuItemSprite* it = item(normalImage);
        return it ? it->getScale() : -1.0f;
    }

    zen::test::TempFolder m_Folder{"board"}; // made before the stage, removed after it
    std::unique_ptr<GameStage> m_Stage;
    PlayTestLayer* m_Play = nullptr;

private:
    static void collect(const zen::Node* node, std::vector<Shown>& out)
    {
        for (const zen::Node* child : node->getChildren()) {
            if (dynamic_cast<const zen::Menu*>(child))
                continue;
            if (auto* label = dynamic_cast<const zen::Label*>(child))
                out.push_back({"text:" + label->getString(), child->getPosition(), child->getScale(), child});
            else if (std::string image = ImageOf(child); !image.empty())
                out.push_back({image, child->getPosition(), child->getScale(), child});
            else if (child->typeName() != std::string("Layer"))
                out.push_back({child->typeName(), child->getPosition(), child->getScale(), child});
            collect(child, out);
        }
    }
};

} // namespace boards::test
