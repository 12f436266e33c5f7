// PlaySuspendLayer: the board shown over the play layer while play is paused.
//
// It shows the running total and, in the level mode, the lives; it offers resume,
// replay (a level-mode replay costs a life), return to the mode choice (the total is
// kept as the record when it is not below it) and the music and sound switches, the
// same settings the main menu switches. While it is up the host may show an
// interstitial and a native advertisement. It swallows every touch: nothing under it
// may be touched while play is held.
//
// The play layer brings it in (PlayingGameLayer::PlayPauseLayerCall, kTagFrontBoard) and is
// its parent; resuming calls the parent's ContinuePlayingGame. Depends on
// GameGlobalMgr, CSoundMgr, the host bridge, the play scene and the mode choice scene.
#pragma once

#include "core/GameKinds.h"
#include "engine/node/Scene.h"

namespace zen {
class Menu;
class Node;
class Ref;
class Sprite;
} // namespace zen

// The off marks over the board's switches, found again by these tags when a switch
// turns back on.
enum PauseBoardTag {
    kTagPauseMusicOff = 6,
    kTagPauseEffectsOff = 8,
};

class PlaySuspendLayer : public zen::Layer {
public:
    static PlaySuspendLayer* create() { return zen::create<PlaySuspendLayer>(); }
    // Builds the board; false only when the base layer fails.
    bool init();
    const char* typeName() const override { return "PlaySuspendLayer"; }

    void ShowInterstitalAds(float dt);
    void NextSceneCallBack(zen::Ref* sender);
    void ReplayToolCallBack(zen::Ref* sender);
    void ReturnToolCallBack(zen::Ref* sender);
    void SoundCallback(zen::Ref* sender);
    void MusicCallback(zen::Ref* sender);
    void UpdateLifeNum(float dt);
    void RemoveItself(zen::Node* node);
    void TansToNextScene(zen::Node* node);

    // Read by the tests.
    zen::Layer* GetContentLayer() const { return m_ContentLayer; }
    zen::Sprite* GetLifeImage() const { return m_LifeImage; }
    int GetBaseY() const { return m_BaseY; }
    int GetLifeNum() const { return m_LifeNum; }

private:
    void BuildRows();
    void BuildMenu();
    void AddMark(const char* file, zen::Ref* sender, int tag);
    // Once resume, replay or return is chosen the board is on its way out: a second
    // press would resume twice or take a second life.
    void Leave();

    // What the board holds.
    zen::Layer* m_ContentLayer = nullptr;
    zen::Sprite* m_LifeImage = nullptr;
    int m_BaseY = 0;
    GameMode m_GameMode = GameMode::None;
    int m_LifeNum = 0;
    int m_TotalScore = 0;

    zen::Menu* m_Menu = nullptr;
};
