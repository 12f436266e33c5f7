// Clear-the-screen sets: the formation strings, placing a formation, the row of
// bouncing fruits, the choice of a formation by level; and the bonus stage start.
#include "core/GameRandom.h"
#include "play/PlayingGameLayer.h"

#include "PlayFixture.h"
#include "RandSeeds.h"

#include "core/GameGlobalMgr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "support/TempFolder.h"
#include "engine/node/ParticleSystem.h"
#include "play/PlayTimers.h"

#include <gtest/gtest.h>

using namespace play_test;

namespace {

// Each separator closes a piece, so ",," gives two empty ones, while the text after the last
// separator counts only if it is not empty: "1,2," gives two pieces and an empty text gives none.
TEST(SeperateStringArr, SplitsAtEverySeparatorAndDropsAnEmptyTail)
{
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"1,2,", {"1", "2"}}, {"1,,2", {"1", "", "2"}},       {"", {}}, {"5", {"5"}}, {",1", {"", "1"}},
        {",,", {"", ""}},     {"10,20,1", {"10", "20", "1"}},
    };
    for (const Case& c : cases) {
        // The stale entry must be gone afterwards: the split replaces what its output held, where
        // TransferStringToIntArr below adds to it.
        std::vector<std::string> pieces{"left over"};
        PlayingGameLayer::SeperateStringArr(c.text, pieces, ',');
        EXPECT_EQ(pieces, c.pieces) << '"' << c.text << '"';
    }
}

// The 9 already in the vector stays in front, so a caller that wants the numbers of one string
// alone must pass an empty vector. An empty piece still takes its place, as 0, which keeps later
// numbers in their positions. " 7x" reads as 7: the leading space and the trailing letter do no
// harm.
TEST(TransferStringToIntArr, AppendsTheNumbersOfEveryPiece)
{
    std::vector<int> numbers{9};
    PlayingGameLayer::TransferStringToIntArr("1,,2", numbers);
    PlayingGameLayer::TransferStringToIntArr(" 7x,-3,", numbers);
    EXPECT_EQ(numbers, (std::vector<int>{9, 1, 0, 2, 7, -3}));
}

using FormationTest = PlayLayerTest;

TEST_F(FormationTest, AFormationPlacesOneFruitPerWholeGroupOfThree)
{
    m_Layer->stateForTests().m_NeedCutType = 4;
    // Read as x, y and code: code 1 stands for m_NeedCutType, here 4, and code 2 for a bomb. Ten
    // numbers make three groups, and the lone 999 is left over and ignored.
    m_Layer->stateForTests().m_FormationList = {200, 300, 1, 400, 300, 2, 600, 300, 1, 999};
    m_Layer->AddFruitListScreen();
    ASSERT_EQ(m_Layer->state().m_FlyingFruits.size(), 3u);
    const int kinds[] = {4, kKindBomb, 4};
    int i = 0;
    // Positions and kinds are checked by index, so this relies on the map giving its entries in
    // the order they were placed.
    for (const FlyingFruitMap::Entry& e : m_Layer->stateForTests().m_FlyingFruits) {
        EXPECT_EQ(e.sprite->getPosition(), zen::Vec2(200.0f + 200.0f * i, 300.0f));
        EXPECT_EQ(e.data.Num, kinds[i]);
        EXPECT_EQ(e.sprite->getNumberOfRunningActions(), 1u) << "it spins in place";
        const bool sparks =
            !e.sprite->getChildren().empty() && dynamic_cast<zen::ParticleSystem*>(e.sprite->getChildren().front());
        EXPECT_EQ(sparks, e.data.Num == kKindBomb);
        ++i;
    }
    EXPECT_EQ(m_Layer->state().m_BombCount, 0) << "a formation's bombs come from the file";
}

TEST_F(FormationTest, ShortListsAndUnknownCodesPlaceNothing)
{
    m_Layer->stateForTests().m_NeedCutType = 4;
    // Two numbers do not fill a group, so an x and a y without a code place nothing.
    m_Layer->stateForTests().m_FormationList = {200, 300};
    m_Layer->AddFruitListScreen();
    EXPECT_TRUE(m_Layer->state().m_FlyingFruits.empty());
    // Both groups are whole, but 3 and 0 name no fruit, so each group is passed over.
    m_Layer->stateForTests().m_FormationList = {200, 300, 3, 400, 300, 0};
    m_Layer->AddFruitListScreen();
    EXPECT_TRUE(m_Layer->state().m_FlyingFruits.empty());
}

TEST_F(FormationTest, ARowStandsAcrossTheFieldWithAtMostItsBombs)
{
    struct Case {
        int length, limit;
        float lastX;
    };
    // The first fruit stands at 260 and each next one 80 further right, so the last is at 260 + 80
    // * (length - 1): 740 for seven fruits, 660 for six.
    for (const Case c : {Case{7, 0, 740}, Case{6, 2, 660}, Case{7, 1, 740}}) {
        // Bombs fall into the row by chance, so thirty seeds try the limit, which is checked as an
        // upper bound and not as an exact number.
        for (unsigned seed = 1; seed <= 30; ++seed) {
            Start(2, 9, seed);
            m_Layer->stateForTests().m_NeedCutType = 4;
            m_Layer->stateForTests().m_NeedCutTotal = c.length;
            m_Layer->stateForTests().m_BombCount = 0;
            m_Layer->stateForTests().m_BombLimit = c.limit;
            m_Layer->CreateAllFruitOnce();
            ASSERT_EQ(m_Layer->state().m_FlyingFruits.size(), std::size_t(c.length));
            int bombs = 0;
            float x = 260.0f;
            for (const FlyingFruitMap::Entry& e : m_Layer->stateForTests().m_FlyingFruits) {
                EXPECT_EQ(e.sprite->getPositionX(), x);
                bombs += e.data.Num == kKindBomb;
                x += 80.0f;
            }
            // The loop has moved x one step past the last fruit.
            EXPECT_EQ(x - 80.0f, c.lastX);
            EXPECT_LE(bombs, c.limit);
            // Unlike a formation's bombs, those of a row are added to m_BombCount.
            EXPECT_EQ(m_Layer->state().m_BombCount, bombs);
        }
    }
}

TEST_F(FormationTest, TheLevelChoosesAmongItsFormationStrings)
{
    const auto list = zen::dictionaryFromFile("ClearAllList.plist");
    ASSERT_TRUE(list);
    const zen::PlistValue& strings = list->get("PositionList");
    // The highest index the cases below can reach is 19, from level 21 with modulus 20 and offset
    // 0.
    ASSERT_GE(strings.size(), 20u);
    struct Case {
        int level, modulus, offset;
    };
    // The modulus is how many strings a level chooses among and the offset is the first of them:
    // level 12 takes strings 8 to 14, level 18 takes 8 to 17.
    for (const Case c : {Case{3, 3, 0}, Case{6, 8, 0}, Case{12, 7, 8}, Case{18, 10, 8}, Case{21, 20, 0}}) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            m_Layer->stateForTests().m_CurLevel = c.level;
            m_Layer->stateForTests().m_FormationList.clear();
            // Works out the choice from the first draw of this seed: at level 12 a draw of 9 gives
            // 9 % 7 + 8, string 10.
            const int index = DrawsOf(seed, 1)[0] % c.modulus + c.offset;
            std::vector<int> expected;
            PlayingGameLayer::TransferStringToIntArr(strings.get(std::size_t(index)).asString(), expected);
            // Seeded right before the call, so that CreateFruitList gets the very draw the index
            // was worked out from.
            SeedGameRand(seed);
            m_Layer->CreateFruitList();
            EXPECT_EQ(m_Layer->state().m_FormationList, expected) << "level " << c.level << ", string " << index;
        }
    }
}

TEST_F(FormationTest, AFormationListChangedUnderTheGameIsReadAgainOnceTheContentIsSaidToChange)
{
    // The list is parsed once and kept: what keeps it must not outlive the content.
    zen::test::TempFolder folder;
    auto& files = zen::FileUtils::instance();
    const std::vector<std::string> oldPaths = files.getSearchPaths();
    std::vector<std::string> paths = oldPaths;
    // The folder goes in front of the game's own paths, so its ClearAllList.plist is found first.
    paths.insert(paths.begin(), folder.path().string() + "/");
    const auto write = [&folder](const std::string& formation) {
        std::string strings;
        // Level 21 picks one of twenty strings by chance; with all twenty equal the result is
        // known whichever is drawn.
        for (int i = 0; i < 20; ++i)
            strings += "<string>" + formation + "</string>";
        folder.write("ClearAllList.plist", "<plist version=\"1.0\"><dict><key>PositionList</key><array>" +
                                               strings + "</array></dict></plist>");
    };
    const auto formation = [this] {
        m_Layer->stateForTests().m_CurLevel = 21;
        m_Layer->stateForTests().m_FormationList.clear();
        m_Layer->CreateFruitList();
        return m_Layer->state().m_FormationList;
    };
    write("1,2,1");
    files.setSearchPaths(paths);
    EXPECT_EQ(formation(), (std::vector<int>{1, 2, 1}));
    write("3,4,2");
    files.purgeCachedEntries();
    EXPECT_EQ(formation(), (std::vector<int>{3, 4, 2})) << "after a purge";
    write("5,6,1");
    // The paths are the same as before: setting them must drop the parsed list even when they do
    // not differ.
    files.setSearchPaths(paths);
    EXPECT_EQ(formation(), (std::vector<int>{5, 6, 1})) << "after the paths were set";
    // FileUtils is shared by the whole process, so the old paths must be put back for later tests.
    // The checks above are EXPECTs, which do not return early and skip this.
    files.setSearchPaths(oldPaths);
    EXPECT_NE(formation(), (std::vector<int>{5, 6, 1})) << "the game's own list again";
}

TEST_F(FormationTest, AClearTheScreenStartPutsItsWholeSetOnTheField)
{
    for (int pattern : {0, 1, 2}) {
        Start(2, 5, 3);
        m_Layer->stateForTests().m_TargetType = TargetType::ClearScreen;
        m_Layer->stateForTests().m_PatternIndex = pattern;
        m_Layer->stateForTests().m_NeedCutType = 4;
        m_Layer->StartPlayGame();
        EXPECT_FALSE(m_Layer->state().m_FlyingFruits.empty()) << "pattern " << pattern;
        // The set is complete from the start, so the timer that throws further fruits must not
        // run.
        EXPECT_FALSE(m_Layer->isScheduled(PlayTimer::kProduceFruits));
        EXPECT_EQ(m_Layer->state().m_BombLimit, 1);
        // Pattern 0 puts out exactly m_NeedCutTotal fruits; for patterns 1 and 2 the test asks
        // just for a field that is not empty.
        if (pattern == 0) {
            EXPECT_EQ(m_Layer->state().m_FlyingFruits.size(), std::size_t(m_Layer->state().m_NeedCutTotal));
        }
    }
}

// --- Bonus stage ---------------------------------------------------------------------------

TEST(BonusStage, StartsWithTheGiantFruitAndZeroOneOrTwoFireEffects)
{
    struct Case {
        int level, fires;
    };
    for (const Case c : {Case{1001, 0}, Case{1002, 1}, Case{1003, 2}, Case{1004, 0}}) {
        GameStage stage;
        PlayingGameLayer* layer = stage.startPlay(2, c.level);
        ASSERT_TRUE(layer);
        // The stage opens about a second after the start: nothing is on the field at 0.9 s, and
        // the giant fruit is there at 1.1 s.
        stage.stepSeconds(0.9);
        EXPECT_TRUE(layer->state().m_FlyingFruits.empty());
        stage.stepSeconds(0.2);
        EXPECT_EQ(Count(stage.sounds(), "ZS_Fire.mp3"), c.fires) << "level " << c.level;
        ASSERT_EQ(layer->state().m_FlyingFruits.size(), 1u);
        EXPECT_EQ(layer->state().m_FlyingFruits.begin()->data.Num, kKindGiant);
        EXPECT_EQ(layer->state().m_KnifeNum, 500);
        EXPECT_TRUE(layer->IsTouchEnabled());
        // The opening happens once, so its timer must be gone by now.
        EXPECT_FALSE(layer->isScheduled(PlayTimer::kBonusTimeStart));
        EXPECT_TRUE(layer->getChildByTag(kTagFloor));
        EXPECT_TRUE(layer->getChildByTag(kTagPillar));
    }
}

} // namespace
