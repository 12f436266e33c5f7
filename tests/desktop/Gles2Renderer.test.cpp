// The OpenGL ES 2 renderer on Mesa through EGL, against the SDL renderer's off-screen
// pictures of the same moments of the game: the main menu, each board, and the
// busiest play frame (particles, fire and net effects, knives, thirty fruits). Both
// renderers draw the same tree; they differ only in how each rasterizer samples,
// filters and rounds (SDL's software renderer samples the nearest texel of a scaled
// or turned sprite, GL filters linearly), so the pictures are compared within a
// tolerance:
//
// - the mean difference over every channel of every pixel, in 0..255;
// - the share of pixels where some channel is off by more than kFarDifference (the
//   edges and fine detail of scaled, turned sprites, never whole sprites).
//
// The still boards and menus: mean at most 1.5, at most 1% of pixels far off (seen:
// 0.2 to 0.8 and 0.1% to 0.6%). The busiest frame, two thousand small scaled and
// turned quads over each other: mean at most 8, at most 7% far off (seen: 6.1 and 5%).
// A sprite missing, misplaced, turned the wrong way, tinted wrongly or blended with the
// wrong mode breaks the bound of a board. On failure both pictures are written for a
// look.
#ifdef ZESTORA_HAVE_GLES2

#include "desktop/Screenshot.h"
#include "desktop/egl/EglContext.h"
#include "engine/render/gles2/Gles2Renderer.h"

#include "desktop/DesktopTestSupport.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/stage/SceneDump.h"
#include "support/BusiestPlay.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using namespace desktop;
using namespace desktop::test;

constexpr int kFarDifference = 64;

struct Tolerance {
    double mean; // per channel, 0..255
    double farFraction; // of pixels
};
constexpr Tolerance kStillPicture{1.5, 0.01};
constexpr Tolerance kBusiestFrame{8.0, 0.07};

struct Difference {
    double mean = 0.0; // per channel
    double farFraction = 0.0; // of pixels
    int largest = 0;
};

Difference Compare(const Picture& a, const Picture& b)
{
    Difference difference;
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.rgba.empty()) {
        difference.mean = difference.farFraction = 1e9;
        return difference;
    }
    std::uint64_t sum = 0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int pixelLargest = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            const int d = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            sum += std::uint64_t(d);
            pixelLargest = std::max(pixelLargest, d);
        }
        far += pixelLargest > kFarDifference ? 1 : 0;
        difference.largest = std::max(difference.largest, pixelLargest);
    }
    difference.mean = double(sum) / double(a.rgba.size());
    difference.farFraction = double(far) / double(a.rgba.size() / 4);
    return difference;
}

std::unique_ptr<EglContext> ContextOrSkip(std::string& error)
{
    return EglContext::create(800, 480, error);
}

#define MAKE_CONTEXT_OR_SKIP(name)                                                                                     \
    std::string name##Error;                                                                                           \
    auto name = ContextOrSkip(name##Error);                                                                            \
    if (!name)                                                                                                         \
    GTEST_SKIP() << "no EGL display to draw on (" << name##Error << "); the OpenGL ES 2 pictures are not checked"

// Draws the running scene on both renderers and checks they agree.
void ExpectSamePictures(const std::string& name, Tolerance tolerance)
{
    const Result<Picture> sdl = RenderScenePicture("sdl", 800, 480);
    ASSERT_TRUE(sdl) << MessageOf(sdl);
    const Result<Picture> gles2 = RenderScenePicture("gles2", 800, 480);
    if (!gles2 && MessageOf(gles2).find("EGL") != std::string::npos)
        GTEST_SKIP() << "no EGL display to draw on (" << MessageOf(gles2) << ")";
    ASSERT_TRUE(gles2) << MessageOf(gles2);
    const Difference difference = Compare(*sdl, *gles2);
    testing::Test::RecordProperty("mean_difference", std::to_string(difference.mean));
    testing::Test::RecordProperty("far_fraction", std::to_string(difference.farFraction));
    std::printf("[ picture  ] %s: mean difference %.3f, %.4f%% of pixels off by more than %d (largest %d)\n",
                name.c_str(), difference.mean, difference.farFraction * 100.0, kFarDifference, difference.largest);
    EXPECT_LE(difference.mean, tolerance.mean) << name;
    EXPECT_LE(difference.farFraction, tolerance.farFraction) << name;
    if (testing::Test::HasFailure()) {
        const auto folder = std::filesystem::temp_directory_path();
        (void)WritePng((folder / (name + "-sdl.png")).string(), *sdl);
        (void)WritePng((folder / (name + "-gles2.png")).string(), *gles2);
        ADD_FAILURE() << "pictures written to " << (folder / (name + "-{sdl,gles2}.png")).string();
    }
}

// A moment of a desktop run: the options, the input, the frame, and the board the
// scene must show then (so that a change in the game's timing cannot make the test
// compare the wrong moment).
struct Moment {
    const char* name;
    std::function<void(Options&)> setUp;
    std::vector<InputEvent> script;
    std::uint64_t frame;
    const char* shows; // a class name in the scene dump
};

class Gles2Pictures : public testing::TestWithParam<Moment> {
protected:
    TempFolder m_Data;
};

TEST_P(Gles2Pictures, MatchTheSdlRenderer)
{
    const Moment& moment = GetParam();
    Options options;
    options.headless = true;
    options.dataDir = m_Data.path().string();
    moment.setUp(options);
    std::ostringstream out, err;
    GameRun run(options, RunHooks{}, out, err);
    ASSERT_TRUE(run.prepare(false)) << err.str();
    run.deliverLive({0, InputType::View, 800, 480});
    for (std::uint64_t frame = 0; frame < moment.frame; ++frame) {
        for (const InputEvent& event : moment.script) {
            if (event.frame == frame)
                run.deliverLive(event);
        }
        run.step();
    }
    ASSERT_NE(zen::dumpSceneJson().find(std::string("\"type\":\"") + moment.shows + "\""), std::string::npos)
        << moment.name << " shows no " << moment.shows;
    ExpectSamePictures(moment.name, kStillPicture);
    run.finish();
}

void PlayLevel(Options& o, int mode, int level, int lives)
{
    o.play = true;
    o.playMode = mode;
    o.playLevel = level;
    o.playLives = lives;
}

InputEvent Touch(std::uint64_t frame, InputType type, float x, float y)
{
    return {frame, type, x, y, zen::KeyCode::Unknown};
}

// Level 1 of a fresh process runs out at about 31 s and, with two lives, offers the
// video; the bonus stage is over and shows its result before 20 s.
const Moment kMoments[] = {
    {"main_menu", [](Options&) {}, {}, 90, "GameBeginLayer"},
    {"begin_level_board", [](Options& o) { PlayLevel(o, 2, 9, 3); }, {}, 60, "BeginLevelLayer"},
    {"target_board", [](Options& o) { PlayLevel(o, 2, 2, 3); }, {}, 90, "TargetShowLayer"},
    {"pause_board",
     [](Options& o) { PlayLevel(o, 1, 1, 3); },
     {Touch(300, InputType::TouchDown, 35, 435), Touch(301, InputType::TouchUp, 35, 435)},
     330,
     "PlaySuspendLayer"},
    {"watch_ad_board", [](Options& o) { PlayLevel(o, 2, 1, 2); }, {}, 1960, "WatchAdLayer"},
    {"result_board_of_a_bonus_stage", [](Options& o) { PlayLevel(o, 2, 1000, 3); }, {}, 1200, "EndLevelLayer"},
};

INSTANTIATE_TEST_SUITE_P(Game, Gles2Pictures, testing::ValuesIn(kMoments),
                         [](const testing::TestParamInfo<Moment>& row) { return std::string(row.param.name); });

// The busiest frame of play, stepped a while so that every effect is on screen.
class Gles2BusiestFrame : public testing::Test {
protected:
    void SetUp() override { m_Play.stepFrames(90); }
    void TearDown() override { GameGlobalMgr::instance()->ResetToUnloadedState(); }

    zen::test::BusiestPlay m_Play;
};

TEST_F(Gles2BusiestFrame, MatchesTheSdlRenderer)
{
    ExpectSamePictures("busiest_play_frame", kBusiestFrame);
}

TEST_F(Gles2BusiestFrame, DrawsInAtMostTwelveDrawCalls)
{
    MAKE_CONTEXT_OR_SKIP(context);
    zen::Gles2Renderer renderer;
    renderer.setViewport(800, 480);
    zen::Director::instance().drawScene(renderer);
    ASSERT_TRUE(renderer.error().empty()) << renderer.error();
    std::printf("[ draws    ] busiest play frame: %zu quads in %zu draw calls\n", renderer.frameQuadCount(),
                renderer.frameDrawCalls());
    EXPECT_GT(renderer.frameQuadCount(), 100u);
    EXPECT_LE(renderer.frameDrawCalls(), 12u);
    EXPECT_EQ(renderer.missingTextureCount(), 0u);
}

TEST_F(Gles2BusiestFrame, ContextLostAndMadeAgainDrawsTheSamePicture)
{
    MAKE_CONTEXT_OR_SKIP(first);
    zen::Gles2Renderer renderer;
    renderer.setViewport(800, 480);
    zen::Director::instance().drawScene(renderer);
    const std::vector<std::uint8_t> before = first->readPixels();
    const std::size_t uploads = renderer.textureUploadCount();
    zen::Director::instance().drawScene(renderer);
    EXPECT_EQ(renderer.textureUploadCount(), uploads) << "textures are uploaded once per context";

    // The context dies under the renderer (a phone's app went to the background); its
    // names must not be deleted on the new one, which may have reused them.
    renderer.contextLost();
    first.reset();
    MAKE_CONTEXT_OR_SKIP(second);
    zen::Director::instance().drawScene(renderer);
    ASSERT_TRUE(renderer.error().empty()) << renderer.error();
    EXPECT_EQ(renderer.textureUploadCount(), 2 * uploads) << "every texture drawn is uploaded again";
    EXPECT_TRUE(second->readPixels() == before) << "the picture after the context came back differs";
}

// Textures share pages of the runtime atlas until one is full, and one too large for
// a page gets a texture of its own: each must still show its own pixels. Five
// 1000-pixel squares fill a page (four) and start the next; a 2100-pixel strip fits no
// page.
class Gles2Textures : public zen::test::EngineTest { };

TEST_F(Gles2Textures, EveryTextureShowsItsOwnPixelsWhereverItIsPacked)
{
    MAKE_CONTEXT_OR_SKIP(context);
    const std::uint32_t colours[] = {0xff0000ff, 0x00ff00ff, 0x0000ffff, 0xffff00ff, 0x00ffffff};
    for (int i = 0; i < 5; ++i) {
        zen::Sprite* square = MakeSprite(MakeSolidTexture("square" + std::to_string(i), 1000, 1000, colours[i]));
        square->setScale(0.1f);
        square->setPosition(100.0f + 150.0f * float(i), 300.0f);
        scene()->addChild(square);
    }
    zen::Sprite* strip = MakeSprite(MakeSolidTexture("strip", 2100, 20, 0xff00ffff));
    strip->setScale(0.25f);
    strip->setPosition(400, 100);
    scene()->addChild(strip);

    zen::Gles2Renderer renderer;
    renderer.setViewport(800, 480);
    zen::Director::instance().drawScene(renderer);
    ASSERT_TRUE(renderer.error().empty()) << renderer.error();
    Picture picture{800, 480, context->readPixels()};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(picture.at(100 + 150 * i, 480 - 300), colours[i]) << "square " << i;
        EXPECT_EQ(picture.at(100 + 150 * i + 45, 480 - 300 + 45), colours[i]) << "corner of square " << i;
    }
    EXPECT_EQ(picture.at(400, 480 - 100), 0xff00ffffu) << "the strip";
    EXPECT_EQ(picture.at(140, 480 - 100), 0xff00ffffu) << "the strip's left end";
    EXPECT_EQ(renderer.textureUploadCount(), 6u);
}

// A headless loader keeps only sizes: the renderer reads the image file itself, or,
// when there is none, draws nothing for it, says so once and does not try again
// every frame.
TEST_F(Gles2Textures, TexturesWithoutPixelsAreReadFromTheirFileOrLeftOut)
{
    MAKE_CONTEXT_OR_SKIP(context);
    const TexturesFromFiles textures(*scene());
    ASSERT_TRUE(textures.written());

    zen::Gles2Renderer renderer;
    renderer.setViewport(800, 480);
    zen::Director::instance().drawScene(renderer);
    zen::Director::instance().drawScene(renderer);
    textures.restorePaths();
    Picture picture{800, 480, context->readPixels()};
    EXPECT_EQ(picture.at(100, 380), 0xff0000ffu);
    EXPECT_EQ(picture.at(200, 380), 0x000000ffu) << "nothing drawn: the cleared picture";
    EXPECT_EQ(renderer.missingTextureCount(), 1u);
    EXPECT_EQ(renderer.textureUploadCount(), 1u);
    EXPECT_EQ(renderer.frameQuadCount(), 1u);
}

// A host may draw its first frame before its context is current (or on one that is not
// ready): that frame draws nothing and says why once; the frames after it, on a good
// context, draw as if nothing had happened.
TEST_F(Gles2Textures, ASetUpWithoutAContextIsTriedAgainOnTheNextFrameAndSaidOnce)
{
    MAKE_CONTEXT_OR_SKIP(context);
    zen::Sprite* square = MakeSprite(MakeSolidTexture("square", 100, 100, 0x00ff00ff));
    square->setPosition(400, 240);
    scene()->addChild(square);
    std::vector<std::string> said;
    const zen::LogOutput previous =
        zen::setLogOutput([&said](zen::LogLevel, const std::string& message) { said.push_back(message); });

    zen::Gles2Renderer renderer;
    renderer.setViewport(800, 480);
    const EGLDisplay display = eglGetCurrentDisplay();
    ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
    for (int frame = 0; frame < 3; ++frame)
        zen::Director::instance().drawScene(renderer);
    EXPECT_FALSE(renderer.error().empty());
    ASSERT_TRUE(context->makeCurrent());
    zen::Director::instance().drawScene(renderer);
    zen::setLogOutput(previous);

    EXPECT_TRUE(renderer.error().empty()) << renderer.error();
    Picture picture{800, 480, context->readPixels()};
    EXPECT_EQ(picture.at(400, 240), 0x00ff00ffu) << "drawn on the first frame with a context";
    ASSERT_EQ(said.size(), 1u) << "the failure is said once, not every frame";
    EXPECT_NE(said[0].find("cannot draw"), std::string::npos) << said[0];
}

} // namespace

#endif
