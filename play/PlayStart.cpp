// The play scene for `--play --mode M [--level L]`.
#include "play/PlayStart.h"

#include "core/GameGlobalMgr.h"
#include "play/PlayingGameLayer.h"

zen::Scene* CreatePlayStartScene(int mode, int level, const PlayStartState& state)
{
    if ((mode != 1 && mode != 2) || level < 1)
        return nullptr;
    GameGlobalMgr* global = GameGlobalMgr::instance();
    global->SetGameMode(GameModeOf(mode));
    global->SetModeLife(mode == 2 ? state.lives : 3);
    global->SetTotalScore(mode == 2 ? state.totalScore : 0);
    global->SetCurrentLevel(mode == 2 ? level : 1);
    zen::Scene* scene = PlayingGameLayer::scene();
    // The layer starts every mode 1 run at zero; a later score is set on it.
    if (mode == 1 && state.score != 0 && scene) {
        if (auto* layer = dynamic_cast<PlayingGameLayer*>(scene->getChildByTag(kTagPlayLayer)))
            layer->StartWithScore(state.score);
    }
    return scene;
}
