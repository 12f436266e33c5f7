// WatchAdLayer: the prompt over a level-mode level about to be lost. The player may
// watch a rewarded video to go on with five more knives (knife budget) or ten more
// seconds (time budget), or give up. The video's outcome is polled from the host
// every 0.4 s with no time limit; watched continues the level (the play layer's
// ContinueGameStart), not completed or giving up ends it as lost (LevelFailShow).
//
// While it is up it swallows every touch that its buttons do not take, so nothing is
// thrown under it. It leaves once: after the first way out is chosen its buttons and
// the polling stop, so a level is never both continued and ended. Depends on the play
// layer it is added to (kTagFrontBoard) and the host bridge.
#pragma once

#include "core/GameKinds.h"
#include "engine/base/Geometry.h"
#include "engine/node/Scene.h"

namespace zen {
class Menu;
class Sprite;
} // namespace zen

class WatchAdLayer : public zen::Layer {
public:
    static WatchAdLayer* create() { return zen::create<WatchAdLayer>(); }
    bool init();
    const char* typeName() const override { return "WatchAdLayer"; }

    void ReturnToolCallBack(zen::Ref* sender);
    void NextSceneCallBack(zen::Ref* sender);
    void CheckTheRewardNum(float dt);
    void RemoveItself(zen::Node* node);
    void ContinueRemoveItself(zen::Node* node);

    zen::Sprite* GetFrameImage() const { return m_FrameImage; }
    LimitType GetLimitType() const { return m_LimitType; }
    bool IsWaitingForVideo() const { return isScheduled("CheckTheRewardNum"); }

private:
    void BuildElements();
    // Starts the one way out: the prompt moves up, then `then` runs with it.
    void Leave(void (WatchAdLayer::*then)(zen::Node*));

    zen::Sprite* m_FrameImage = nullptr;
    LimitType m_LimitType = LimitType::Knives;
    zen::Size m_VisibleSize;

    zen::Menu* m_Menu = nullptr;
    bool m_Leaving = false;
};
