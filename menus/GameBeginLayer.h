// GameBeginLayer: the main menu, the first scene after launch and where the mode
// choice goes back to. Backdrop and logo, the start button into the mode choice, the
// music and sound switches (written through to the settings at once, so the pause
// board and the next launch see them), like and share through the host, and the
// account deletion dialog. The Back key asks the host to close the app.
//
// Depends on GameGlobalMgr (the switches), CSoundMgr, the host bridge, the mode
// choice scene and the account deletion dialog. The nodes it animates later are kept
// as plain pointers; they live as long as the layer, whose children they are.
#pragma once

#include "engine/node/Scene.h"

namespace zen {
class Menu;
class MenuItemImage;
class Sprite;
} // namespace zen

class GameBeginLayer : public zen::Layer {
public:
    // A new scene holding a new main menu (z-order -1, kTagMainMenuLayer).
    static zen::Scene* scene();
    static GameBeginLayer* create() { return zen::create<GameBeginLayer>(); }
    ~GameBeginLayer() override;
    // False only when the engine layer fails.
    bool init();
    void onEnter() override;
    void onKeyReleased(zen::KeyCode key) override;
    const char* typeName() const override { return "GameBeginLayer"; }

    void menuCloseCallback(zen::Ref* sender);
    void SoundCallback(zen::Ref* sender); // the music switch
    void MusicCallback(zen::Ref* sender); // the sound-effects switch
    void DianZanCallback(zen::Ref* sender);
    void ShareCallback(zen::Ref* sender);
    void DeleteAccountCallFor(zen::Ref* sender);
    void TransToNextScene(zen::Node* node);

private:
    void BuildMenu(zen::Size visible);
    zen::Sprite* AddOffMark(const char* image, zen::Ref* sender, int tag);

    zen::Sprite* m_Logo = nullptr;
    zen::MenuItemImage* m_StartButton = nullptr;
    zen::MenuItemImage* m_MusicSwitch = nullptr;
    zen::MenuItemImage* m_SoundSwitch = nullptr;
    zen::MenuItemImage* m_LikeButton = nullptr;
    zen::MenuItemImage* m_ShareButton = nullptr;
    zen::Menu* m_Menu = nullptr;
};
