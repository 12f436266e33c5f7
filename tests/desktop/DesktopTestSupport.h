// Shared by the desktop tests: a scene of the tests' own that reacts to input, time and
// GameRand() (so that a replay that went wrong shows in the summary line), generated
// textures, a temporary folder, and helpers for the summary line.
#pragma once

#include "core/GameGlobalMgr.h"
#include "core/GameRandom.h"
#include "desktop/GameRun.h"
#include "desktop/Session.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/node/Menu.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/TempFolder.h"

#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace desktop {

// Readable failures for events compared in tests.
inline void PrintTo(const InputEvent& event, std::ostream* out)
{
    *out << "{frame " << event.frame << ", type " << int(event.type) << ", " << event.x << ", " << event.y << ", key "
         << int(event.key) << "}";
}

} // namespace desktop

namespace desktop::test {

// Where the test scene's button sits, in design points, and its size.
constexpr float kButtonX = 600.0f;
constexpr float kButtonY = 240.0f;
constexpr float kButtonWidth = 160.0f;
constexpr float kButtonHeight = 80.0f;
constexpr std::uint32_t kButtonColour = 0xff8000ff; // RGBA
constexpr std::uint32_t kBackgroundColour = 0x204060ff; // RGBA

inline int g_ButtonFires = 0;

// Players' folders have names in every script.
struct TempFolder : zen::test::TempFolder {
    TempFolder()
        : zen::test::TempFolder("zestora-desktop-données")
    {
    }
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A texture whose pixel (x, y from the top) is colour(x, y), RGBA packed as 0xRRGGBBAA.
template <class Colour>
zen::Texture2D* MakeTexture(const std::string& name, int width, int height, Colour colour)
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            rgba.insert(rgba.end(),
                        {std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
        }
    }
    return zen::Texture2D::create(name, width, height, std::move(rgba));
}

inline zen::Texture2D* MakeSolidTexture(const std::string& name, int width, int height, std::uint32_t colour)
{
    return MakeTexture(name, width, height, [colour](int, int) { return colour; });
}

inline zen::Sprite* MakeSprite(zen::Texture2D* texture)
{
    zen::Sprite* sprite = zen::Sprite::create();
    sprite->setTexture(texture);
    return sprite;
}

// Two sprites whose textures carry only sizes, as a headless loader leaves them: a red
// 16 x 16 one at (100, 100) whose image is a file in a folder of its own, and one at
// (200, 100) whose file is not there. The content search paths are the folder's while
// it lives (a renderer reads the files then) and come back afterwards.
class TexturesFromFiles {
public:
    explicit TexturesFromFiles(zen::Node& scene)
        : m_OldPaths(zen::FileUtils::instance().getSearchPaths())
    {
        std::vector<std::uint8_t> red(16 * 16 * 4, 0);
        for (std::size_t i = 0; i < red.size(); i += 4)
            red[i] = red[i + 3] = 255;
        m_Written = stbi_write_png(m_Folder.file("red.png").c_str(), 16, 16, 4, red.data(), 16 * 4) != 0;
        zen::FileUtils::instance().setSearchPaths({m_Folder.path().string()});
        zen::Sprite* fromFile = MakeSprite(zen::Texture2D::create("red.png", 16, 16));
        fromFile->setPosition(100, 100);
        scene.addChild(fromFile);
        zen::Sprite* missing = MakeSprite(zen::Texture2D::create("gone.png", 16, 16));
        missing->setPosition(200, 100);
        scene.addChild(missing);
    }
    ~TexturesFromFiles() { restorePaths(); }
    TexturesFromFiles(const TexturesFromFiles&) = delete;
    TexturesFromFiles& operator=(const TexturesFromFiles&) = delete;

    bool written() const { return m_Written; }
    void restorePaths() const { zen::FileUtils::instance().setSearchPaths(m_OldPaths); }

private:
    TempFolder m_Folder;
    std::vector<std::string> m_OldPaths;
    bool m_Written = false;
};

// The test scene: the button adds 100 + GameRand() % 10 to the score and one level; Back
// takes a life and stores the level reached as the top level (a settings write);
// every second adds GameRand() % 7 to the score.
class TestLayer : public zen::Layer {
public:
    static TestLayer* create() { return zen::create<TestLayer>(); }
    bool init()
    {
        zen::Layer::init();
        setKeyboardEnabled(true);
        schedule(
            [](float) {
                GameGlobalMgr* global = GameGlobalMgr::instance();
                global->SetTotalScore(global->GetTotalScore() + GameRand() % 7);
            },
            1.0f, "tick");
        return true;
    }
    void onKeyReleased(zen::KeyCode key) override
    {
        if (key != zen::KeyCode::Back)
            return;
        GameGlobalMgr* global = GameGlobalMgr::instance();
        global->SetModeLife(global->GetModeLife() - 1);
        global->SetTopLevel(global->GetCurrentLevel());
    }
};

inline zen::Scene* MakeTestScene()
{
    zen::Scene* scene = zen::Scene::create();
    const std::uint32_t bg = kBackgroundColour;
    scene->addChild(
        zen::LayerColor::create({std::uint8_t(bg >> 24), std::uint8_t(bg >> 16), std::uint8_t(bg >> 8), 255}));
    scene->addChild(TestLayer::create());
    zen::Sprite* look = MakeSprite(MakeSolidTexture("button", int(kButtonWidth), int(kButtonHeight), kButtonColour));
    zen::MenuItemSprite* button = zen::MenuItemSprite::create(look, nullptr, nullptr, [](zen::Ref*) {
        ++g_ButtonFires;
        GameGlobalMgr* global = GameGlobalMgr::instance();
        global->SetTotalScore(global->GetTotalScore() + 100 + GameRand() % 10);
        global->SetCurrentLevel(global->GetCurrentLevel() + 1);
    });
    button->setPosition(kButtonX, kButtonY);
    zen::Menu* menu = zen::Menu::create({button});
    menu->setPosition(0, 0);
    scene->addChild(menu, 1);
    return scene;
}

// The launch hook that puts the test scene up in place of the game's first scene.
inline void RunTestScene()
{
    g_ButtonFires = 0;
    zen::Director::instance().replaceScene(MakeTestScene());
    zen::Director::instance().applyPendingScene();
}

// The summary line without its wall-clock time, which no two runs share.
inline std::string WithoutWallTime(const std::string& line)
{
    const auto at = line.find(",\"wall_seconds\":");
    return at == std::string::npos ? line : line.substr(0, at) + "}";
}

// The last line of a text (a run's output ends with its summary).
inline std::string LastLine(const std::string& text)
{
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n')
        trimmed.pop_back();
    const auto newline = trimmed.rfind('\n');
    return newline == std::string::npos ? trimmed : trimmed.substr(newline + 1);
}

} // namespace desktop::test
