// PlayingGameLayer: creation, the way into play, the pause button and the Back key.
#include "play/PlayingGameLayer.h"

#include "core/GameKinds.h"
#include "core/GameRandom.h"
#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "core/host/HostBridge.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "hud/PlayNumLayer.h"
#include "play/PlayBoards.h"
#include "play/LeaderSprite.h"
#include "play/PlayRules.h"
#include "play/PlayTimers.h"
#include "play/PlaySounds.h"

#include <cstdlib>

namespace {

// A mode 1 run has this fixed knife budget instead of one from the level generator.
constexpr int kModeOneKnives = 500;

} // namespace

// --- Scene and creation -------------------------------------------------------------

zen::Scene* PlayingGameLayer::scene()
{
    zen::Scene* scene = zen::Scene::create();
    if (!scene)
        return nullptr;
    // A layer that fails to create leaves the scene without one, so a caller looking it up by
    // kTagPlayLayer must check for null, as CreatePlayStartScene does.
    if (PlayingGameLayer* layer = create()) {
        scene->addChild(layer, 2, kTagPlayLayer);
        layer->setScale(1.0f);
    }
    return scene;
}

PlayingGameLayer* PlayingGameLayer::create()
{
    return zen::create<PlayingGameLayer>();
}

PlayingGameLayer::~PlayingGameLayer()
{
    // The destructor's body runs before any member or base is torn down, so both containers are
    // emptied while the layer is still a working node.
    m_State.m_FlyingFruits.clear();
    m_State.m_FlyingKnives.clear();
}

// The order matters. The mode is read first because the rules depend on it, and the rules come
// before LevelPlayingGame and LoadScene, which choose by level, target and pattern. Only a failed
// base init returns false; a child that cannot be made is left out and its pointer stays null.
bool PlayingGameLayer::init()
{
    if (!zen::Layer::init())
        return false;
    m_WinSize = zen::Director::instance().getWinSize();
    GameGlobalMgr* global = GameGlobalMgr::instance();

    m_State.m_GameMode = global->GetGameMode();
    m_State.m_CutCount = 0;
    m_State.m_TimeTicks = 0;
    m_State.m_ContinueShown = 0;

    zen::SpriteFrameCache::instance().addSpriteFramesWithFile("FruitSource.plist");
    // Clears a gift left from an earlier level, so TakeGift can only grant one set after this
    // point.
    global->SetGiftType(0);
    SetUpLevelRules();

    HostBridge::GoogleRemoveBanner();
    HostBridge::GoogleLoadAds();

    LevelPlayingGame();

    m_State.m_IsAiming = false;
    // The score is zeroed during creation, so a run that begins with points has to call
    // StartWithScore afterwards.
    m_State.m_CurrentScore = 0;
    m_State.m_CompletePercent = 0;
    m_State.m_ComboCount = 0;

    LoadScene();
    LoadLeaderKnife();

    m_State.m_LifeNum = global->GetModeLife();

    AddPauseButton();
    setKeyboardEnabled(true);
    // The clock, like the score and lives above, is filled in before the HUD is created from the
    // state. A length of 90 seconds becomes 1 minute 30.
    m_State.m_Clock.Start(LevelClockSeconds(global->GetCurrentLevel(), global->GetTimeTotal()));
    m_PlayNumLayer = PlayNumLayer::create(m_State);
    if (m_PlayNumLayer) {
        m_PlayNumLayer->setPosition(0.0f, 0.0f);
        addChild(m_PlayNumLayer, 3, kTagHud);
    }
    AddTouchListener();

    CSoundMgr::instance()->StopCurrentBgMusic(true);
    return true;
}

// Mode 1 gets fixed rules and returns early, leaving m_CurLevel at 0. Any other mode copies the
// global level number, then either waits on the bonus timer or loads the generated rules. A bonus
// stage skips LoadParamsOfGame.
void PlayingGameLayer::SetUpLevelRules()
{
    GameGlobalMgr* global = GameGlobalMgr::instance();
    if (m_State.m_GameMode == GameMode::ScoreGame) {
        m_State.m_LimitType = LimitType::Knives;
        m_State.m_KnifeNum = kModeOneKnives;
        m_State.m_TargetType = TargetType::CutFruit;
        m_State.m_PatternIndex = 0;
        global->SetKnifeTotal(kModeOneKnives);
        return;
    }
    m_State.m_CurLevel = global->GetCurrentLevel();
    if (IsBonusStage(m_State.m_CurLevel))
        ScheduleEvery(&PlayingGameLayer::BonusTimeStartPlay, PlayTimer::kBonusTimeStartEvery,
                      PlayTimer::kBonusTimeStart);
    else
        LoadParamsOfGame();
}

void PlayingGameLayer::AddPauseButton()
{
    auto* pauseItem = zen::MenuItemImage::create("suspend.png", "suspend01.png",
                                                 [this](zen::Ref* sender) { PlayPauseLayerCall(sender); });
    if (!pauseItem)
        return;
    pauseItem->setScale(1.3f);
    pauseItem->setPosition(35.0f, 44.0f);
    zen::Menu* menu = zen::Menu::create({pauseItem});
    if (!menu)
        return;
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, 1, kTagPauseMenu);
    // The opacity must be 0 before the fade starts, or the button would show at full strength
    // first.
    menu->setOpacity(0);
    menu->runAction(zen::FadeIn::create(0.3f));
    // A level-mode level can be paused only once its target board has gone.
    if (m_State.m_GameMode == GameMode::Levels)
        menu->setEnabled(false);
}

void PlayingGameLayer::AddTouchListener()
{
    m_TouchListener = zen::EventListenerTouchOneByOne::create();
    m_TouchListener->setSwallowTouches(true);
    m_TouchListener->onTouchBegan = [this](zen::Touch* touch) { return onTouchBegan(touch); };
    m_TouchListener->onTouchMoved = [this](zen::Touch* touch) { onTouchMoved(touch); };
    m_TouchListener->onTouchEnded = [this](zen::Touch* touch) { onTouchEnded(touch); };
    // Takes over the flag SetTouchEnabled stored before the listener existed. Mode 1 has already
    // asked for touches by now; without this line that request would be lost.
    m_TouchListener->setEnabled(m_TouchEnabled);
    zen::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(m_TouchListener.get(), this);
}

void PlayingGameLayer::LoadScene()
{
    if (zen::Sprite* backdrop = zen::Sprite::create("changjing.png")) {
        backdrop->setPosition(m_WinSize.width * 0.5f, m_WinSize.height * 0.5f);
        addChild(backdrop, -1);
    }

    // Neither mode 1 nor a bonus stage begins with a floor, and returning here also leaves the
    // random sequence untouched.
    if (m_State.m_GameMode == GameMode::ScoreGame || IsBonusStage(m_State.m_CurLevel))
        return;
    // A clear-the-screen level goes without the floor only when its pattern is not 0, its level is
    // at least 9 and the first draw is odd. Level 12 with pattern 1 has no floor on a draw of 7
    // but has one on 8; level 5 has one on either. Other targets have it only with patterns 3 and
    // 4.
    if (m_State.m_TargetType == TargetType::ClearScreen) {
        const int a = GameRand();
        GameRand(); // drawn and not used: the sequence after it depends on this draw
        if (m_State.m_PatternIndex != 0 && m_State.m_CurLevel >= 9 && a % 2 == 1)
            return;
    } else if (m_State.m_PatternIndex != 3 && m_State.m_PatternIndex != 4) {
        return;
    }

    if (zen::Sprite* floor = zen::Sprite::createWithSpriteFrameName("ui_barracade_floor.png")) {
        // Sinks the floor 20 units below the bottom edge: a picture 100 high is centred at y 30
        // and reaches from -20 to 80.
        floor->setPosition(m_WinSize.width * 0.5f, floor->getContentSize().height * 0.5f - 20.0f);
        addChild(floor, 0, kTagFloor);
    }
}

void PlayingGameLayer::LoadLeaderKnife()
{
    // The pointer stays null if creation fails, which is why StartPlayGame checks it before
    // spinning the knife.
    m_LeaderKnife = LeaderSprite::create();
    if (!m_LeaderKnife)
        return;
    m_LeaderKnife->setRotation(-30.0f);
    m_LeaderKnife->setAnchorPoint({0.5f, 0.5f});
    m_LeaderKnife->setScale(0.8f);
    m_LeaderKnife->setPosition(100.0f, 240.0f);
    addChild(m_LeaderKnife, 1);
}

// --- The way into play --------------------------------------------------------------

void PlayingGameLayer::LevelPlayingGame()
{
    // Mode 1 has no board to wait for, so its producer, clock, touches and flight tick start
    // during creation. A level-mode level starts the same things in StartPlayGame.
    if (m_State.m_GameMode == GameMode::ScoreGame) {
        CSoundMgr::instance()->PlayEffect(PlaySound::kGameReady);
        ScheduleEvery(&PlayingGameLayer::ProduceFruitsSchedule, PlayTimer::kProduceFruitsEvery,
                      PlayTimer::kProduceFruits);
        ScheduleEvery(&PlayingGameLayer::Update_Time_Flow, PlayTimer::kUpdateTimeFlowEvery, PlayTimer::kUpdateTimeFlow);
        // Called from init, this only stores the flag, since the listener is made later in
        // AddTouchListener.
        SetTouchEnabled(true);
        ScheduleEvery(&PlayingGameLayer::FlyingCheckSchedule, PlayTimer::kFlyingCheckEvery, PlayTimer::kFlyingCheck);
        if (GameGlobalMgr::instance()->GetTipsTime() == 1)
            ScheduleEvery(&PlayingGameLayer::FingerTipsShow, PlayTimer::kFingerTipsEvery, PlayTimer::kFingerTips);
        return;
    }
    // The bonus stage starts on its own timer; a mode other than 1 or 2 starts nothing.
    if (m_State.m_GameMode != GameMode::Levels || IsBonusStage(m_State.m_CurLevel))
        return;

    if (HostBridge::GetGiftADStatus() == 1 && m_State.m_CurLevel >= 4) {
        if (zen::Layer* intro = CreateBeginLevelLayer()) {
            // Starts the intro above its resting place: one 480 high begins at y 720 and drops to
            // 0.
            intro->setPosition(0.0f, intro->getContentSize().height * 0.5f + 480.0f);
            addChild(intro, 4, kTagBoard);
            intro->runAction(zen::MoveTo::create(0.6f, {0.0f, 0.0f}));
            return;
        }
        // Without the intro board nothing would bring in the target board.
    }
    ScheduleOnceAfter(&PlayingGameLayer::ShowTargetLayer, PlayTimer::kShowTargetLayerAfter,
                      PlayTimer::kShowTargetLayer);
}

void PlayingGameLayer::ShowTargetLayer(float)
{
    zen::Layer* board = CreateTargetShowLayer();
    if (!board)
        return;
    // Enters from the left, runs 30 units past its place in 0.5 s and settles back in 0.2 s. While
    // it is up, its kTagFrontBoard tag makes PlayPauseLayerCall refuse to pause.
    board->setPosition(-800.0f, -30.0f);
    addChild(board, 3, kTagFrontBoard);
    board->runAction(
        zen::Sequence::create({zen::MoveTo::create(0.5f, {30.0f, -30.0f}), zen::MoveTo::create(0.2f, {0.0f, -30.0f})}));
}

// Starts a level-mode level once its boards are done. The fruits and bomb budget are set up before
// the producer is scheduled, and the gift comes last so that it adds to counts already in place.
void PlayingGameLayer::StartPlayGame()
{
    CSoundMgr::instance()->PlayEffect(PlaySound::kGameReady);

    if (m_State.m_GameMode == GameMode::Levels &&
        (m_State.m_TargetType == TargetType::ClearScreen || m_State.m_PatternIndex != 2)) {
        // Drawn before the level is tested, so the random sequence moves on by one whether or not
        // a barricade comes. Levels 1 and 2 get none here, 3 to 7 always do, and from 8 on it
        // takes an even draw: level 8 gets one on 6, not on 5.
        const int a = GameRand();
        if (m_State.m_CurLevel >= 3 && (m_State.m_CurLevel < 8 || a % 2 == 0))
            ChangeDangBoard(0);
    }

    if (m_PlayNumLayer)
        m_PlayNumLayer->StartGameShowLevel(0.0f);

    SetUpFruitsOfLevel();

    // Relies on the order of TargetType: kinds below CutFruit get their whole set from
    // SetUpFruitsOfLevel and need no producer.
    if (m_State.m_TargetType >= TargetType::CutFruit)
        ScheduleEvery(&PlayingGameLayer::ProduceFruitsSchedule, PlayTimer::kProduceFruitsInLevelEvery,
                      PlayTimer::kProduceFruits);
    ScheduleEvery(&PlayingGameLayer::Update_Time_Flow, PlayTimer::kUpdateTimeFlowEvery, PlayTimer::kUpdateTimeFlow);

    // 1100 degrees is three full turns and 20 degrees more, spread over the same 1.1 s as the
    // knife loading below.
    if (m_LeaderKnife)
        m_LeaderKnife->runAction(zen::RotateBy::create(1.1f, 1100.0f));

    // The repeating timer can fire at 0.3, 0.6 and 0.9 s before the one-shot comes at 1.1 s.
    // Changing one interval alone changes how many times it fires.
    if (m_State.m_LimitType == LimitType::Knives) {
        ScheduleEvery(&PlayingGameLayer::FlyingAddSchedule, PlayTimer::kFlyingAddEvery, PlayTimer::kFlyingAdd);
        ScheduleOnceAfter(&PlayingGameLayer::FlyingAddScheduleEnd, PlayTimer::kFlyingAddEndAfter,
                          PlayTimer::kFlyingAddEnd);
    }

    if (m_PlayNumLayer)
        m_PlayNumLayer->ShakeTheLimite();

    SetTouchEnabled(true);
    ScheduleEvery(&PlayingGameLayer::FlyingCheckSchedule, PlayTimer::kFlyingCheckEvery, PlayTimer::kFlyingCheck);
    if (GameGlobalMgr::instance()->GetTipsTime() == 1)
        ScheduleEvery(&PlayingGameLayer::FingerTipsShow, PlayTimer::kFingerTipsEvery, PlayTimer::kFingerTips);

    // Undoes the disabling in AddPauseButton; without it a level-mode level could not be paused.
    SetPauseMenuEnabled(true);

    TakeGift();
}

void PlayingGameLayer::SetUpFruitsOfLevel()
{
    m_State.m_BombCount = 0;
    if (m_State.m_TargetType >= TargetType::CutFruit) {
        // With pattern 3 the bomb limit is 1 below level 8 and 2 from there on; other patterns get
        // 50.
        m_State.m_BombLimit = m_State.m_PatternIndex == 3 ? (m_State.m_CurLevel < 8 ? 1 : 2) : 50;
        return;
    }
    // The row length of a clear-the-screen set; it stays in the layer.
    m_State.m_NeedCutTotal = GameRand() % 2 + 6;
    // Level 3 gets no bombs, levels 4 to 15 one, and 16 and above two. The limit is set before the
    // calls below build the fruits. The row length drawn above is 6 or 7.
    m_State.m_BombLimit = m_State.m_CurLevel >= 16 ? 2 : (m_State.m_CurLevel >= 4 ? 1 : 0);
    if (m_State.m_PatternIndex == 0) {
        CreateAllFruitOnce();
    } else {
        CreateFruitList();
        AddFruitListScreen();
    }
}

void PlayingGameLayer::TakeGift()
{
    // The level intro's gift: ten more seconds, or five more knives.
    m_State.m_GiftType = GameGlobalMgr::instance()->GetGiftType();
    // AddTime updates the display itself, while the knife gift has to tell the HUD separately. Any
    // other gift value, 0 included, grants nothing.
    if (m_State.m_GiftType == 2) {
        AddTime(10);
    } else if (m_State.m_GiftType == 1) {
        m_State.m_KnifeNum += 5;
        if (m_PlayNumLayer)
            m_PlayNumLayer->UpdateKnifeNum(m_State.m_KnifeNum);
    }
}

// --- Pause and Back -----------------------------------------------------------------

void PlayingGameLayer::StartWithScore(int score)
{
    // Must follow init, which zeroes the score. The layer, the global total and the HUD are set
    // together so that they agree.
    m_State.m_CurrentScore = score;
    GameGlobalMgr::instance()->SetTotalScore(score);
    if (m_PlayNumLayer)
        m_PlayNumLayer->ShowScore(score);
}

void PlayingGameLayer::PlayPauseLayerCall(zen::Ref*)
{
    // One board in front at a time: no pause over another board, nor over itself.
    if (m_PlayHold.isHolding() || getChildByTag(kTagFrontBoard) || getChildByTag(kTagBoard))
        return;
    SetPauseMenuEnabled(false);
    // Saved before touches are switched off; one line later it would always record false.
    m_TouchBeforePause = m_TouchEnabled;
    SetTouchEnabled(false);
    // Not the layer alone: its fruits, knives, effects, particles and HUD run their own
    // actions and timers, and a fruit left flying during a pause would be lost. The
    // board comes after the hold and runs on.
    m_PlayHold.hold(*this);
    zen::Layer* board = CreatePlaySuspendLayer();
    if (!board) {
        // Nothing could ever resume play: carry on instead.
        ContinuePlayingGame();
        return;
    }
    // Slides down from above at order 5, over the HUD at 3 and the intro at 4.
    board->setPosition(0.0f, 700.0f);
    addChild(board, 5, kTagFrontBoard);
    board->runAction(zen::MoveTo::create(0.3f, {0.0f, 0.0f}));
}

void PlayingGameLayer::onKeyReleased(zen::KeyCode key)
{
    if (key != zen::KeyCode::Back)
        return;
    // Back silences the effects even when the level is not left.
    CSoundMgr::instance()->StopAllEffect();
    // Back leaves only when play has stopped or a board tagged kTagBoard is up. In the Offered and
    // OverAtCheckpoint states play still runs, so the key waits for that board.
    if (!m_State.IsGameOver() && !getChildByTag(kTagBoard))
        return;
    // The run is reset before the mode scene is built, and stays reset even if that scene cannot
    // be made.
    GameGlobalMgr::instance()->StartNewRun();
    if (zen::Scene* modes = CreateModeChooseScene())
        zen::Director::instance().replaceScene(zen::TransitionFade::create(0.3f, modes));
}

// --- Plumbing -------------------------------------------------------------------------

void PlayingGameLayer::SetTouchEnabled(bool enabled)
{
    // The flag is kept even without a listener, because init uses it before one exists and the
    // pause saves it.
    m_TouchEnabled = enabled;
    if (m_TouchListener)
        m_TouchListener->setEnabled(enabled);
}

void PlayingGameLayer::SetPauseMenuEnabled(bool enabled)
{
    // The cast gives null both for a missing menu and for a child of another type, so the call
    // then does nothing.
    if (auto* menu = dynamic_cast<zen::Menu*>(getChildByTag(kTagPauseMenu)))
        menu->setEnabled(enabled);
}

void PlayingGameLayer::ScheduleEvery(void (PlayingGameLayer::*handler)(float), float interval, const char* key)
{
    // Wraps the member function in a callback bound to this layer. The key is the timer's
    // identity: stopping it or asking after it needs the same one, so take it from PlayTimers.h.
    schedule([this, handler](float dt) { (this->*handler)(dt); }, interval, key);
}

void PlayingGameLayer::ScheduleOnceAfter(void (PlayingGameLayer::*handler)(float), float delay, const char* key)
{
    // The same wrapping for a timer that fires once; a delay of 0, as for kResumeHeldPlay, still
    // goes through the scheduler instead of calling the handler here.
    scheduleOnce([this, handler](float dt) { (this->*handler)(dt); }, delay, key);
}

PlayingGameLayer* PlayLayerUnder(const zen::Node& board)
{
    // Looks only at the direct parent. A board with no parent, or nested inside another node,
    // gives null, so callers must check.
    return dynamic_cast<PlayingGameLayer*>(board.getParent());
}
