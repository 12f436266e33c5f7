// The play scene for `--play --mode M [--level L] [--lives N]`.
#include "play/PlayStart.h"

#include "core/GameGlobalMgr.h"
#include "play/PlayingGameLayer.h"

zen::Scene* CreatePlayStartScene(int mode, int level, int lives)
{
    if ((mode != 1 && mode != 2) || level < 1 || lives < 1 || lives > 3)
        return nullptr;
    GameGlobalMgr* global = GameGlobalMgr::instance();
    global->SetGameMode(mode);
    global->SetModeLife(lives);
    global->SetTotalScore(0);
    global->SetCurrentLevel(mode == 2 ? level : 1);
    return PlayingGameLayer::scene();
}
