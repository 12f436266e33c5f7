// The two tables of sound names are what every sound of the game plays by: a name in
// them that the content lacks would be a sound silently never heard.
#include "core/SoundNames.h"
#include "play/PlaySounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

TEST(SoundNames, EveryNameIsASoundOfTheContent)
{
    std::vector<const char*> names{
        kSoundMenuMusic,
        kSoundMainClick,
        kSoundSubClick,
        kSoundSlide,
        kSoundScore1,
        kSoundScore2,
        kSoundScore3,
        kSoundScore4,
        kSoundHeartBreak,
        kSoundVictory,
        kSoundWin,
        kSoundFail,
        kSoundNewRecord,
        kSoundGiftReward,
        PlaySound::kGameReady,
        PlaySound::kBarricade,
        PlaySound::kThrowFruit,
        PlaySound::kFireShoot,
        PlaySound::kHitIron,
        PlaySound::kHitCombo,
        PlaySound::kBombThrown,
        PlaySound::kBomb,
        PlaySound::kSmoke,
        PlaySound::kNet,
        PlaySound::kFire,
        PlaySound::kBombDeflect,
        PlaySound::kBombDeflectBurst,
        PlaySound::kGiantBowOut,
    };
    for (const char* name : PlaySound::kBlades)
        names.push_back(name);
    for (const char* name : PlaySound::kCutSounds)
        names.push_back(name);
    for (const char* name : PlaySound::kJuiceSounds)
        names.push_back(name);
    for (const char* name : names)
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(ZESTORA_CONTENT_DIR) / name)) << name;
}

} // namespace
