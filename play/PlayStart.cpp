// The play scene for `--play --mode M [--level L]`.
#include "play/PlayStart.h"

#include "core/GameGlobalMgr.h"
#include "play/PlayingGameLayer.h"

zen::Scene* CreatePlayStartScene(int mode, int level)
{
    if ((mode != 1 && mode != 2) || level < 1)
        return nullptr;
    GameGlobalMgr* global = GameGlobalMgr::instance();
    global->SetGameMode(mode);
    global->SetModeLife(3);
    global->SetTotalScore(0);
    global->SetCurrentLevel(mode == 2 ? level : 1);
    return PlayingGameLayer::scene();
}
