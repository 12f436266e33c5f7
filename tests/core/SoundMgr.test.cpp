// The sound manager: the switches gate playing, and nothing else.
#include "core/SoundMgr.h"

#include "core/CoreTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Op = zen::RecordingAudio::Op;

// Operation and file of each request, plus its flag and the effect's pitch, pan, gain.
std::vector<std::string> Describe(const std::vector<zen::RecordingAudio::Request>& requests)
{
    std::vector<std::string> lines;
    for (const auto& r : requests) {
        // The operation is shown as its enum number, so a failure prints a number and not a name.
        std::string line = std::to_string(static_cast<int>(r.op)) + " " + r.file + " " + (r.flag ? "1" : "0");
        if (r.op == Op::PlayEffect) {
            // Only effects carry these three numbers, so they are left out for the other
            // operations. They print with six decimals, as in "1.000000".
            for (const std::string& number : {std::to_string(r.pitch), std::to_string(r.pan), std::to_string(r.gain)})
                line.append(" ").append(number);
        }
        lines.push_back(line);
    }
    return lines;
}

// Goes through Describe(), so expected and recorded requests share one format. Pitch, pan and gain
// are not given here, so an effect that needs them is built in full by the test.
std::string Request(Op op, const std::string& file, bool flag)
{
    return Describe({zen::RecordingAudio::Request{op, file, flag}}).front();
}

struct SwitchCase {
    const char* name;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
    bool music, effects;
};

// All four combinations, so that one switch acting on the other's sounds would be noticed.
const SwitchCase kSwitchCases[] = {
    {"BothOn", true, true},
    {"MusicOff", false, true},
    {"EffectsOff", true, false},
    {"BothOff", false, false},
};

class SoundSwitches : public testing::TestWithParam<SwitchCase> { };

TEST_P(SoundSwitches, GatePlayingOnly)
{
    const SwitchCase& c = GetParam();
    CoreTestEnv env;
    GameGlobalMgr::instance()->setBgMusic(c.music);
    GameGlobalMgr::instance()->setEffectMusic(c.effects);
    CSoundMgr& sound = *CSoundMgr::instance();
    // What a switch kept from the player is told to the hook, and only that.
    std::vector<std::string> silenced;
    // The hook keeps a reference to a local list while the manager is a singleton, so it has to be
    // cleared before this test ends.
    sound.SetSilencedHook([&silenced](bool music, const char* file) {
        silenced.push_back(std::string(music ? "music " : "effect ") + file);
    });

    sound.PlayBgMusic("ZS_bgm_1.mp3", true);
    // With the music switched off nothing was started, so the player must report that nothing is
    // playing.
    EXPECT_EQ(sound.IsPlayBackMusic(), c.music);
    sound.PlayEffect("ZS_blade_1.mp3");
    sound.StopAllEffect();
    sound.StopCurrentBgMusic(true);
    sound.preLoadEffect("ZS_hitIron.mp3");

    // Built in the order of the calls above. Playing depends on its switch, but the two stops and
    // the preload are expected in every row: with both switches off the list is just those three.
    std::vector<std::string> expected;
    if (c.music)
        expected.push_back(Request(Op::PlayMusic, "ZS_bgm_1.mp3", true));
    if (c.effects) {
        // A plain PlayEffect() is expected to pass on a false flag and neutral values, with 1, 0
        // and 1 for the three numbers.
        zen::RecordingAudio::Request effect{Op::PlayEffect, "ZS_blade_1.mp3", false, 1.0f, 0.0f, 1.0f};
        expected.push_back(Describe({effect}).front());
    }
    expected.push_back(Request(Op::StopAllEffects, "", false));
    expected.push_back(Request(Op::StopMusic, "", true));
    expected.push_back(Request(Op::Preload, "ZS_hitIron.mp3", false));
    EXPECT_EQ(Describe(env.audio().requests()), expected);

    // The stops and the preload never appear here, since no switch holds them back.
    std::vector<std::string> expectedSilenced;
    if (!c.music)
        expectedSilenced.push_back("music ZS_bgm_1.mp3");
    if (!c.effects)
        expectedSilenced.push_back("effect ZS_blade_1.mp3");
    sound.SetSilencedHook({});
    EXPECT_EQ(silenced, expectedSilenced);
}

INSTANTIATE_TEST_SUITE_P(CSoundMgr, SoundSwitches, testing::ValuesIn(kSwitchCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CSoundMgr, SwitchesAreReadAtEachCall)
{
    CoreTestEnv env;
    GameGlobalMgr::instance()->setEffectMusic(false);
    CSoundMgr::instance()->PlayEffect("ZS_subBtn.mp3");
    EXPECT_TRUE(env.audio().effectsPlayed().empty());
    GameGlobalMgr::instance()->setEffectMusic(true);
    // A different file from the first call, so the list shows that the silenced effect was dropped
    // and not kept for later: only the second one is played.
    CSoundMgr::instance()->PlayEffect("ZS_mainBtn.mp3");
    EXPECT_EQ(env.audio().effectsPlayed(), std::vector<std::string>{"ZS_mainBtn.mp3"});

    GameGlobalMgr::instance()->setBgMusic(false);
    CSoundMgr::instance()->PlayBgMusic("ZS_bgm_1.mp3", true);
    EXPECT_FALSE(CSoundMgr::instance()->IsPlayBackMusic());
    GameGlobalMgr::instance()->setBgMusic(true);
    // Switching the music on starts nothing by itself; the piece has to be asked for again.
    CSoundMgr::instance()->PlayBgMusic("ZS_bgm_1.mp3", true);
    EXPECT_TRUE(CSoundMgr::instance()->IsPlayBackMusic());
    EXPECT_EQ(env.audio().currentMusic(), "ZS_bgm_1.mp3");
}

TEST(CSoundMgr, AsksThePlayerWhateverTheMusicSwitch)
{
    CoreTestEnv env;
    // Started at the player directly, past the manager. The answer stays true after the switch is
    // turned off, so the switch neither stops running music nor changes what is reported about it.
    zen::AudioPlayer::instance().playBackgroundMusic("ZS_bgm_1.mp3", true);
    GameGlobalMgr::instance()->setBgMusic(false);
    EXPECT_TRUE(CSoundMgr::instance()->IsPlayBackMusic());
}

} // namespace
