// The SDL2_mixer player on SDL's dummy audio device (no sound card needed): sounds are
// recognised by their content (WAV data under .mp3 names, as the placeholders are),
// the music state follows play, pause, resume and stop, and after the end every call
// is a no-op.
#include "desktop/SdlAudio.h"

#include "desktop/DesktopTestSupport.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

using desktop::test::TempFolder;

// Half a second of a quiet 440 Hz square wave, 16-bit mono PCM.
std::string WavBytes(int samples = 22050)
{
    std::string wav;
    const auto put32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav += char((v >> (8 * i)) & 0xff);
    };
    const auto put16 = [&wav](std::uint16_t v) {
        wav += char(v & 0xff);
        wav += char(v >> 8);
    };
    const std::uint32_t dataBytes = std::uint32_t(samples) * 2;
    wav += "RIFF";
    put32(36 + dataBytes);
    wav += "WAVEfmt ";
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(44100);
    put32(44100 * 2);
    put16(2);
    put16(16);
    wav += "data";
    put32(dataBytes);
    for (int i = 0; i < samples; ++i)
        put16(std::uint16_t((i / 50) % 2 ? 2000 : -2000));
    return wav;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        desktop::test::WriteText(m_Folder.file("ZS_blade_1.mp3"), WavBytes());
        desktop::test::WriteText(m_Folder.file("ZS_bgm_1.mp3"), WavBytes(88200));
        desktop::test::WriteText(m_Folder.file("broken.mp3"), "ID3 not really a sound");
        m_OldPaths = zen::FileUtils::instance().getSearchPaths();
        zen::FileUtils::instance().setSearchPaths({m_Folder.path().string()});
        auto opened = desktop::SdlAudio::open();
        ASSERT_TRUE(opened) << desktop::MessageOf(opened);
        m_Audio = std::move(*opened);
    }
    void TearDown() override
    {
        m_Audio.reset();
        zen::FileUtils::instance().setSearchPaths(m_OldPaths);
    }

    TempFolder m_Folder;
    std::vector<std::string> m_OldPaths;
    std::unique_ptr<desktop::SdlAudio> m_Audio;
};

TEST_F(SdlAudioTest, EffectsPlayFromTheirContentAndMissingOnesPlayNothing)
{
    m_Audio->preloadEffect("ZS_blade_1.mp3");
    EXPECT_EQ(m_Audio->cachedEffectCount(), 1u);
    const unsigned first = m_Audio->playEffect("ZS_blade_1.mp3", false, 1.5f, -0.5f, 0.8f);
    const unsigned second = m_Audio->playEffect("ZS_blade_1.mp3", false, 1.0f, 1.0f, 2.0f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(m_Audio->cachedEffectCount(), 1u); // loaded once

    // More effects at once than the mixer has channels: the newest still plays.
    for (int i = 0; i < 40; ++i)
        EXPECT_NE(m_Audio->playEffect("ZS_blade_1.mp3", true, 1, 0, 1), 0u) << i;

    EXPECT_EQ(m_Audio->playEffect("nowhere.mp3", false, 1, 0, 1), 0u);
    EXPECT_EQ(m_Audio->playEffect("broken.mp3", false, 1, 0, 1), 0u);
    m_Audio->stopAllEffects();
}

TEST_F(SdlAudioTest, MusicFollowsPlayPauseResumeAndStop)
{
    m_Audio->playBackgroundMusic("ZS_bgm_1.mp3", true);
    EXPECT_TRUE(m_Audio->isBackgroundMusicPlaying());
    m_Audio->pauseBackgroundMusic();
    EXPECT_FALSE(m_Audio->isBackgroundMusicPlaying());
    m_Audio->resumeBackgroundMusic();
    EXPECT_TRUE(m_Audio->isBackgroundMusicPlaying());
    m_Audio->stopBackgroundMusic(false);
    EXPECT_FALSE(m_Audio->isBackgroundMusicPlaying());
    // Kept after a stop without release: it plays again.
    m_Audio->playBackgroundMusic("ZS_bgm_1.mp3", false);
    EXPECT_TRUE(m_Audio->isBackgroundMusicPlaying());
    m_Audio->stopBackgroundMusic(true);
    EXPECT_FALSE(m_Audio->isBackgroundMusicPlaying());

    m_Audio->playBackgroundMusic("nowhere.mp3", true);
    EXPECT_FALSE(m_Audio->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, AfterTheEndNothingPlays)
{
    m_Audio->playBackgroundMusic("ZS_bgm_1.mp3", true);
    m_Audio->end();
    EXPECT_FALSE(m_Audio->isBackgroundMusicPlaying());
    m_Audio->playBackgroundMusic("ZS_bgm_1.mp3", true);
    EXPECT_FALSE(m_Audio->isBackgroundMusicPlaying());
    EXPECT_EQ(m_Audio->playEffect("ZS_blade_1.mp3", false, 1, 0, 1), 0u);
    m_Audio->end(); // twice is harmless
}

} // namespace
