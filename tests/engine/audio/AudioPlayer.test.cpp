#include "engine/audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <string>

namespace zen {
namespace {

// A script of music requests, one letter each (P play, S stop, p pause, r resume),
// and whether music is heard after each.
struct MusicCase {
    const char* name;
    const char* script;
    const char* playing; // '1' or '0' per step
};

class RecordingAudioMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(RecordingAudioMusic, PlayingFollowsTheRequests)
{
    const MusicCase& c = GetParam();
    RecordingAudio audio;
    std::string heard;
    for (const char* step = c.script; *step; ++step) {
        switch (*step) {
        case 'P': audio.playBackgroundMusic("ZS_bg.mp3", true); break;
        case 'S': audio.stopBackgroundMusic(true); break;
        case 'p': audio.pauseBackgroundMusic(); break;
        case 'r': audio.resumeBackgroundMusic(); break;
        }
        heard += audio.isBackgroundMusicPlaying() ? '1' : '0';
    }
    EXPECT_EQ(heard, c.playing);
    EXPECT_EQ(audio.requests().size(), std::string(c.script).size()) << "every request is recorded";
}

INSTANTIATE_TEST_SUITE_P(
    AudioPlayer, RecordingAudioMusic,
    ::testing::Values(
        MusicCase{"PauseAndResume", "Pprpr", "10101"},
        MusicCase{"StopWhilePaused", "PpSr", "1000"},
        MusicCase{"ResumeWithoutMusic", "rP", "01"},
        MusicCase{"PauseWithoutMusicDoesNotHoldTheNextTrack", "pP", "01"},
        MusicCase{"PlayWhilePausedPlays", "PpP", "101"},
        MusicCase{"PauseTwiceResumeOnce", "Pppr", "1001"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AudioPlayer, NothingHappensAfterEnd)
{
    RecordingAudio audio;
    audio.playBackgroundMusic("ZS_bg.mp3", true);
    EXPECT_NE(audio.playEffect("ZS_mainBtn.mp3", false, 1, 0, 1), 0u);
    audio.end();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("ZS_bg.mp3", true);
    audio.resumeBackgroundMusic();
    EXPECT_EQ(audio.playEffect("ZS_subBtn.mp3", false, 1, 0, 1), 0u);
    audio.preloadEffect("ZS_Bomb.mp3");
    audio.stopAllEffects();
    audio.end();

    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    ASSERT_EQ(audio.requests().size(), 3u);
    EXPECT_EQ(audio.requests().back().op, RecordingAudio::Op::End);
    EXPECT_EQ(audio.effectsPlayed(), std::vector<std::string>{"ZS_mainBtn.mp3"});
}

TEST(AudioPlayer, ResettingTheInstanceGivesAFreshRecorder)
{
    AudioPlayer::setInstance(nullptr);
    AudioPlayer::instance().playEffect("ZS_Net.mp3", false, 1, 0, 1);

    const auto old = AudioPlayer::setInstance(nullptr);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(dynamic_cast<RecordingAudio&>(*old).effectsPlayed(), std::vector<std::string>{"ZS_Net.mp3"});
    auto* fresh = dynamic_cast<RecordingAudio*>(&AudioPlayer::instance());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->requests().empty());
}

} // namespace
} // namespace zen
