// Synthesised sounds: short effects in a handful of voices (whoosh, slice, splash,
// clang, boom, chimes, ...) and the looping menu tune, as 16-bit mono 22050 Hz PCM
// WAV data. Noise comes from a generator seeded by the sound's name, so every run
// gives the same bytes. Depends on the manifest.
#pragma once

#include "tools/contentgen/Manifest.h"

#include <vector>

namespace zcg {

inline constexpr int kSampleRate = 22050;

std::vector<float> synthesise(const SoundSpec& item);
std::vector<float> composeMusic(float seconds);
std::vector<unsigned char> encodeWav(const std::vector<float>& samples);

} // namespace zcg
