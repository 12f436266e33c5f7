// ModeChooseLayer: the scene between the main menu and play, and where play returns
// to. Two hanging signs drop in once the fade has finished and sway from 1.2 s on,
// each with its mode's record under it (only a record above 0 is shown); pressing a
// sign stores the mode and a zero total and starts the play scene; the back button
// and the Back key return to the main menu.
//
// Depends on GameGlobalMgr (records, mode, total), CSoundMgr, the host bridge, the
// play scene and the main menu scene. The records are the ones GameGlobalMgr holds
// in memory: after an account deletion they stay on show until the next launch.
#pragma once

#include "engine/node/Scene.h"

namespace zen {
class Label;
class Menu;
class MenuItemImage;
} // namespace zen

class ModeChooseLayer : public zen::Layer {
public:
    // A new scene holding a new mode choice (z-order -1).
    static zen::Scene* scene();
    static ModeChooseLayer* create() { return zen::create<ModeChooseLayer>(); }
    ~ModeChooseLayer() override;
    bool init();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onKeyReleased(zen::KeyCode key) override;
    const char* typeName() const override { return "ModeChooseLayer"; }

    void ModeMoveUpDown(float dt);
    void menuCloseCallback(zen::Ref* sender);
    void TransToNextScene(zen::Node* node);
    void GoBackToMainMenu(zen::Ref* sender);

private:
    void BuildMenu(float signY);
    void BuildRecords();
    // `room`: the widest the label may be and stay on its sign.
    zen::Label* AddRecordLabel(int record, zen::Vec2 position, float rotation, float room);
    void ReturnToMainMenu();

    zen::MenuItemImage* m_ModeOneSign = nullptr;
    zen::MenuItemImage* m_ModeTwoSign = nullptr;
    zen::Layer* m_RecordLayer = nullptr;
    zen::Label* m_ModeOneRecordLabel = nullptr;
    zen::Label* m_ModeTwoRecordLabel = nullptr;
    int m_ModeOneRecord = 0;
    int m_ModeTwoRecord = 0;
    zen::Menu* m_Menu = nullptr;
    // Set once a scene change has been asked for: a second press or the Back key
    // during the 0.3 s exit would start a second change.
    bool m_Leaving = false;
};
