// TargetShowLayer: the short board that tells the player what the coming level asks
// for (knife or time budget, which fruit and how many, or clearing the screen) and
// the total score carried in. It is the only way a level-mode level starts: the play
// layer brings it in from the left, it rests about two seconds, dips, flies out
// through the top, and when that exit ends it calls the play layer's StartPlayGame.
//
// It has no buttons and no touch handling, so it cannot be dismissed early. Built
// from GameGlobalMgr (the level parameters the play layer has just published) and
// the fruit catalogue. Depends on the play layer it is added to (tag 102).
#pragma once

#include "engine/node/Scene.h"

namespace zen {
class Label;
}

class TargetShowLayer : public zen::Layer {
public:
    static TargetShowLayer* create() { return zen::create<TargetShowLayer>(); }
    bool init();
    const char* typeName() const override { return "TargetShowLayer"; }

    void TargetFlyStart(float dt);
    void RemoveItself(zen::Node* node);

    // The target count; null when the level has no fruit target.
    zen::Label* GetNeedCutLabel() const { return m_NeedCutLabel; }

private:
    void AddTargetFruit(int kind);

    zen::Label* m_NeedCutLabel = nullptr;
};
