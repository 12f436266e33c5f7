// DeleteAccountLayer: the modal dialog of the main menu's account deletion button. A
// translucent black layer over the whole screen that swallows every touch, so nothing
// below it can be pressed, and a board that pops in with close, delete and cancel.
// Delete erases every key of the settings store in one write; GameGlobalMgr keeps the
// values it already holds until the next launch.
//
// Depends on the settings store and CSoundMgr.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/node/Scene.h"

namespace zen {
class FiniteTimeAction;
class Menu;
class Sprite;
} // namespace zen

class DeleteAccountLayer : public zen::LayerColor {
public:
    static DeleteAccountLayer* create() { return zen::create<DeleteAccountLayer>(); }
    ~DeleteAccountLayer() override;
    // False when the colour layer fails, or when the board's picture is missing: a
    // dialog without its buttons would swallow every touch with no way out.
    bool init();
    const char* typeName() const override { return "DeleteAccountLayer"; }

    void CloseCallBack(zen::Ref* sender);
    void SignOutShow(zen::Ref* sender);
    void RemoveItself(zen::Node* node);

private:
    void BuildButtons();
    void CloseBoardWith(zen::FiniteTimeAction* shrink);

    zen::Size m_VisibleSize;
    zen::Menu* m_Menu = nullptr;
    zen::Sprite* m_Board = nullptr;
};
