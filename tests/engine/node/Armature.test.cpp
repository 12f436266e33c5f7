/*
 * Checks armatures from registration to drawing. A small JSON description and a three-cell atlas
 * are written as test content, registered through the shared ArmatureDataManager and turned into
 * nodes by Armature::create. The tests then step the director and look at the frame on screen,
 * either by its rect in the sprite frame cache or by the quads a recording renderer collects.
 * Registration has to come before create, which gives null for a name it does not know. The
 * parameterised tests feed in broken descriptions and expect both the manager and the frame cache
 * to stay empty.
 */
#include "engine/node/Armature.h"

#include "engine/resources/ArmatureDataManager.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "support/EngineTest.h"
#include "tests/engine/resources/ContentFixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace zen::test {
namespace {

// "run": three frames over 0.6 s, looping; "die": two frames over 0.3 s, once.
const char* const kHero = R"({
  "format": "zestora-armature", "version": 1,
  "armatures": [ { "name": "Hero", "movements": [
    { "name": "run", "duration": 0.6, "loop": true, "frames": ["Hero_0.png", "Hero_1.png", "Hero_2.png"] },
    { "name": "die", "duration": 0.3, "loop": false, "frames": ["Hero_2.png", "Hero_0.png"] } ] } ]
})";

// Keeps a copy of each quad, so that a test can look at them after drawScene has returned.
struct RecordingRenderer : Renderer {
    std::vector<Quad> quads;
    void drawQuad(const Quad& quad) override { quads.push_back(quad); }
};

class ArmatureTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // 24 by 8 pixels hold three 8 by 8 cells side by side. Each frame gets a rect of its own,
        // which is how shown() tells them apart.
        content.writePng("EXP/Hero0.png", 24, 8);
        content.writeAtlas(
            "EXP/Hero0.plist",
            {{"Hero_0.png", "{{0,0},{8,8}}"}, {"Hero_1.png", "{{8,0},{8,8}}"}, {"Hero_2.png", "{{16,0},{8,8}}"}},
            "Hero0.png");
        content.write("EXP/Hero.ExportJson", kHero);
    }
    // Left out of SetUp so that a test can look at the state before registration, or register
    // other files instead.
    bool registerHero()
    {
        return manager().addArmatureFileInfo("EXP/Hero0.png", "EXP/Hero0.plist", "EXP/Hero.ExportJson");
    }
    static ArmatureDataManager& manager() { return ArmatureDataManager::instance(); }
    // Names the frame on screen by comparing its rect with the cached ones; "?" means no frame or
    // no match. Call it only while the atlas is registered, because the cached frames are
    // dereferenced.
    static std::string shown(const Armature& a)
    {
        for (const char* name : {"Hero_0.png", "Hero_1.png", "Hero_2.png"}) {
            SpriteFrame* frame = a.getDisplayedFrame();
            if (frame && frame->getRect() == SpriteFrameCache::instance().getSpriteFrameByName(name)->getRect())
                return name;
        }
        return "?";
    }
    ContentFixture content;
};

TEST_F(ArmatureTest, UnknownNamesGiveNull)
{
    EXPECT_EQ(Armature::create("Hero"), nullptr); // not registered yet
    ASSERT_TRUE(registerHero());
    EXPECT_EQ(Armature::create("Villain"), nullptr);
    EXPECT_NE(Armature::create("Hero"), nullptr);
}

struct FrameAtCase {
    int frames; // stepped since play
    const char* shown; // frame on screen then
};

TEST_F(ArmatureTest, LoopingMovementShowsEqualSlicesAndStartsOver)
{
    ASSERT_TRUE(registerHero());
    Armature* hero = Armature::create("Hero");
    ASSERT_NE(hero, nullptr);
    scene()->addChild(hero);
    hero->getAnimation()->playWithIndex(0);
    // 0.2 s a frame = 12 frames at 60 a second.
    const FrameAtCase table[] = {{0, "Hero_0.png"},  {11, "Hero_0.png"}, {12, "Hero_1.png"},
                                 {23, "Hero_1.png"}, {24, "Hero_2.png"}, {35, "Hero_2.png"},
                                 {36, "Hero_0.png"}, {48, "Hero_1.png"}, {606, "Hero_2.png"}};
    int stepped = 0;
    // The table counts frames from play, so each row steps only the difference and the rows must
    // stay in rising order. A round is 36 frames: 606 = 16 x 36 + 30, and 30 lies in the third
    // slice, 24 to 35.
    for (const FrameAtCase& c : table) {
        director().stepFrames(c.frames - stepped);
        stepped = c.frames;
        EXPECT_EQ(shown(*hero), c.shown) << "after " << c.frames << " frames";
        EXPECT_TRUE(hero->getAnimation()->isPlaying());
    }
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "run");
}

TEST_F(ArmatureTest, OnceOnlyMovementStaysOnItsLastFrame)
{
    ASSERT_TRUE(registerHero());
    Armature* hero = Armature::create("Hero");
    scene()->addChild(hero);
    hero->getAnimation()->play("die");
    // The first frame shows as soon as play returns, before any step.
    EXPECT_EQ(shown(*hero), "Hero_2.png");
    // Two frames in 0.3 s get 0.15 s each, so 0.2 s is inside the second. The next 0.2 s makes 0.4
    // s, past the end.
    director().stepSeconds(0.2);
    EXPECT_EQ(shown(*hero), "Hero_0.png");
    EXPECT_TRUE(hero->getAnimation()->isPlaying());
    director().stepSeconds(0.2);
    EXPECT_FALSE(hero->getAnimation()->isPlaying());
    director().stepSeconds(5);
    EXPECT_EQ(shown(*hero), "Hero_0.png");

    // The caller may override the file's loop setting.
    hero->getAnimation()->playWithIndex(0, 0);
    director().stepSeconds(1);
    // This is the check that proves the override: a looping run would be 0.4 s into its second
    // round after 1 s, where the third frame starts, so the picture alone could not tell.
    EXPECT_FALSE(hero->getAnimation()->isPlaying());
    EXPECT_EQ(shown(*hero), "Hero_2.png");
    // Unknown movements change nothing.
    hero->getAnimation()->play("fly");
    hero->getAnimation()->playWithIndex(7);
    // A finished movement keeps its ID, and neither the unknown name nor an index past the two
    // movements replaces it.
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "run");
}

TEST_F(ArmatureTest, DrawsTheFrameShownCentredOnItsPosition)
{
    ASSERT_TRUE(registerHero());
    Armature* hero = Armature::create("Hero");
    hero->setPosition(100, 100);
    scene()->addChild(hero);
    hero->getAnimation()->playWithIndex(0);
    director().stepFrames(12);
    RecordingRenderer renderer;
    director().drawScene(renderer);
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].textureRect, (Rect{8, 0, 8, 8}));
    // The quad's own origin is its corner: half of 8 taken from 100 gives 96 on both axes.
    EXPECT_EQ(renderer.quads[0].transform.apply({0, 0}), (Vec2{96, 96}));
}

TEST_F(ArmatureTest, RemovingTheFileLeavesLiveArmaturesPlaying)
{
    ASSERT_TRUE(registerHero());
    Armature* hero = Armature::create("Hero");
    scene()->addChild(hero);
    hero->getAnimation()->playWithIndex(0);

    // The description's path is enough to remove the atlas registered with it.
    manager().removeArmatureFileInfo("EXP/Hero.ExportJson");
    EXPECT_EQ(Armature::create("Hero"), nullptr);
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("Hero_0.png"), nullptr); // the atlas went too
    director().stepFrames(12);
    // The picture is checked through a quad because shown() needs the cached frames, which are
    // gone by now. The second cell proves that the armature still advances, not just that it still
    // draws.
    RecordingRenderer renderer;
    director().drawScene(renderer);
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].textureRect, (Rect{8, 0, 8, 8}));

    // As the giant fruit does it: remove, then register again.
    ASSERT_TRUE(registerHero());
    EXPECT_NE(Armature::create("Hero"), nullptr);
}

struct BadArmature {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string json;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadArmature.
void PrintTo(const BadArmature& row, std::ostream* out)
{
    *out << row.name;
}

// Changes the first occurrence only: "0.6" is the duration of "run". The text to replace must
// occur in kHero, otherwise replace throws std::out_of_range.
std::string heroWith(const std::string& from, const std::string& to)
{
    std::string text = kHero;
    text.replace(text.find(from), from.size(), to);
    return text;
}

class ArmatureRefuses : public ArmatureTest, public ::testing::WithParamInterface<BadArmature> { };

TEST_P(ArmatureRefuses, RegisteringNothing)
{
    // The image and atlas named below are the good ones from SetUp, so only the description can
    // cause the refusal.
    content.write("EXP/Bad.ExportJson", GetParam().json);
    EXPECT_FALSE(manager().addArmatureFileInfo("EXP/Hero0.png", "EXP/Hero0.plist", "EXP/Bad.ExportJson"));
    EXPECT_EQ(manager().getArmatureCount(), 0u);
    EXPECT_EQ(Armature::create("Hero"), nullptr);
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameCount(), 0u); // the atlas is not left behind
}

// Several rows spoil only "die", the second movement, and leave "run" intact: one bad movement
// must refuse the whole file. The last row keeps the description otherwise whole and adds 70
// nested arrays under an extra key, so the refusal must come from that addition.
INSTANTIATE_TEST_SUITE_P(
    Files, ArmatureRefuses,
    ::testing::Values(
        BadArmature{"Empty", ""}, BadArmature{"NotJson", "armatures: Hero"},
        BadArmature{"CutShort", std::string(kHero).substr(0, 120)}, BadArmature{"TopLevelArray", "[1, 2]"},
        BadArmature{"OtherFormat", heroWith("zestora-armature", "some-armature")},
        BadArmature{"OtherVersion", heroWith("\"version\": 1", "\"version\": 2")},
        BadArmature{"VersionAsText", heroWith("\"version\": 1", "\"version\": \"1\"")},
        BadArmature{"NoArmatures", R"({"format": "zestora-armature", "version": 1})"},
        BadArmature{"NoArmatureInTheList", R"({"format": "zestora-armature", "version": 1, "armatures": []})"},
        BadArmature{"ArmatureWithoutName", heroWith("\"name\": \"Hero\", ", "")},
        BadArmature{"ArmatureWithEmptyName", heroWith("\"name\": \"Hero\"", "\"name\": \"\"")},
        BadArmature{"NoMovements", heroWith("\"movements\"", "\"moves\"")},
        BadArmature{"MovementWithoutFrames",
                    heroWith("\"frames\": [\"Hero_2.png\", \"Hero_0.png\"]", "\"frames\": []")},
        BadArmature{"FrameNotAName", heroWith("\"Hero_1.png\"", "12")},
        BadArmature{"FrameNotInTheAtlas", heroWith("Hero_1.png", "Hero_9.png")},
        BadArmature{"NegativeDuration", heroWith("0.6", "-0.6")},
        BadArmature{"DurationAsText", heroWith("0.6", "\"0.6\"")},
        BadArmature{"LoopAsText", heroWith("\"loop\": true", "\"loop\": \"yes\"")},
        BadArmature{
            "MovementNotAnObject",
            heroWith(R"({ "name": "die", "duration": 0.3, "loop": false, "frames": ["Hero_2.png", "Hero_0.png"] })",
                     R"("die")")},
        BadArmature{"DeepNesting", std::string(100000, '[') + std::string(100000, ']')},
        BadArmature{
            "DeepNestingInside",
            heroWith("\"version\": 1", "\"version\": 1, \"x\": " + std::string(70, '[') + std::string(70, ']'))}),
    [](const auto& row) { return std::string(row.param.name); });

// Each call has one absent file and two good ones, so a failure at any of the three must leave no
// armature behind.
TEST_F(ArmatureTest, MissingFilesRegisterNothing)
{
    EXPECT_FALSE(manager().addArmatureFileInfo("EXP/Hero0.png", "EXP/Hero0.plist", "EXP/Absent.ExportJson"));
    EXPECT_FALSE(manager().addArmatureFileInfo("EXP/Hero0.png", "EXP/Absent0.plist", "EXP/Hero.ExportJson"));
    EXPECT_FALSE(manager().addArmatureFileInfo("EXP/Absent0.png", "EXP/Hero0.plist", "EXP/Hero.ExportJson"));
    EXPECT_EQ(manager().getArmatureCount(), 0u);
    // Removing a description that was not registered must be harmless.
    manager().removeArmatureFileInfo("EXP/Absent.ExportJson");
}

} // namespace
} // namespace zen::test
