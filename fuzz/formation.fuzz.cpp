// Fuzz target: the formation list ("ClearAllList.plist") as the play layer reads it:
// a formation string is chosen for the level, cut into numbers and laid out as fruits
// and bombs. The game is booted once over the real content; each input replaces the
// file and is laid out on a fresh play layer, for a level taken from the input.
#include "core/GameGlobalMgr.h"
#include "engine/io/FileUtils.h"
#include "engine/stage/Stage.h"
#include "fuzz/support/FuzzFolder.h"
#include "play/PlayingGameLayer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

class FormationLayer : public PlayingGameLayer {
public:
    static FormationLayer* create() { return zen::create<FormationLayer>(); }
    void LayOut(int level)
    {
        stateForTests().m_CurLevel = level;
        stateForTests().m_NeedCutType = 1;
        CreateFruitList();
        AddFruitListScreen();
    }
};

zen::Stage& BootedStage()
{
    static const std::unique_ptr<zen::Stage> stage = [] {
        zen::StageOptions options;
        options.drawFrames = false;
        options.searchPaths = {fuzz::Folder("formation"), ZESTORA_CONTENT_DIR};
        options.extraSearchPaths = {ZESTORA_ASSETS_DIR};
        auto made = std::make_unique<zen::Stage>(options);
        made->boot([] { GameGlobalMgr::instance()->LoadGameData(); });
        return made;
    }();
    return *stage;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zen::Stage& stage = BootedStage();
    fuzz::WriteFile(fuzz::Folder("formation") + "ClearAllList.plist", data, size);
    zen::FileUtils::instance().purgeCachedEntries();
    const int level = size == 0 ? 1 : data[size - 1] % 40 + 1;
    {
        zen::RefPtr<FormationLayer> layer(FormationLayer::create());
        if (layer)
            layer->LayOut(level);
    }
    stage.stepFrames(1);
    return 0;
}
