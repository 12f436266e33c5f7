// What nodes say of themselves and the document the scene dump makes of it: each kind
// adds what it shows (image, text and font, enabled, live particles), names are the
// ones the game gave, world points follow the parents' transforms, timers are named
// in their order, a class of the game adds its own fields after the base's; the
// document tells the moment and the transition, and survives text that is not UTF-8.
#include "engine/stage/SceneDump.h"

#include "engine/action/Actions.h"
#include "engine/director/Transition.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/NodeDescription.h"
#include "engine/node/ParticleSystem.h"
#include "engine/node/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "support/EngineTest.h"
#include "support/SceneDumpLookup.h"
#include "tests/engine/resources/ContentFixture.h"

#include <functional>
#include <ostream>
#include <string>

namespace zen::test {
namespace {

// The glyph table holds A (65) and B (66), so the labels here spell their text with those letters.
// The page has no folder in its name, and SetUp writes it beside the font.
const char* const kFont = R"(info face="Test" size=16
common lineHeight=16 base=13 scaleW=32 scaleH=32 pages=1
page id=0 file="page.png"
chars count=2
char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15
char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15
)";

// Chosen so that the count holds still: at 1000 particles a second one frame of 1/60 s asks for
// about 16, so the limit of 5 is met at once, and with a life of 2 s none has died after the 3
// frames (0.05 s) the test steps.
const char* const kParticles = "<key>texture</key><string>dot.png</string><key>duration</key><real>-1</real>"
                               "<key>maxParticles</key><integer>5</integer><key>emissionRate</key><real>1000</real>"
                               "<key>life</key><real>2</real><key>startSize</key><real>4</real>";

class SceneDumpTest : public EngineTest {
protected:
    // The atlas is added last because it reads the files written before it. Its check is fatal, so
    // on a failure gtest skips the test's body.
    void SetUp() override
    {
        EngineTest::SetUp();
        content.writePng("pics/ball.png", 20, 10);
        content.writePng("pics/sheet.png", 16, 8);
        content.writeAtlas("pics/sheet.plist", {{"star.png", "{{0,0},{8,8}}"}, {"moon.png", "{{8,0},{8,8}}"}},
                           "sheet.png");
        content.writePng("fonts/page.png", 32, 32);
        content.write("fonts/test.fnt", kFont);
        content.writePng("fx/dot.png", 4, 4);
        content.write("fx/five.plist", ContentFixture::plistDict(kParticles));
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("pics/sheet.plist"));
    }
    // The node's own object in the dump (children included).
    static DumpJson described(const Node& node) { return ParseDump(describeTreeJson(node)); }

    ContentFixture content;
};

struct KindCase {
    const char* name;
    // A function rather than a node, because gtest builds the rows before SetUp has written the
    // pictures.
    std::function<Node*()> make; // the node, already in the running scene
    int frames; // stepped before the look
    DumpJson expected; // fields the node must show with these values
};

// gtest finds this by name when it prints a row; without it a failing test would show the struct
// as raw bytes.
void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.name;
}

class EachKind : public SceneDumpTest, public ::testing::WithParamInterface<KindCase> { };

TEST_P(EachKind, AddsWhatItShows)
{
    Node* node = GetParam().make();
    ASSERT_TRUE(node);
    // The rows below hand over a node with no parent, so it is added here, before the frames that
    // let particles come. A maker that placed its node itself would be left alone.
    if (!node->getParent())
        scene()->addChild(node);
    director().stepFrames(GetParam().frames);
    const DumpJson json = described(*node);
    // Fields beyond the expected ones are allowed. Presence is asserted first, so a missing field
    // fails by its name and is not compared.
    for (const auto& [field, value] : GetParam().expected.items()) {
        ASSERT_TRUE(json.contains(field)) << field;
        EXPECT_EQ(json[field], value) << field;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EachKind,
    ::testing::Values(
        KindCase{"SpriteFromAFile",
                 [] { return Sprite::create("pics/ball.png"); },
                 0,
                 {{"type", "Sprite"}, {"image", "pics/ball.png"}, {"size", {20.0, 10.0}}, {"anchor", {0.5, 0.5}}}},
        KindCase{"SpriteFromAFrame",
                 [] { return Sprite::createWithSpriteFrameName("star.png"); },
                 0,
                 {{"image", "star.png"}, {"size", {8.0, 8.0}}}},
        // What it shows now, not what it was made from.
        KindCase{"SpriteGivenAnotherFrame",
                 [] {
                     Sprite* s = Sprite::create("pics/ball.png");
                     s->setSpriteFrame("moon.png");
                     return s;
                 },
                 0,
                 {{"image", "moon.png"}}},
        // The cache knows a texture by its full path; the dump gives the file's name.
        KindCase{"SpriteFromATexture",
                 [] { return Sprite::createWithTexture(TextureCache::instance().addImage("pics/ball.png")); },
                 0,
                 {{"image", "ball.png"}}},
        KindCase{"EmptySprite", [] { return Sprite::create(); }, 0, {{"image", ""}, {"size", {0.0, 0.0}}}},
        KindCase{"Label",
                 [] { return Label::createWithBMFont("fonts/test.fnt", "AB"); },
                 0,
                 {{"type", "Label"}, {"text", "AB"}, {"font", "fonts/test.fnt"}}},
        KindCase{"DisabledMenu",
                 [] {
                     Menu* menu = Menu::create();
                     menu->setEnabled(false);
                     return menu;
                 },
                 0,
                 {{"type", "Menu"}, {"enabled", false}}},
        KindCase{"ButtonShowsItsPressedLook",
                 [] {
                     auto* item = MenuItemImage::create("pics/ball.png", "pics/sheet.png", [](Ref*) {});
                     item->selected();
                     return item;
                 },
                 0,
                 {{"type", "MenuItemImage"}, {"enabled", true}, {"image", "pics/sheet.png"}}},
        KindCase{"DisabledButtonWithoutADisabledLook",
                 [] {
                     // No third picture is given for the disabled state, so the item falls back on
                     // its normal one: enabled turns false while the image stays ball.png.
                     auto* item = MenuItemImage::create("pics/ball.png", "pics/sheet.png", [](Ref*) {});
                     item->setEnabled(false);
                     return item;
                 },
                 0,
                 {{"enabled", false}, {"image", "pics/ball.png"}}},
        KindCase{"Particles",
                 [] { return ParticleSystem::create("fx/five.plist"); },
                 3,
                 {{"type", "ParticleSystem"}, {"particles", 5}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SceneDumpTest, WorldPointsFollowTheParentsAndNumbersAreRounded)
{
    Node* parent = addNode();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    parent->setRotation(90.0f); // clockwise: the child's +x points down the screen
    Sprite* child = Sprite::create("pics/ball.png");
    // Both coordinates are 0.0004 off a whole number, too little for the three decimals kept, so
    // they read 10 and 0. The world point is worked out from the unrounded values: doubled they
    // are (20.0008, -0.0008), a quarter turn clockwise makes (-0.0008, -20.0008), and adding (100,
    // 50) gives (99.9992, 29.9992). Rounding sooner would have given 100 and 30.
    child->setPosition(10.0004f, -0.0004f);
    child->setOpacity(128);
    child->setVisible(false);
    parent->addChild(child, -3, 42);

    const DumpJson json = described(*parent)["children"][0];
    EXPECT_EQ(json["tag"], 42);
    EXPECT_EQ(json["z"], -3);
    EXPECT_EQ(json["x"], 10.0);
    EXPECT_EQ(json["y"], 0.0);
    // -0.0 compares equal to 0.0, so the check above would let a minus sign through; the sign bit
    // has to be asked for.
    EXPECT_FALSE(std::signbit(json["y"].get<double>())); // never "-0.0"
    // (100, 50) plus twice the child's point turned a quarter clockwise.
    EXPECT_EQ(json["world_x"], 99.999);
    EXPECT_EQ(json["world_y"], 29.999);
    EXPECT_EQ(json["opacity"], 128);
    EXPECT_EQ(json["visible"], false);
    EXPECT_EQ(described(*parent)["rotation"], 90.0);
}

TEST_F(SceneDumpTest, TimersAreNamedInTheirOrderAndActionsCounted)
{
    Node* node = addNode();
    // "Second" is scheduled before "First" and has the longer interval, so the expected list
    // cannot come from sorting by name or by interval.
    node->schedule([](float) {}, 1.0f, "Second");
    node->schedule([](float) {}, 0.5f, "First");
    // Two frames are about 0.033 s, past this timer's 0.01 s. A one-shot timer is dropped once it
    // has fired, while the repeating two stay in the list.
    node->scheduleOnce([](float) {}, 0.01f, "Gone");
    node->scheduleUpdate();
    node->runAction(DelayTime::create(5.0f));
    node->runAction(MoveBy::create(5.0f, {10, 0}));
    director().stepFrames(2); // "Gone" has fired and left
    const DumpJson json = described(*node);
    EXPECT_EQ(json["timers"], DumpJson({"Second", "First", "update"}));
    EXPECT_EQ(json["running_actions"], 2);
}

// A class of the game: its name, and a field of its own after the base's.
class ScoreBoard : public Sprite {
public:
    static ScoreBoard* create() { return zen::create<ScoreBoard>(); }
    bool init() { return Sprite::init(); }
    const char* typeName() const override { return "ScoreBoard"; }
    void describe(NodeDescription& out) const override
    {
        // Fields keep the order in which they are first set, so calling the base first puts
        // "points" after "image". Set before it, "points" would come ahead of "type".
        Sprite::describe(out);
        out.setInt("points", 70);
    }
};

TEST_F(SceneDumpTest, AGameClassAddsItsFieldsAfterItsBasesAndBeforeTheChildren)
{
    ScoreBoard* board = ScoreBoard::create();
    board->addChild(Label::createWithBMFont("fonts/test.fnt", "A"));
    scene()->addChild(board);
    const DumpJson json = described(*board);
    EXPECT_EQ(json["type"], "ScoreBoard");
    // Walks the keys in the order the document has them. That order is part of the check: sorted
    // by name, "children" would come ahead of "type".
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    // With fewer than three keys the size minus 3 below would wrap round to a huge index, so the
    // test stops here.
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys.front(), "type");
    EXPECT_EQ(keys[keys.size() - 3], "image");
    EXPECT_EQ(keys[keys.size() - 2], "points");
    EXPECT_EQ(keys.back(), "children");
    EXPECT_EQ(json["children"][0]["text"], "A");
}

TEST_F(SceneDumpTest, TheDocumentTellsTheMomentAndTheSceneATransitionLeadsTo)
{
    director().stepFrames(30);
    DumpJson doc = ParseDump(dumpSceneJson());
    EXPECT_EQ(doc["frame"], 30);
    EXPECT_EQ(doc["sim_seconds"], 0.5);
    EXPECT_EQ(doc["in_transition"], false);
    EXPECT_EQ(doc["scene"]["type"], "Scene");

    Scene* next = Scene::create();
    next->addChild(Layer::create(), 0, 9);
    // The fade takes 1 s, or 60 frames, so 5 steps leave it running. The scene in the document
    // must then be the one being entered, with its layer of tag 9 directly under it, and not the
    // transition.
    director().replaceScene(TransitionFade::create(1.0f, next));
    director().stepFrames(5);
    doc = ParseDump(dumpSceneJson());
    EXPECT_EQ(doc["in_transition"], true);
    EXPECT_TRUE(DumpChildByTags(doc["scene"], {9}));
    EXPECT_EQ(firstChildLayer(*shownScene()), next->getChildByTag(9));

    director().reset();
    EXPECT_EQ(ParseDump(dumpSceneJson())["scene"], nullptr);
}

TEST_F(SceneDumpTest, TextThatIsNotUtf8DoesNotStopTheDump)
{
    // The byte 0xFF cannot occur in UTF-8, and JSON text has to be UTF-8. The dump swaps that byte
    // for U+FFFD and keeps the A before it.
    scene()->addChild(Label::createWithBMFont("fonts/test.fnt", "A\xff"));
    const DumpJson doc = ParseDump(dumpSceneJson());
    EXPECT_EQ(doc["scene"]["children"][0]["text"], "A\xEF\xBF\xBD"); // the replacement character
}

TEST(NodeDescription, ARefinedFieldKeepsItsPlace)
{
    NodeDescription d;
    d.setText("type", "Node");
    d.setInt("tag", 1);
    // Setting a name a second time replaces the value where it stands: two fields remain, not
    // three, and "type" stays ahead of "tag". A subclass can so refine a field of its base without
    // disturbing the order.
    d.setText("type", "Sprite");
    ASSERT_EQ(d.fields().size(), 2u);
    EXPECT_EQ(d.fields()[0].name, "type");
    EXPECT_EQ(std::get<std::string>(d.fields()[0].value), "Sprite");
    EXPECT_EQ(d.find("size"), nullptr);
}

} // namespace
} // namespace zen::test
