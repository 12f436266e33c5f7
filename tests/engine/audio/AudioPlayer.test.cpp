/*
 * Drives RecordingAudio and SilentAudio through the AudioPlayer interface and checks their
 * answers, since no sound can be heard in a test. The table sends one script to both players and
 * compares whether music counts as playing after each step. The other tests cover what still works
 * after end(), which player the shared instance falls back to, and how the request log stays
 * within its cap. The evidence is state flags, effect ids and logged requests.
 */
#include "engine/audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zen {
namespace {

// A script of music requests, one letter each (P play, S stop, p pause, r resume),
// and whether music is heard after each.
struct MusicCase {
    const char* name;
    const char* script;
    const char* playing; // '1' or '0' per step
};

class RecordingAudioMusic : public ::testing::TestWithParam<MusicCase> { };

// Each step adds one digit to both strings, so a mismatch shows where the state went wrong. "PpSr"
// gives 1000: the stop also ends the pause, so the resume finds no music to bring back.
TEST_P(RecordingAudioMusic, PlayingFollowsTheRequests)
{
    const MusicCase& c = GetParam();
    RecordingAudio audio;
    SilentAudio silent; // what a headless run hears: the same answers, nothing kept
    std::string heard, heardSilent;
    for (const char* step = c.script; *step; ++step) {
        for (AudioPlayer* player : {static_cast<AudioPlayer*>(&audio), static_cast<AudioPlayer*>(&silent)}) {
            switch (*step) {
            case 'P': player->playBackgroundMusic("ZS_bg.mp3", true); break;
            case 'S': player->stopBackgroundMusic(true); break;
            case 'p': player->pauseBackgroundMusic(); break;
            case 'r': player->resumeBackgroundMusic(); break;
            }
        }
        heard += audio.isBackgroundMusicPlaying() ? '1' : '0';
        heardSilent += silent.isBackgroundMusicPlaying() ? '1' : '0';
    }
    EXPECT_EQ(heard, c.playing);
    EXPECT_EQ(heardSilent, c.playing);
    // Requests that change nothing count too: "Pppr" leaves four entries although its second pause
    // has no effect.
    EXPECT_EQ(audio.requests().size(), std::string(c.script).size()) << "every request is recorded";
}

INSTANTIATE_TEST_SUITE_P(AudioPlayer, RecordingAudioMusic,
                         ::testing::Values(MusicCase{"PauseAndResume", "Pprpr", "10101"},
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
    // Id 0 means the effect was refused, while the same kind of call before end() gave a nonzero
    // id.
    EXPECT_EQ(audio.playEffect("ZS_subBtn.mp3", false, 1, 0, 1), 0u);
    audio.preloadEffect("ZS_Bomb.mp3");
    audio.stopAllEffects();
    audio.end();

    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The play, the effect and the first end() make the three entries; the six calls after it, the
    // second end() included, add none.
    ASSERT_EQ(audio.requests().size(), 3u);
    EXPECT_EQ(audio.requests().back().op, RecordingAudio::Op::End);
    EXPECT_EQ(audio.effectsPlayed(), std::vector<std::string>{"ZS_mainBtn.mp3"});
}

TEST(AudioPlayer, ResettingTheInstanceGivesAFreshSilentPlayer)
{
    AudioPlayer::setInstance(std::make_unique<RecordingAudio>());
    AudioPlayer::instance().playEffect("ZS_Net.mp3", false, 1, 0, 1);

    // The replaced player comes back to the caller as owner, so its log can still be read after
    // the swap.
    const auto old = AudioPlayer::setInstance(nullptr);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(dynamic_cast<RecordingAudio&>(*old).effectsPlayed(), std::vector<std::string>{"ZS_Net.mp3"});
    // Headless and silent runs get a player that keeps nothing, however long they run.
    auto* fresh = dynamic_cast<SilentAudio*>(&AudioPlayer::instance());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(dynamic_cast<RecordingAudio*>(fresh), nullptr);
    // A silent player still hands out a nonzero id, so callers cannot mistake silence for a
    // refusal.
    EXPECT_NE(fresh->playEffect("ZS_Net.mp3", false, 1, 0, 1), 0u);
}

TEST(AudioPlayer, RecordingDropsTheOldestHalfAtItsCap)
{
    RecordingAudio audio(8);
    // Eight entries fill the log, so the ninth call drops four and leaves five. After the 17th
    // call 12 are gone and five are kept, and three more calls bring the log back to eight: 20 -
    // 12.
    for (int i = 0; i < 20; ++i) {
        audio.playEffect("ZS_" + std::to_string(i) + ".mp3", false, 1, 0, 1);
        EXPECT_LE(audio.requests().size(), 8u);
    }
    // 8 reached at the 9th: 4 dropped; again at the 13th and the 17th.
    EXPECT_EQ(audio.droppedCount(), 12u);
    const std::vector<std::string> newest = {"ZS_12.mp3", "ZS_13.mp3", "ZS_14.mp3", "ZS_15.mp3",
                                             "ZS_16.mp3", "ZS_17.mp3", "ZS_18.mp3", "ZS_19.mp3"};
    EXPECT_EQ(audio.effectsPlayed(), newest);
    audio.clear();
    EXPECT_EQ(audio.droppedCount(), 0u);
    // A request made after clear() must land at index 0, which shows that the log was emptied and
    // still records.
    audio.stopAllEffects();
    ASSERT_EQ(audio.requests().size(), 1u);
    EXPECT_EQ(audio.requests()[0].op, RecordingAudio::Op::StopAllEffects);
}

} // namespace
} // namespace zen
