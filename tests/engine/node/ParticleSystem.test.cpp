#include "engine/node/ParticleSystem.h"

#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "support/EngineTest.h"
#include "tests/engine/resources/ContentFixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace zen::test {
namespace {

// Appends quads in drawing order and does not clear them by itself, so a recorder used for more
// than one frame has to be emptied in between.
struct RecordingRenderer : Renderer {
    std::vector<Quad> quads;
    void drawQuad(const Quad& quad) override { quads.push_back(quad); }
};

// A description from key/value lines; later keys override earlier ones.
class Description {
public:
    // The defaults make a valid emitter on their own: 30 a second with a life of 0.5 s keeps about
    // 15 alive, far below the limit of 100, so the limit matters just where a test lowers it or
    // raises the rate.
    Description()
    {
        set("texture", "<string>dot.png</string>");
        set("duration", "<real>1.0</real>");
        set("maxParticles", "<integer>100</integer>");
        set("emissionRate", "<real>30</real>");
        set("life", "<real>0.5</real>");
        set("startSize", "<real>4</real>");
        set("endSize", "<real>-1</real>");
    }
    // The value is a raw plist fragment, tags included, and goes into the file unescaped.
    // Returning the object itself lets calls be chained on a temporary, which lives until the end
    // of the full expression.
    Description& set(const std::string& key, const std::string& value)
    {
        m_Entries[key] = value;
        return *this;
    }
    Description& drop(const std::string& key)
    {
        m_Entries.erase(key);
        return *this;
    }
    // The map is sorted by key, so the text depends on the entries and not on the order of the set
    // calls.
    std::string text() const
    {
        std::string body;
        for (const auto& [key, value] : m_Entries)
            body += "<key>" + key + "</key>" + value;
        return ContentFixture::plistDict(body);
    }

private:
    std::map<std::string, std::string> m_Entries;
};

class ParticleTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The picture is 4 x 4 and the default startSize is 4 too, which is why tests find a
        // particle's centre at (2, 2) in its quad.
        content.writePng("fx/dot.png", 4, 4);
    }
    // Writes the description under the given name, then creates the emitter from it. Tests that
    // step time before adding the emitter to a scene, or that read it after it was removed, hold a
    // reference of their own.
    ParticleSystem* make(const Description& d, const std::string& name = "fx/p.plist")
    {
        content.write(name, d.text());
        ParticleDescriptionCache::instance().removeAll(); // each test rewrites the file
        return ParticleSystem::create(name);
    }
    // Draws the scene once with a fresh recorder, so the result holds the quads of this one
    // drawing and nothing from earlier calls.
    std::vector<Quad> draw()
    {
        RecordingRenderer renderer;
        director().drawScene(renderer);
        return renderer.quads;
    }
    ContentFixture content;
};

TEST_F(ParticleTest, EmitsAtItsRateForItsDurationThenAutoRemoves)
{
    // A life of 0.3 s outlasts the first step of 0.25 s, so the count there is births alone. The
    // RefPtr keeps the emitter alive for the getParent check after it has left the scene.
    RefPtr<ParticleSystem> p = make(Description().set("life", "<real>0.3</real>"));
    ASSERT_TRUE(p);
    p->setAutoRemoveOnFinish(true);
    scene()->addChild(p.get());
    director().stepSeconds(0.25);
    // 30 a second for a quarter second, none yet dead.
    EXPECT_NEAR(double(p->getParticleCount()), 7.5, 1.0);
    EXPECT_TRUE(p->isActive());
    director().stepSeconds(0.75);
    EXPECT_FALSE(p->isActive()); // the second is over
    // Emission has ended, but particles born in the last 0.3 s, about 30 x 0.3 = 9, are still
    // alive. The emitter must keep its parent until they are gone.
    EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), scene());
    director().stepSeconds(0.35); // the last particle has died
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_TRUE(scene()->getChildren().empty());
}

TEST_F(ParticleTest, LivesEndOnTheirStepWhateverTheFrameLengths)
{
    // Deaths are worked out ahead at one frame length: a change of length (a pause of
    // no time, a long frame) must still end each life on the step that takes it to zero.
    RefPtr<ParticleSystem> p = make(Description()
                                        .set("duration", "<real>-1</real>")
                                        .set("emissionRate", "<real>45</real>")
                                        .set("life", "<real>0.37</real>"));
    ASSERT_TRUE(p);
    std::vector<float> lengths(40, 1.0f / 60.0f);
    lengths.insert(lengths.end(), {0.0f, 0.0f, 1.0f / 30.0f, 0.2f, 0.001f});
    lengths.insert(lengths.end(), 30, 1.0f / 30.0f);
    lengths.insert(lengths.end(), 30, 1.0f / 60.0f);
    // The emitter as it would be stepped every frame: the same schedule, each life
    // counted down.
    std::vector<float> lives;
    double counter = 0.0;
    for (std::size_t step = 0; step < lengths.size(); ++step) {
        const float dt = lengths[step];
        counter += dt;
        while (lives.size() < 100 && counter > 1.0 / 45.0) {
            lives.push_back(0.37f);
            counter -= 1.0 / 45.0;
        }
        for (std::size_t i = 0; i < lives.size();) {
            lives[i] -= dt;
            if (lives[i] > 0.0f)
                ++i;
            else
                lives.erase(lives.begin() + std::ptrdiff_t(i));
        }
        p->update(dt);
        ASSERT_EQ(p->getParticleCount(), lives.size()) << "step " << step << " of " << dt << " s";
    }
}

TEST_F(ParticleTest, EndlessEmitterStopsOnlyWhenTold)
{
    // A negative duration means no end: the emitter is still active after 30 s, although the
    // default duration is 1 s.
    RefPtr<ParticleSystem> p = make(Description().set("duration", "<real>-1</real>"));
    ASSERT_TRUE(p);
    p->setAutoRemoveOnFinish(true);
    scene()->addChild(p.get());
    director().stepSeconds(30);
    EXPECT_TRUE(p->isActive());
    EXPECT_NEAR(double(p->getParticleCount()), 15.0, 1.0); // rate x life
    // Stopping ends the births but leaves living particles to finish. The step of 0.6 s is longer
    // than their life of 0.5 s, so the emitter is empty by then and auto-remove can act.
    p->stopSystem();
    director().stepSeconds(0.6);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleTest, ResetStartsOverWithoutAutoRemove)
{
    // Emission for 0.2 s plus a life of 0.5 s is over by 0.7 s, so after one second nothing is
    // left alive.
    ParticleSystem* p = make(Description().set("duration", "<real>0.2</real>"));
    scene()->addChild(p);
    director().stepSeconds(1.0);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), scene()); // stays without auto-remove
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    // A step of 0.1 s gives about three births and stays inside the new run of 0.2 s. The emitter
    // was not added again: the reset alone sets it going.
    director().stepSeconds(0.1);
    EXPECT_GT(p->getParticleCount(), 0u);
}

TEST_F(ParticleTest, NeverMoreThanMaxParticles)
{
    ParticleSystem* p =
        make(Description().set("maxParticles", "<integer>5</integer>").set("emissionRate", "<real>1000</real>"));
    scene()->addChild(p);
    // At 1000 a second five births need just 5 ms, so the limit is what holds the count at 5.
    director().stepFrames(3);
    EXPECT_EQ(p->getParticleCount(), 5u);
    // One quad for each living particle, so the limit shows in the drawing as well.
    EXPECT_EQ(draw().size(), 5u);
}

TEST_F(ParticleTest, RunsOnlyInTheRunningSceneAndUnpaused)
{
    ParticleSystem* outside = make(Description());
    // The emitter has no parent while the director steps, so the test holds it itself; the release
    // at the end gives this reference back.
    outside->retain();
    director().stepSeconds(0.5);
    EXPECT_EQ(outside->getParticleCount(), 0u);

    ParticleSystem* paused = make(Description(), "fx/q.plist");
    scene()->addChild(paused);
    paused->pause();
    director().stepSeconds(0.5);
    EXPECT_EQ(paused->getParticleCount(), 0u);

    // Removed with clean-up and added again, it runs again.
    scene()->addChild(outside);
    // Clean-up must not leave the emitter cut off from its updates for good: adding it once more
    // has to start them again.
    outside->removeFromParentAndCleanup(true);
    scene()->addChild(outside);
    director().stepSeconds(0.5);
    EXPECT_GT(outside->getParticleCount(), 0u);
    outside->release();
}

TEST_F(ParticleTest, LeavesTheGamesRandomSequenceAlone)
{
    std::srand(1234);
    // A braced list is evaluated from left to right, so the three numbers are stored in the order
    // they were drawn.
    std::vector<int> expected = {std::rand(), std::rand(), std::rand()};
    // The variances make the emitter need random values for life, angle, speed and place. Without
    // them it could pass simply by drawing no random numbers.
    ParticleSystem* p = make(Description()
                                 .set("lifeVariance", "<real>0.2</real>")
                                 .set("angleVariance", "<real>180</real>")
                                 .set("speed", "<real>50</real>")
                                 .set("speedVariance", "<real>20</real>")
                                 .set("sourcePositionVarianceX", "<real>10</real>"));
    // The same seed again, after the emitter is made: adding, stepping and drawing now run between
    // the seed and the numbers compared, and a single rand call among them would shift the
    // sequence.
    std::srand(1234);
    scene()->addChild(p);
    director().stepSeconds(1.0);
    draw();
    ASSERT_GT(p->getParticleCount(), 0u);
    // The extra parentheses keep the commas in the braces from being read as further macro
    // arguments.
    EXPECT_EQ((std::vector<int>{std::rand(), std::rand(), std::rand()}), expected);
}

TEST_F(ParticleTest, TwoEmittersOfOneFileGiveTheSameParticles)
{
    Description d;
    d.set("angleVariance", "<real>180</real>").set("speed", "<real>50</real>").set("speedVariance", "<real>20</real>");
    RefPtr<ParticleSystem> a = make(d);
    director().stepSeconds(0.3); // the second one starts later: the sequence is per emitter
    // Created directly and not through make, so the file is not written again and the cache is not
    // emptied between the two emitters.
    RefPtr<ParticleSystem> b = ParticleSystem::create("fx/p.plist");
    ASSERT_TRUE(a && b);
    scene()->addChild(a.get());
    director().stepSeconds(0.5);
    std::vector<Quad> first = draw();
    // With the first emitter gone the second is drawn alone. Both are compared after 0.5 s of
    // their own running time, at the same place in the scene.
    a->removeFromParent();
    scene()->addChild(b.get());
    director().stepSeconds(0.5);
    std::vector<Quad> second = draw();
    // Equal sizes must be certain before the loop, which uses one index for both lists.
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].transform.apply({0, 0}), second[i].transform.apply({0, 0})) << i;
    }
}

struct PositionTypeCase {
    const char* name;
    ParticlePositionType type;
    Vec2 centreAfterMoves; // the particle's centre once the emitter and its parent moved
};
// GoogleTest finds this by argument lookup and prints the row's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const PositionTypeCase& row, std::ostream* out)
{
    *out << row.name;
}

class ParticlePositionTypes : public ParticleTest, public ::testing::WithParamInterface<PositionTypeCase> { };

TEST_P(ParticlePositionTypes, DecideWhatCarriesTheParticles)
{
    // One still particle that lives long, emitted at (110, 220) in the world.
    ParticleSystem* p = make(Description()
                                 .set("maxParticles", "<integer>1</integer>")
                                 .set("emissionRate", "<real>1000</real>")
                                 .set("life", "<real>10</real>"));
    ASSERT_NE(p, nullptr);
    // Set before the first particle is born, so the particle lives under one type from start to
    // end.
    p->setPositionType(GetParam().type);
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    p->setPosition(10, 20);
    parent->addChild(p);
    scene()->addChild(parent);
    director().stepFrame();
    ASSERT_EQ(p->getParticleCount(), 1u);
    std::vector<Quad> before = draw();
    ASSERT_EQ(before.size(), 1u);
    // (2, 2) is the middle of the 4 x 4 quad. Parent and emitter add up to (100 + 10, 200 + 20).
    EXPECT_EQ(before[0].transform.apply({2, 2}), (Vec2{110, 220}));

    p->setPosition(60, 20); // the emitter moves 50 right
    parent->setPosition(100, 300); // its parent moves 100 up
    // No time passes between the two drawings, so a change of place comes from the moved nodes
    // alone and not from the particle's own motion.
    std::vector<Quad> after = draw();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].transform.apply({2, 2}), GetParam().centreAfterMoves);
}

// A free particle stays where it was born. A relative one follows the parent but not the emitter:
// 220 + 100 = 320, with x still 110. A grouped one follows both: x is 100 + 60 = 160 and y is 300
// + 20 = 320.
INSTANTIATE_TEST_SUITE_P(Types, ParticlePositionTypes,
                         ::testing::Values(PositionTypeCase{"Free", ParticlePositionType::Free, {110, 220}},
                                           PositionTypeCase{"Relative", ParticlePositionType::Relative, {110, 320}},
                                           PositionTypeCase{"Grouped", ParticlePositionType::Grouped, {160, 320}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ParticleTest, PositionTypeMayChangeWhileParticlesLive)
{
    // 200 births a second with a life of 0.5 s lead towards 100 alive, the default limit, so there
    // are particles to carry over when the type changes.
    ParticleSystem* p = make(Description().set("duration", "<real>-1</real>").set("emissionRate", "<real>200</real>"));
    ASSERT_NE(p, nullptr);
    p->setPosition(50, 50);
    scene()->addChild(p);
    // Within the list the type goes from Grouped to Free, from Free to Relative, both ways between
    // Relative and Grouped, and from Relative to Free.
    const ParticlePositionType order[] = {ParticlePositionType::Grouped,  ParticlePositionType::Free,
                                          ParticlePositionType::Relative, ParticlePositionType::Grouped,
                                          ParticlePositionType::Relative, ParticlePositionType::Free};
    for (ParticlePositionType type : order) {
        p->setPositionType(type);
        director().stepFrames(7);
        // The emitter moves in each round, so that coordinates kept relative to it and coordinates
        // kept in the world do not coincide.
        p->setPosition(p->getPositionX() + 5, 50);
        EXPECT_EQ(draw().size(), p->getParticleCount()) << "every live particle draws";
    }
}

TEST_F(ParticleTest, ParticlesMoveFadeAndFall)
{
    // Straight up at 60 points a second under 60 points a second squared of gravity
    // down; fading from opaque to clear over its 2 s life.
    ParticleSystem* p =
        make(Description()
                 .set("maxParticles", "<integer>1</integer>")
                 .set("emissionRate", "<real>1000</real>")
                 .set("life", "<real>2</real>")
                 .set("angle", "<real>90</real>")
                 .set("speed", "<real>60</real>")
                 .set("gravityY", "<real>-60</real>")
                 .set("startColor", "<array><real>1</real><real>0.5</real><real>0</real><real>1</real></array>")
                 .set("endColor", "<array><real>1</real><real>0.5</real><real>0</real><real>0</real></array>"));
    p->setPositionType(ParticlePositionType::Grouped);
    scene()->addChild(p);
    director().stepSeconds(1.0);
    std::vector<Quad> quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    Vec2 centre = quads[0].transform.apply({2, 2});
    EXPECT_NEAR(centre.x, 0.0, 1e-3);
    // At t = 1 the speed is 60 - 60 = 0, the top of the flight, so a small difference in the
    // particle's age hardly changes its height.
    EXPECT_NEAR(centre.y, 30.0, 1.5); // 60 t - 30 t^2 at t = 1
    EXPECT_EQ(quads[0].color.r, 255);
    // 0.5 x 255 = 127.5, rounded up.
    EXPECT_EQ(quads[0].color.g, 128);
    // Halfway through its life the particle is half clear. Alpha falls 127.5 steps a second, so a
    // tolerance of 3 allows about 0.024 s of difference in age.
    EXPECT_NEAR(quads[0].color.a, 128, 3);
}

// --- The quads of a few frames, against a recording -------------------------------------
//
// Three spinning, tinted, fading emitters (one of each position type) under a parent
// that moves and turns, emitters that move too, drawn for a few frames. The quads are
// compared with a recording kept beside this test, so that making the emitter cheaper
// cannot change what it draws. On a mismatch the quads drawn are written to
// particle_quads.actual in the temporary folder, to be looked at (and, after a
// deliberate change of the picture, copied over the recording).
std::string describeQuads(const std::vector<Quad>& quads)
{
    std::ostringstream text;
    // Seven digits round far more finely than the relative 1e-4 by which the numbers are compared
    // later.
    text.precision(7);
    for (const Quad& q : quads) {
        const AffineTransform& t = q.transform;
        // The order of the columns is relied on by the comparison: 0 to 6 are geometry and 7 to 10
        // the colour. The casts to int make the colour bytes print as numbers and not as
        // characters.
        text << t.a << ' ' << t.b << ' ' << t.c << ' ' << t.d << ' ' << t.tx << ' ' << t.ty << ' ' << q.size.width
             << ' ' << int(q.color.r) << ' ' << int(q.color.g) << ' ' << int(q.color.b) << ' ' << int(q.color.a) << ' '
             << q.additive << '\n';
    }
    return text.str();
}

// Turns recorded or drawn text into rows of numbers, skipping blank lines and the frame headings
// that begin with #. A field that is not a number ends its row early, which then shows as a
// different row length.
std::vector<std::vector<double>> parseQuads(const std::string& text)
{
    std::vector<std::vector<double>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::vector<double> row;
        for (double v; fields >> v;) {
            row.push_back(v);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ParticleTest, FramesDrawTheRecordedQuads)
{
    Node* parent = Node::create();
    parent->setPosition(300, 200);
    parent->setRotation(20);
    parent->setScale(1.5f);
    scene()->addChild(parent);
    // Held by value on purpose: the chain returns a reference to a temporary, and a reference
    // bound to it would dangle after this statement. Births at 40 a second for about 0.4 s would
    // give 16 alive, so the limit of 6 also brings places being used again into the recording.
    const Description spinning =
        Description()
            .set("duration", "<real>-1</real>")
            .set("maxParticles", "<integer>6</integer>")
            .set("emissionRate", "<real>40</real>")
            .set("life", "<real>0.4</real>")
            .set("lifeVariance", "<real>0.1</real>")
            .set("speed", "<real>80</real>")
            .set("speedVariance", "<real>30</real>")
            .set("angleVariance", "<real>180</real>")
            .set("gravityY", "<real>-200</real>")
            .set("radialAccel", "<real>15</real>")
            .set("tangentialAccel", "<real>-25</real>")
            .set("sourcePositionVarianceX", "<real>6</real>")
            .set("startSize", "<real>10</real>")
            .set("startSizeVariance", "<real>3</real>")
            .set("endSize", "<real>2</real>")
            .set("startSpin", "<real>0</real>")
            .set("endSpin", "<real>270</real>")
            .set("startColor", "<array><real>0.9</real><real>0.4</real><real>0.2</real><real>1</real></array>")
            .set("startColorVariance", "<array><real>0.1</real><real>0.1</real><real>0.1</real><real>0</real></array>")
            .set("endColor", "<array><real>0.2</real><real>0.3</real><real>1</real><real>0</real></array>");
    std::vector<ParticleSystem*> emitters;
    for (ParticlePositionType type :
         {ParticlePositionType::Free, ParticlePositionType::Relative, ParticlePositionType::Grouped}) {
        ParticleSystem* p = make(spinning, "fx/p" + std::to_string(int(type)) + ".plist");
        ASSERT_NE(p, nullptr);
        p->setPositionType(type);
        // The place, like the file name, comes from the number of the enum value. Renumbering the
        // types would move the emitters and no longer match the recording.
        p->setPosition(20.0f * float(int(type)), 10);
        p->setRotation(-30);
        p->setColor({255, 200, 100});
        p->setOpacity(200);
        parent->addChild(p);
        emitters.push_back(p);
    }
    std::string drawn;
    for (int frame = 0; frame < 24; ++frame) {
        director().stepFrame();
        // Parent and emitters move after the step, so a drawing shows particles stepped before the
        // latest move. Swapping the two would change the recorded picture.
        parent->setPosition(300.0f + 2.0f * float(frame), 200.0f - float(frame));
        parent->setRotation(20.0f + 3.0f * float(frame));
        for (ParticleSystem* p : emitters) {
            p->setPosition(p->getPositionX() + 1.5f, p->getPositionY());
        }
        // Draws after frames 5, 11, 17 and 23. With three emitters of at most 6 particles that
        // makes up to 72 rows.
        if (frame % 6 == 5) {
            drawn += "# frame " + std::to_string(frame) + "\n" + describeQuads(draw());
        }
    }

    const std::string recordingPath = std::string(ZESTORA_TEST_DIR) + "/engine/node/data/particle_quads.txt";
    // If the recording cannot be opened the text stays empty and gives no rows. The sizes then
    // differ, the test fails and the drawn quads are still written out.
    std::ifstream recordingFile(recordingPath);
    std::stringstream recording;
    recording << recordingFile.rdbuf();
    const auto expected = parseQuads(recording.str());
    const auto actual = parseQuads(drawn);
    // The flag also guards the indexing: the loops go on just while it is true, so rows and
    // columns are compared after their counts were found equal.
    bool same = expected.size() == actual.size();
    for (std::size_t i = 0; same && i < expected.size(); ++i) {
        same = expected[i].size() == actual[i].size();
        // The geometry tolerance grows with the value: 300 may differ by about 0.03, and a value
        // near 0 by 0.0001.
        for (std::size_t k = 0; same && k < expected[i].size(); ++k) {
            // Geometry within float rounding; colour bytes within one step.
            const double tolerance = k < 7 ? 1e-4 * (1.0 + std::abs(expected[i][k])) : 1.0;
            same = std::abs(expected[i][k] - actual[i][k]) <= tolerance;
        }
    }
    if (!same) {
        const std::string actualPath = ::testing::TempDir() + "particle_quads.actual";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the failure names it.
        std::ofstream(actualPath) << drawn;
        ADD_FAILURE() << "the quads differ from " << recordingPath << "; drawn: " << actualPath;
    }
    EXPECT_GT(actual.size(), 30u); // all three emitters are drawing
}

// --- Drawn every frame or only now and then: the same pictures ----------------------------
//
// Between draws an emitter keeps only lives and builds the rest when it is next drawn.
// Two emitters of one file, stepped by the same frame lengths and moved alike, one
// drawn every frame and one only at the moments of the row, must draw the same quads
// at those moments, to the bit: the pictures of a run cannot depend on which frames
// something looked at.
std::string exactQuads(const std::vector<Quad>& quads)
{
    std::ostringstream text;
    // Hexadecimal output loses no bits, so equal texts mean equal floats. Decimal output with few
    // digits could hide a difference in the last bits.
    text << std::hexfloat;
    for (const Quad& q : quads) {
        const AffineTransform& t = q.transform;
        text << t.a << ' ' << t.b << ' ' << t.c << ' ' << t.d << ' ' << t.tx << ' ' << t.ty << ' ' << q.size.width
             << ' ' << int(q.color.r) << ' ' << int(q.color.g) << ' ' << int(q.color.b) << ' ' << int(q.color.a)
             << '\n';
    }
    return text.str();
}

// The moments must rise strictly, because the loop waits for each one in turn and ends after the
// last; a repeated or smaller number would never be met. Together the frames must also last longer
// than the 2.5 s of emission.
struct SeenLaterCase {
    const char* name;
    std::vector<float> frameLengths; // taken in turn, round and round
    std::vector<int> moments; // the frames after which the second emitter is drawn
};
void PrintTo(const SeenLaterCase& row, std::ostream* out)
{
    *out << row.name;
}

class ParticlesSeenLater : public ParticleTest, public ::testing::WithParamInterface<SeenLaterCase> { };

TEST_P(ParticlesSeenLater, DrawWhatEveryFrameWouldHaveDrawn)
{
    const Description d =
        Description()
            .set("duration", "<real>2.5</real>")
            .set("maxParticles", "<integer>40</integer>")
            .set("emissionRate", "<real>30</real>")
            .set("life", "<real>0.8</real>")
            .set("lifeVariance", "<real>0.5</real>")
            .set("speed", "<real>80</real>")
            .set("speedVariance", "<real>30</real>")
            .set("angleVariance", "<real>180</real>")
            .set("gravityY", "<real>-200</real>")
            .set("radialAccel", "<real>15</real>")
            .set("tangentialAccel", "<real>-25</real>")
            .set("startSize", "<real>10</real>")
            .set("endSize", "<real>2</real>")
            .set("endSpin", "<real>270</real>")
            .set("endColor", "<array><real>0.2</real><real>0.3</real><real>1</real><real>0</real></array>");
    // Neither emitter joins the scene: the test calls update and draw itself, which lets it choose
    // the frame lengths and draw one without the other.
    ParticleSystem* watched = make(d);
    ParticleSystem* glanced = make(d);
    ASSERT_TRUE(watched && glanced);
    const SeenLaterCase& row = GetParam();
    RecordingRenderer everyFrame, sometimes;
    std::size_t moment = 0;
    for (int frame = 0; moment < row.moments.size(); ++frame) {
        const float dt = row.frameLengths[std::size_t(frame) % row.frameLengths.size()];
        for (ParticleSystem* p : {watched, glanced}) {
            p->update(dt);
            // Done alike for both, since the path of the emitter decides where particles are born.
            // The height runs through 40 to 46 again and again, so an emitter that caught up from
            // its latest place alone would draw something else.
            p->setPosition(p->getPositionX() + 1.5f, 40.0f + float(frame % 7));
            p->setRotation(float(frame) * 4.0f);
        }
        everyFrame.quads.clear();
        watched->draw(everyFrame, watched->getNodeToWorldTransform(), 255);
        if (frame == row.moments[moment]) {
            sometimes.quads.clear();
            glanced->draw(sometimes, glanced->getNodeToWorldTransform(), 255);
            // Compared first and fatally, so a wrong count is reported as such and not as two long
            // texts that differ.
            ASSERT_EQ(watched->getParticleCount(), glanced->getParticleCount()) << "frame " << frame;
            EXPECT_EQ(exactQuads(everyFrame.quads), exactQuads(sometimes.quads)) << "frame " << frame;
            ++moment;
        }
    }
    EXPECT_FALSE(glanced->isActive()) << "the moments reach past the emission";
}

// The rows reach past 2.5 s, some barely: in the last one four frames take 0.1 s, so frames 0 to
// 100 take 25 x 0.1 + 1/60, about 2.517 s. The uneven row also has a frame of zero length, which
// must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Moments, ParticlesSeenLater,
    ::testing::Values(SeenLaterCase{"SteadyFrames", {1.0f / 60}, {0, 1, 2, 30, 31, 97, 150, 170}},
                      SeenLaterCase{"OneLookAfterLongDark", {1.0f / 60}, {170}},
                      // A new frame length every step: many more than the emitter keeps
                      // between draws before it catches up on its own.
                      SeenLaterCase{"UnevenFrames", {1.0f / 60, 1.0f / 30, 0.005f, 0.0f, 0.02f}, {3, 80, 81, 190}},
                      SeenLaterCase{"SlowThenFast", {1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 20}, {40, 41, 100}}),
    [](const auto& row) { return std::string(row.param.name); });

// A still emitter under still parents keeps the place it worked out for its last
// emission; any change to it or to a node above it, and any move to another parent,
// must be seen by the next particle emitted.
TEST_F(ParticleTest, EachParticleStartsWhereTheEmitterStoodWhateverMovedIt)
{
    ParticleSystem* p = make(Description()
                                 .set("duration", "<real>-1</real>")
                                 .set("maxParticles", "<integer>100</integer>")
                                 .set("emissionRate", "<real>60</real>")
                                 .set("life", "<real>100</real>")
                                 .set("startSize", "<real>2</real>"));
    ASSERT_NE(p, nullptr);
    Node* grandparent = Node::create();
    Node* parent = Node::create();
    Node* elsewhere = Node::create();
    grandparent->addChild(parent);
    grandparent->addChild(elsewhere);
    parent->addChild(p);
    scene()->addChild(grandparent);
    grandparent->setPosition(100, 100);
    parent->setPosition(10, 20);
    elsewhere->setPosition(300, 10);
    elsewhere->setRotation(30);
    const std::vector<std::function<void()>> changes = {
        [] {}, // nothing moves: the same place again
        [&] { p->setPosition(5, 5); },
        [&] { parent->setPositionX(40); },
        [&] { grandparent->setPositionY(200); },
        [&] { grandparent->setScale(2.0f); },
        [&] { parent->setRotation(90); },
        [&] { grandparent->setAnchorPoint({0.5f, 0.5f}); },
        [&] { grandparent->setContentSize({100, 60}); },
        [&] { grandparent->setIgnoreAnchorPointForPosition(true); },
        [&] { p->setScale(3.0f, 0.5f); },
        [&] {
            p->retain();
            p->removeFromParent();
            elsewhere->addChild(p); // the same place in its new parent, another in the world
            p->release();
        },
        [] {},
        [&] { elsewhere->setScaleY(0.25f); },
    };
    std::vector<Vec2> expected;
    for (const auto& change : changes) {
        change();
        p->update(1.0f / 60);
        ASSERT_EQ(p->getParticleCount(), expected.size() + 1);
        expected.push_back(p->getNodeToWorldTransform().apply({0, 0}));
    }
    RecordingRenderer renderer;
    p->draw(renderer, p->getNodeToWorldTransform(), 255);
    ASSERT_EQ(renderer.quads.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The particle's centre, a square of size 2 about its emission point.
        const Vec2 centre = renderer.quads[i].transform.apply({1, 1});
        EXPECT_NEAR(centre.x, expected[i].x, 1e-3) << "particle " << i;
        EXPECT_NEAR(centre.y, expected[i].y, 1e-3) << "particle " << i;
    }
}

// --- Later emitters of a kind: the first one's timeline, then their own lives ------------
//
// An emitter like one that ran before (the same file, frame length and settings) follows
// the first one's particle counts and keeps no lives of its own until it is drawn,
// changed or runs past what the first one lived. Whatever it met, it must count, stop,
// remove itself and draw exactly as an emitter that kept every life from the start.
struct LaterEmitterCase {
    const char* name;
    int pioneerSteps; // how long the first emitter of the kind ran
    std::vector<float> frameLengths; // taken in turn, round and round
    std::vector<int> moments; // the frames after which both are drawn
    int changeAt; // the frame before which both are changed (-1: never)
    void (*change)(ParticleSystem&);
};
void PrintTo(const LaterEmitterCase& row, std::ostream* out)
{
    *out << row.name;
}

class LaterEmitters : public ParticleTest, public ::testing::WithParamInterface<LaterEmitterCase> { };

TEST_P(LaterEmitters, CountAndDrawAsEmittersKeepingEveryLife)
{
    const LaterEmitterCase& row = GetParam();
    const Description d = Description()
                              .set("duration", "<real>0.4</real>")
                              .set("maxParticles", "<integer>30</integer>")
                              .set("emissionRate", "<real>90</real>")
                              .set("life", "<real>0.5</real>")
                              .set("lifeVariance", "<real>0.3</real>")
                              .set("speed", "<real>60</real>")
                              .set("angleVariance", "<real>180</real>")
                              .set("gravityY", "<real>-100</real>")
                              .set("endSpin", "<real>90</real>");
    const float steady = row.frameLengths[0];
    RefPtr<ParticleSystem> pioneer = make(d);
    ASSERT_TRUE(pioneer);
    for (int i = 0; i < row.pioneerSteps; ++i)
        pioneer->update(steady);
    // The later one shares the pioneer's description; the reference, loaded anew, is the
    // first of its own kind and keeps every life.
    RefPtr<ParticleSystem> later = ParticleSystem::create("fx/p.plist");
    ParticleDescriptionCache::instance().removeAll();
    RefPtr<ParticleSystem> reference = ParticleSystem::create("fx/p.plist");
    ASSERT_TRUE(later && reference);
    RefPtr<Node> holders[2] = {Node::create(), Node::create()};
    holders[0]->addChild(later.get());
    holders[1]->addChild(reference.get());
    std::size_t moment = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const float dt = row.frameLengths[std::size_t(frame) % row.frameLengths.size()];
        for (ParticleSystem* p : {later.get(), reference.get()}) {
            p->setAutoRemoveOnFinish(true);
            if (frame == row.changeAt)
                row.change(*p);
            p->update(dt);
            p->setPosition(p->getPositionX() + 2.0f, 40.0f + float(frame % 5));
            p->setRotation(float(frame) * 3.0f);
        }
        ASSERT_EQ(later->getParticleCount(), reference->getParticleCount()) << "frame " << frame;
        ASSERT_EQ(later->isActive(), reference->isActive()) << "frame " << frame;
        ASSERT_EQ(later->getParent() == nullptr, reference->getParent() == nullptr) << "frame " << frame;
        if (moment < row.moments.size() && frame == row.moments[std::size_t(moment)]) {
            RecordingRenderer a, b;
            later->draw(a, later->getNodeToWorldTransform(), 255);
            reference->draw(b, reference->getNodeToWorldTransform(), 255);
            EXPECT_EQ(exactQuads(a.quads), exactQuads(b.quads)) << "frame " << frame;
            ++moment;
        }
    }
    EXPECT_EQ(later->getParent(), nullptr) << "both emitters finished and removed themselves";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaterEmitters,
    ::testing::Values(
        LaterEmitterCase{"DrawnOnceLate", 200, {1.0f / 60}, {45}, -1, nullptr},
        LaterEmitterCase{"DrawnEarlyAndOften", 200, {1.0f / 60}, {0, 1, 2, 9, 30, 31}, -1, nullptr},
        LaterEmitterCase{"NeverDrawn", 200, {1.0f / 60}, {}, -1, nullptr},
        // The first one was dropped before its particles died: the later one goes on
        // from where the timeline ends, and writes it further.
        LaterEmitterCase{"OutlivesTheFirst", 12, {1.0f / 60}, {50}, -1, nullptr},
        LaterEmitterCase{"FrameLengthChanges", 200, {1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 30}, {20, 60}, -1,
                         nullptr},
        LaterEmitterCase{"RateChangedMidway", 200, {1.0f / 60}, {40}, 10,
                         [](ParticleSystem& p) { p.setEmissionRate(200.0f); }},
        LaterEmitterCase{"StoppedMidway", 200, {1.0f / 60}, {15}, 8, [](ParticleSystem& p) { p.stopSystem(); }},
        LaterEmitterCase{"FreeThenGrouped", 200, {1.0f / 60}, {35}, 6,
                         [](ParticleSystem& p) { p.setPositionType(ParticlePositionType::Grouped); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ParticleTest, TextureMayBeASpriteFrame)
{
    content.writePng("fx/sheet.png", 32, 32);
    content.writeAtlas("fx/sheet.plist", {{"spark.png", "{{8,8},{6,6}}"}}, "sheet.png");
    // Loaded before the emitter is made, because creation already looks up the picture and gives
    // null if there is none. No image file called spark.png is written, so the name can be found
    // just as a frame.
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("fx/sheet.plist"));
    ParticleSystem* p = make(Description().set("texture", "<string>spark.png</string>"));
    ASSERT_NE(p, nullptr);
    scene()->addChild(p);
    director().stepSeconds(0.2);
    std::vector<Quad> quads = draw();
    ASSERT_FALSE(quads.empty());
    // The frame's rectangle in the sheet, not the whole 32 x 32 picture.
    EXPECT_EQ(quads[0].textureRect, (Rect{8, 8, 6, 6}));
}

struct BadDescription {
    const char* name;
    std::string text;
};
void PrintTo(const BadDescription& row, std::ostream* out)
{
    *out << row.name;
}

class ParticleRefuses : public ParticleTest, public ::testing::WithParamInterface<BadDescription> { };

// The text is written as it stands, without make, so that rows which are no dictionary at all can
// be tested as well.
TEST_P(ParticleRefuses, GivingNull)
{
    content.write("fx/bad.plist", GetParam().text);
    EXPECT_EQ(ParticleSystem::create("fx/bad.plist"), nullptr);
}

// Apart from the first two, a row changes one key of the default description, which is valid, so
// that key is the reason for the null. The speed of 1e300 fits a double but not a float, whose
// largest value is about 3.4e38. The texts are built before a test's SetUp runs, so they may not
// use the fixture's folder.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, ParticleRefuses,
    ::testing::Values(
        BadDescription{"NotAPlist", "texture = dot.png"},
        BadDescription{"RootIsAnArray", "<plist><array><real>1</real></array></plist>"},
        BadDescription{"NoTexture", Description().drop("texture").text()},
        BadDescription{"NoDuration", Description().drop("duration").text()},
        BadDescription{"NoMaxParticles", Description().drop("maxParticles").text()},
        BadDescription{"NoEmissionRate", Description().drop("emissionRate").text()},
        BadDescription{"NoLife", Description().drop("life").text()},
        BadDescription{"DurationIsText", Description().set("duration", "<string>long</string>").text()},
        BadDescription{"NegativeMaxParticles", Description().set("maxParticles", "<integer>-1</integer>").text()},
        BadDescription{"AbsurdMaxParticles", Description().set("maxParticles", "<integer>1000000000</integer>").text()},
        BadDescription{"NegativeRate", Description().set("emissionRate", "<real>-3</real>").text()},
        BadDescription{"HugeSpeed", Description().set("speed", "<real>1e300</real>").text()},
        BadDescription{"PositionTypeThree", Description().set("positionType", "<integer>3</integer>").text()},
        BadDescription{
            "ColourOfThree",
            Description().set("startColor", "<array><real>1</real><real>1</real><real>1</real></array>").text()},
        BadDescription{
            "ColourOfText",
            Description()
                .set("endColor", "<array><real>1</real><real>1</real><real>1</real><string>a</string></array>")
                .text()},
        BadDescription{"AdditiveIsText", Description().set("blendAdditive", "<string>yes</string>").text()},
        BadDescription{"TextureMissing", Description().set("texture", "<string>absent.png</string>").text()},
        BadDescription{"TextureEmpty", Description().set("texture", "<string></string>").text()}),
    [](const auto& row) { return std::string(row.param.name); });

// Here there is no file to read, unlike the rows above, where the file exists and its content is
// refused.
TEST_F(ParticleTest, MissingFileGivesNull)
{
    EXPECT_EQ(ParticleSystem::create("fx/absent.plist"), nullptr);
}

} // namespace
} // namespace zen::test
