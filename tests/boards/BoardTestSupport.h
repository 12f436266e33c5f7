// Helpers for the board tests: a level-mode play scene started with chosen lives (as
// the result board starts the next level), pictures found by their file, and taps on
// a node where it is on screen now.
#pragma once

#include "support/GameStage.h"

#include "core/GameGlobalMgr.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "play/PlayingGameLayer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace board_test {

// One frame of the stage, in seconds.
inline constexpr double kFrame = 1.0 / 60.0;

inline int Count(const std::vector<std::string>& sounds, const std::string& name)
{
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

// A new play scene of level `level` in mode 2 with `lives` lives, run at once. The
// host's answers must be set before: the layer asks for the gift video as it is made.
template <class L = PlayingGameLayer>
L* StartLevel(int level, int lives, int totalScore = 0)
{
    GameGlobalMgr* global = GameGlobalMgr::instance();
    global->SetGameMode(GameMode::Levels);
    global->SetCurrentLevel(level);
    global->SetModeLife(lives);
    global->SetTotalScore(totalScore);
    zen::Scene* scene = zen::Scene::create();
    L* layer = L::create();
    if (layer)
        scene->addChild(layer, 2, kTagPlayLayer);
    zen::Director::instance().replaceScene(scene);
    zen::Director::instance().applyPendingScene();
    return layer;
}

// The image file a sprite shows ("" for a frame of an atlas or an empty sprite).
inline std::string ImageOf(const zen::Node& node)
{
    auto* sprite = dynamic_cast<const zen::Sprite*>(&node);
    if (!sprite || !sprite->getTexture() || sprite->getSpriteFrame())
        return {};
    const std::string& path = sprite->getTexture()->getName();
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

inline void CollectImages(const zen::Node& node, const std::string& file, std::vector<const zen::Node*>& found)
{
    if (ImageOf(node) == file)
        found.push_back(&node);
    for (const zen::Node* child : node.getChildren())
        CollectImages(*child, file, found);
}

// Every sprite of the image file under `root` (the root included).
inline std::vector<const zen::Node*> ImagesNamed(const zen::Node& root, const std::string& file)
{
    std::vector<const zen::Node*> found;
    CollectImages(root, file, found);
    return found;
}

// Every image file shown under `root`, in draw order.
inline void CollectImageFiles(const zen::Node& node, std::vector<std::string>& files)
{
    if (std::string file = ImageOf(node); !file.empty())
        files.push_back(file);
    for (const zen::Node* child : node.getChildren())
        CollectImageFiles(*child, files);
}

// Where the node's centre is on the screen now.
inline zen::Vec2 ScreenCentre(const zen::Node& node)
{
    const zen::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

inline void Tap(GameStage& stage, const zen::Node& node)
{
    const zen::Vec2 at = ScreenCentre(node);
    stage.stage().tap(at.x, at.y);
}

} // namespace board_test
