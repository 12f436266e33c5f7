// BeginLevelLayer: the board before a level-mode level when the host has a gift video
// ready (levels 4 to 999). It shows the level number and the lives, a gift box the
// player may open once for a random gift for the coming level (the host plays its
// gift advertisement meanwhile), and a start button that sends the board up and away;
// once it has left, the play layer brings in the target board.
//
// The gift goes to GameGlobalMgr (SetGiftType) for the play layer to apply when the
// level starts; the extra life is given here, at once (SetModeLife), so the lives are
// right even if the player leaves the level from the intro. Depends on the play layer
// it is added to (kTagBoard), the host bridge and the gift animations.
#pragma once

#include "core/GameKinds.h"
#include "engine/node/Scene.h"

namespace zen {
class Armature;
class Label;
class Menu;
class MenuItem;
} // namespace zen

// The gift for the coming level: 1 five knives, 2 ten seconds, 3 net fruits, 4 fire
// fruits, 5 both, 6 one more life. Draws one GameRand() value, and a second one for a
// fruit-target level from level 4 on (unless the life was drawn).
int ChooseGiftType(TargetType targetType, LimitType limitType, int level, int lives);

class BeginLevelLayer : public zen::Layer {
public:
    static BeginLevelLayer* create() { return zen::create<BeginLevelLayer>(); }
    bool init();
    const char* typeName() const override { return "BeginLevelLayer"; }

    void ShowGiftAds(zen::Ref* sender);
    void SpecialToolCallBack(zen::Ref* sender);
    void RemoveItself(zen::Node* node);
    void SimpleRemoveItself(zen::Node* node);

    zen::Label* GetLevelLabel() const { return m_LevelLabel; }
    zen::MenuItem* GetGiftItem() const { return m_GiftItem; }
    // Null once the box has been opened and faded away.
    zen::Armature* GetGiftBox() const { return m_GiftBox; }

private:
    void RegisterResources();
    void BuildElements(zen::Layer* content);
    void AddPulsingHeart();

    zen::Label* m_LevelLabel = nullptr;
    zen::MenuItem* m_GiftItem = nullptr;
    zen::Armature* m_GiftBox = nullptr;
    TargetType m_TargetType = TargetType::ClearScreen;
    int m_CurLevel = 0;
    int m_LifeNum = 0;

    zen::Menu* m_Menu = nullptr;
};
