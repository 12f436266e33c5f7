// Fuzz target: the formation list ("ClearAllList.plist") as the play layer reads it:
// a formation string is chosen for the level, cut into numbers and laid out as fruits
// and bombs. The game is booted once over the real content; each input replaces the
// file and is laid out, for a level taken from the input, on one play layer that is
// cleared again after each.
#include "core/GameGlobalMgr.h"
#include "engine/io/FileUtils.h"
#include "engine/stage/Stage.h"
#include "fuzz/support/FuzzFolder.h"
#include "play/PlayingGameLayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class FormationLayer : public PlayingGameLayer {
public:
    static FormationLayer* create() { return zen::create<FormationLayer>(); }
    void LayOut(int level)
    {
        PlayState& state = stateForTests();
        state.m_CurLevel = level;
        state.m_NeedCutType = 1;
        m_FruitsBefore = state.m_FlyingFruits.size();
        CreateFruitList();
        AddFruitListScreen();
    }
    // Takes away what LayOut added: the layer is then as it was made, for the next input.
    void Clear()
    {
        PlayState& state = stateForTests();
        std::vector<zen::Sprite*> added;
        for (auto entry = state.m_FlyingFruits.begin() + std::ptrdiff_t(m_FruitsBefore); entry != state.m_FlyingFruits.end();
             ++entry)
            added.push_back(entry->sprite);
        for (zen::Sprite* fruit : added) {
            state.m_FlyingFruits.erase(fruit);
            removeChild(fruit);
        }
        state.m_FormationList.clear();
    }

private:
    std::size_t m_FruitsBefore = 0;
};

// The game booted once over the real content, and one play layer: making a play layer
// costs far more than laying a formation out on it.
struct Booted {
    std::unique_ptr<zen::Stage> stage;
    zen::RefPtr<FormationLayer> layer;
};

Booted& Boot()
{
    static Booted booted = [] {
        zen::StageOptions options;
        options.drawFrames = false;
        options.searchPaths = {fuzz::Folder("formation"), ZESTORA_CONTENT_DIR};
        options.extraSearchPaths = {ZESTORA_ASSETS_DIR};
        Booted made;
        made.stage = std::make_unique<zen::Stage>(options);
        made.stage->boot([] { GameGlobalMgr::instance()->LoadGameData(); });
        made.layer = zen::RefPtr<FormationLayer>(FormationLayer::create());
        if (!made.layer)
            std::abort();
        return made;
    }();
    return booted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Booted& booted = Boot();
    fuzz::WriteFile(fuzz::Folder("formation") + "ClearAllList.plist", data, size);
    zen::FileUtils::instance().purgeCachedEntries();
    const int level = size == 0 ? 1 : data[size - 1] % 40 + 1;
    booted.layer->LayOut(level);
    booted.layer->Clear();
    booted.stage->stepFrames(1);
    return 0;
}
