// The boards play brings in: the application's table makes each board of its kind, and
// the application fills the table when it starts, whatever was installed before.
#include "app/GameApp.h"
#include "app/PlayBoards.h"
#include "boards/BeginLevelLayer.h"
#include "boards/EndLevelLayer.h"
#include "boards/PlaySuspendLayer.h"
#include "boards/TargetShowLayer.h"
#include "boards/WatchAdLayer.h"
#include "menus/ModeChooseLayer.h"
#include "play/PlayBoards.h"
#include "support/GameStage.h"

#include <gtest/gtest.h>

namespace {

template <class Board>
bool IsA(const zen::Node* node)
{
    return dynamic_cast<const Board*>(node) != nullptr;
}

// The mode choice comes as a scene holding its layer.
bool IsModeChooseScene(const zen::Node* node)
{
    return IsA<zen::Scene>(node) && node->getChildrenCount() == 1 && IsA<ModeChooseLayer>(node->getChildren().front());
}

struct BoardCase {
    const char* name;
    zen::Node* (*make)();
    bool (*isKind)(const zen::Node*);
};

const BoardCase kBoardCases[] = {
    {"BeginLevel", []() -> zen::Node* { return CreateBeginLevelLayer(); }, IsA<BeginLevelLayer>},
    {"TargetShow", []() -> zen::Node* { return CreateTargetShowLayer(); }, IsA<TargetShowLayer>},
    {"PlaySuspend", []() -> zen::Node* { return CreatePlaySuspendLayer(); }, IsA<PlaySuspendLayer>},
    {"WatchAd", []() -> zen::Node* { return CreateWatchAdLayer(); }, IsA<WatchAdLayer>},
    {"EndLevel", []() -> zen::Node* { return CreateEndLevelLayer(); }, IsA<EndLevelLayer>},
    {"ModeChoose", []() -> zen::Node* { return CreateModeChooseScene(); }, IsModeChooseScene},
};

class GameBoardFactories : public ::testing::TestWithParam<BoardCase> {
protected:
    GameStage m_Stage;
};

TEST_P(GameBoardFactories, MakeABoardOfTheirOwnKind)
{
    ASSERT_TRUE(m_Stage.startPlay(2, 5));
    const BoardCase& c = GetParam();
    zen::Node* made = c.make();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(c.isKind(made));
    EXPECT_EQ(IsEndLevelLayer(made), IsA<EndLevelLayer>(made));
}

INSTANTIATE_TEST_SUITE_P(EachBoard, GameBoardFactories, ::testing::ValuesIn(kBoardCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The HUD asks of whatever holds the board's tag, which may be nothing.
TEST(GameBoardFactoriesEndLevel, NoNodeIsNoResultBoard)
{
    EXPECT_FALSE(IsEndLevelLayer(nullptr));
}

// Restores the table a test empties.
class EmptiedBoards {
public:
    EmptiedBoards()
        : m_Saved(InstalledPlayBoardFactories())
    {
        InstallPlayBoardFactories({});
    }
    ~EmptiedBoards() { InstallPlayBoardFactories(m_Saved); }
    EmptiedBoards(const EmptiedBoards&) = delete;
    EmptiedBoards& operator=(const EmptiedBoards&) = delete;

private:
    PlayBoardFactories m_Saved;
};

TEST(PlayBoardTable, EmptyMakesNothing)
{
    EmptiedBoards emptied;
    EXPECT_EQ(CreateTargetShowLayer(), nullptr);
    EXPECT_EQ(CreateModeChooseScene(), nullptr);
    EXPECT_FALSE(IsEndLevelLayer(nullptr));
}

// The tests install the boards for themselves; the game has only the application's.
TEST(PlayBoardTable, TheApplicationInstallsTheBoardsWhenItStarts)
{
    EmptiedBoards emptied;
    GameStage::Options options;
    options.launchApp = true;
    GameStage stage(options);
    const PlayBoardFactories& installed = InstalledPlayBoardFactories();
    const PlayBoardFactories game = GamePlayBoardFactories();
    EXPECT_EQ(installed.beginLevel, game.beginLevel);
    EXPECT_EQ(installed.targetShow, game.targetShow);
    EXPECT_EQ(installed.playSuspend, game.playSuspend);
    EXPECT_EQ(installed.watchAd, game.watchAd);
    EXPECT_EQ(installed.endLevel, game.endLevel);
    EXPECT_EQ(installed.isEndLevel, game.isEndLevel);
    EXPECT_EQ(installed.modeChoose, game.modeChoose);
}

} // namespace
