// Sound synthesis (see Sound.h).
#include "tools/contentgen/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zcg {

namespace {

// Turns a SoundSpec into float samples and packs samples into WAV bytes. synthesise seeds a noise
// generator, hands control to the voice function the spec selects, and lets finish set the level,
// so a voice may mix its parts at whatever loudness it likes. The voices add decaying sines to
// filtered noise, sample by sample, and pitch2 changes meaning among them: a second frequency in
// whoosh, a note count in arpeggio, a pop density in crackle. composeMusic mixes a fixed score
// into one buffer and shares addBell and finish with the effects. Generators and filters are local
// to each call, so no state passes from one sound to the next.
constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(kSampleRate);

class Noise {
public:
    // A state of zero would stay zero through every shift and xor, and next() would return -1 for
    // ever, so a zero seed is replaced by a fixed non-zero one.
    explicit Noise(uint32_t seed)
        : m_State(seed ? seed : 0x9E3779B9u)
    {
    }
    float next() // -1 .. 1
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        // The low 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 maps 0 to -1,
        // 8388608 to 0 and the largest value to just under 1.
        return static_cast<float>(m_State & 0xFFFFFF) / 8388608.0f - 1.0f;
    }
    // Uses up one step of the same sequence as next(), so adding or removing a call changes all
    // the noise that follows.
    float unit() { return (next() + 1.0f) * 0.5f; }

private:
    uint32_t m_State;
};

// FNV-1a hash of the name. The bytes are read as unsigned char so that values above 127 are not
// sign-extended, and the multiplication wraps at 32 bits by design.
uint32_t seedOf(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// A state-variable filter in the trapezoidal form, stable at every cutoff; the
// cutoff may change every sample.
class Svf {
public:
    // Each of the three output calls advances the filter by one sample, so a filter is asked for
    // one output per sample; boom keeps two filters because it needs a low-pass and a high-pass at
    // once.
    float bandpass(float in, float cutoff, float q)
    {
        step(in, cutoff, q);
        return m_Band;
    }
    float lowpass(float in, float cutoff, float q)
    {
        step(in, cutoff, q);
        return m_Low;
    }
    float highpass(float in, float cutoff, float q)
    {
        step(in, cutoff, q);
        return m_High;
    }

private:
    void step(float in, float cutoff, float q)
    {
        // The tangent grows without bound towards half the sample rate, so the cutoff is held to
        // 0.45 of the rate, 9922.5 Hz.
        const float g = std::tan(3.14159265f * std::min(cutoff, kRate * 0.45f) / kRate);
        // q divides here and must be above zero; a larger q means less damping and a sharper peak
        // at the cutoff.
        const float k = 1.0f / q;
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float a2 = g * a1, a3 = g * a2;
        const float v3 = in - m_Ic2;
        const float v1 = a1 * m_Ic1 + a2 * v3;
        const float v2 = m_Ic2 + a2 * m_Ic1 + a3 * v3;
        // The two integrator memories change only after v1 and v2 are both computed, since both
        // need the values left by the previous sample.
        m_Ic1 = 2.0f * v1 - m_Ic1;
        m_Ic2 = 2.0f * v2 - m_Ic2;
        m_Band = v1;
        m_Low = v2;
        // What remains of the input after the other two parts, so low + k * band + high gives back
        // the input.
        m_High = in - k * v1 - v2;
    }
    float m_Ic1 = 0, m_Ic2 = 0, m_Low = 0, m_Band = 0, m_High = 0;
};

// Truncates, but never returns less than 1, so a voice's buffer is not empty and dividing by its
// size is defined even for a length of zero.
int sampleCount(float seconds)
{
    return std::max(1, static_cast<int>(seconds * kRate));
}
float timeOf(int i)
{
    return static_cast<float>(i) / kRate;
}
// Moves by equal ratios in equal times, which the ear hears as an even glide: 1800 to 350 passes
// about 794 at the middle. Both ends must be above zero. t is clamped, so callers pass a multiple
// of their progress to arrive early and then hold the end value.
float expSweep(float from, float to, float t)
{
    return from * std::pow(to / from, std::min(1.0f, std::max(0.0f, t)));
}

// A struck bell-like tone added into out from sample start.
void addBell(std::vector<float>& out, int start, float freq, float length, float gain, bool wrap = false)
{
    // Each row is frequency ratio, level and decay speed. Higher partials die faster, so the tone
    // starts bright and ends nearly pure; the first one has fallen to e^-4, about 2%, at the end
    // of length.
    const float partials[4][3] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.45f, 1.6f}, {3.0f, 0.22f, 2.4f}, {4.2f, 0.12f, 3.2f}};
    const int n = sampleCount(length);
    for (int i = 0; i < n; ++i) {
        int idx = start + i;
        if (wrap)
            idx %= static_cast<int>(out.size());
        // Without wrap, the part of a tail that runs past the buffer is dropped here.
        if (idx < 0 || idx >= static_cast<int>(out.size()))
            continue;
        const float t = timeOf(i);
        // A 4 ms ramp from zero, about 88 samples, so a note can start over others without a
        // click.
        const float attack = std::min(1.0f, t / 0.004f);
        float v = 0;
        for (const auto& p : partials)
            v += p[1] * std::sin(kTwoPi * freq * p[0] * t) * std::exp(-t * p[2] * 4.0f / length);
        out[static_cast<size_t>(idx)] += gain * attack * v;
    }
}

std::vector<float> whoosh(const SoundSpec& s, Noise& noise)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(out.size());
        // Raising u to 0.7 moves the loudest point forward, to about 37% of the length. u stays
        // below 1, which keeps the sine from going negative, where the power of 1.5 would give
        // NaN.
        const float env = std::pow(std::sin(3.14159265f * std::pow(u, 0.7f)), 1.5f);
        out[i] = f.bandpass(noise.next(), expSweep(s.pitch, s.pitch2, u), 2.5f) * env;
    }
    return out;
}

std::vector<float> slice(const SoundSpec& s, Noise& noise)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    Svf f;
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(static_cast<int>(i));
        const float hiss = f.highpass(noise.next(), s.pitch, 0.8f) * std::exp(-t * 28.0f);
        // The phase is summed step by step because the frequency changes with each sample; sin(2
        // pi f t) with a moving f would bend the pitch far more than the sweep says.
        phase += kTwoPi * expSweep(s.pitch2, s.pitch2 * 0.55f, t / s.seconds) / kRate;
        const float ring = std::sin(phase) * std::exp(-t * 22.0f) * 0.5f;
        // Extra noise in the first 40 samples, under 2 ms, marks the moment of contact.
        out[i] = hiss + ring + (i < 40 ? noise.next() * 0.8f : 0.0f);
    }
    return out;
}

std::vector<float> splash(const SoundSpec& s, Noise& noise)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    Svf f;
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(static_cast<int>(i));
        const float u = t / s.seconds;
        const float wet = f.lowpass(noise.next(), expSweep(1800, 350, u), 3.0f) * std::exp(-t * 9.0f);
        // Doubling u makes the tone reach pitch2 halfway through and stay there.
        phase += kTwoPi * expSweep(s.pitch, s.pitch2, u * 2.0f) / kRate;
        out[i] = wet + std::sin(phase) * std::exp(-t * 16.0f) * 0.6f;
    }
    // A few droplets after the splat.
    for (int k = 0; k < 5; ++k) {
        // Droplets start between 4% and 64% of the length, samples 882 to 14112 in a one-second
        // sound; the loop below cuts any that would pass the end.
        const int start = static_cast<int>((0.04f + noise.unit() * 0.6f) * static_cast<float>(out.size()));
        const float freq = 700.0f + noise.unit() * 900.0f;
        const int n = sampleCount(0.05f);
        float ph = 0;
        for (int i = 0; i < n && start + i < static_cast<int>(out.size()); ++i) {
            const float t = timeOf(i);
            // The frequency climbs with t, reaching 1.6 times its start after the droplet's 50 ms.
            ph += kTwoPi * freq * (1.0f + t * 12.0f) / kRate;
            out[static_cast<size_t>(start + i)] += std::sin(ph) * std::exp(-t * 70.0f) * 0.35f;
        }
    }
    return out;
}

std::vector<float> clang(const SoundSpec& s, Noise& noise)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    // pitch2 is a switch here: above 0.5 it adds the partial an octave below and the rattle.
    const bool heavy = s.pitch2 > 0.5f;
    // Rows are frequency ratio, level and decay speed. The ratios are not whole numbers, which
    // makes the ring metallic rather than tuned, and the decay is divided by the length later, so
    // longer sounds ring longer.
    const float partials[5][3] = {{1.0f, 1.0f, 5.0f},
                                  {2.76f, 0.6f, 7.0f},
                                  {5.40f, 0.35f, 10.0f},
                                  {8.93f, 0.2f, 14.0f},
                                  {0.5f, heavy ? 0.7f : 0.0f, 3.0f}};
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(static_cast<int>(i));
        float v = 0;
        for (const auto& p : partials)
            v += p[1] * std::sin(kTwoPi * s.pitch * p[0] * t) * std::exp(-t * p[2] / s.seconds);
        const float hit = f.bandpass(noise.next(), s.pitch * 3.0f, 1.5f) * std::exp(-t * 60.0f) * 1.5f;
        // Noise is drawn for the rattle only in the heavy case, so switching it also changes the
        // noise that hit receives. The order of draws is part of the sound.
        const float rattle = heavy ? f.lowpass(noise.next(), 500, 1.0f) * std::exp(-t * 4.0f) * 0.6f : 0.0f;
        out[i] = v * 0.5f + hit + rattle;
    }
    return out;
}

std::vector<float> boom(const SoundSpec& s, Noise& noise)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    Svf f, g;
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(static_cast<int>(i));
        const float u = t / s.seconds;
        // The thump starts at 2.5 times pitch and reaches pitch after a third of the length.
        phase += kTwoPi * expSweep(s.pitch * 2.5f, s.pitch, u * 3.0f) / kRate;
        const float thump = std::sin(phase) * std::exp(-t * 4.0f / s.seconds);
        const float rumble = f.lowpass(noise.next(), expSweep(2500, 200, u), 1.2f) * std::exp(-t * 3.0f / s.seconds);
        const float crack = g.highpass(noise.next(), 2000, 0.7f) * std::exp(-t * 40.0f);
        // pitch2 is a level here, raising the rumble against the thump and the crack.
        out[i] = thump * 0.9f + rumble * (0.8f + s.pitch2) + crack * 0.5f;
    }
    return out;
}

std::vector<float> fizz(const SoundSpec& s, Noise& noise)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    Svf f;
    float sparkle = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(out.size());
        // A chance of 0.004 per sample gives about 88 sparkles a second; each resets the level to
        // 1, and the factor below halves it in about 138 samples, 6 ms.
        if (noise.unit() < 0.004f)
            sparkle = 1.0f;
        sparkle *= 0.995f;
        const float env = std::min(1.0f, u * 20.0f) * (1.0f - u);
        out[i] = f.highpass(noise.next(), s.pitch, 0.7f) * env * (0.35f + sparkle);
    }
    return out;
}

std::vector<float> crackle(const SoundSpec& s, Noise& noise)
{
    // The bed is a whoosh sweeping up to 2.2 times pitch. The spec's own pitch2 is not passed on,
    // because here it sets how often the pops come.
    std::vector<float> out = whoosh({s.name, s.voice, s.seconds, s.pitch, s.pitch * 2.2f, s.what}, noise);
    for (size_t i = 0; i < out.size(); ++i) {
        // The chance per sample is 0.012 * pitch2, so pitch2 = 1 gives about 265 pops a second,
        // and they may overlap.
        if (noise.unit() < 0.003f * s.pitch2 * 4.0f) {
            const float amp = 0.6f + noise.unit() * 0.8f;
            for (size_t k = 0; k < 60 && i + k < out.size(); ++k)
                out[i + k] += noise.next() * amp * std::exp(-static_cast<float>(k) / 12.0f);
        }
    }
    return out;
}

std::vector<float> chime(const SoundSpec& s)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    addBell(out, 0, s.pitch, s.seconds, 1.0f);
    // A quieter fifth enters 30 ms after the main note, so the two strikes are heard as one with a
    // shimmer.
    addBell(out, sampleCount(0.03f), s.pitch * 1.5f, s.seconds * 0.8f, 0.35f);
    return out;
}

std::vector<float> arpeggio(const SoundSpec& s)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    const float ratios[10] = {1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f, 8.0f};
    // pitch2 is the number of notes, cut to a whole number and at least 2.
    const int notes = std::max(2, static_cast<int>(s.pitch2));
    // All starts fall within the first 55% of the sound, leaving the rest for ringing out: 4 notes
    // in 2 s start 0.275 s apart, the last near 0.825 s.
    const float step = s.seconds * 0.55f / static_cast<float>(notes);
    for (int k = 0; k < notes; ++k) {
        const int start = sampleCount(step * static_cast<float>(k));
        const float length = s.seconds - step * static_cast<float>(k);
        // Notes beyond the tenth start again at the base pitch, and the last one is louder to
        // close the run.
        addBell(out, start, s.pitch * ratios[k % 10], length, k == notes - 1 ? 0.9f : 0.6f);
    }
    return out;
}

std::vector<float> descend(const SoundSpec& s)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    const float ratios[6] = {1.0f, 0.944f, 0.891f, 0.841f, 0.75f, 0.667f};
    const int notes = std::max(2, static_cast<int>(s.pitch2));
    const float step = s.seconds / static_cast<float>(notes);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(static_cast<int>(i));
        // Rounding could make t / step reach notes in the last samples; the minimum keeps k on the
        // last note.
        const int k = std::min(notes - 1, static_cast<int>(t / step));
        const float local = t - step * static_cast<float>(k);
        const float vib = k == notes - 1 ? 1.0f + 0.02f * std::sin(kTwoPi * 6.0f * local) : 1.0f;
        // One phase runs through all the notes, so the wave does not jump where the pitch changes.
        // The last note also wavers by 2% six times a second.
        phase += kTwoPi * s.pitch * ratios[k % 6] * vib / kRate;
        const float tone = std::sin(phase) + 0.3f * std::sin(2.0f * phase) + 0.15f * std::sin(3.0f * phase);
        // local restarts at zero with each note, giving each a 10 ms attack; the last decays more
        // slowly than the rest.
        const float env =
            std::min(1.0f, local / 0.01f) * (k == notes - 1 ? std::exp(-local * 2.0f) : std::exp(-local * 3.0f));
        out[i] = tone * env;
    }
    return out;
}

std::vector<float> click(const SoundSpec& s, Noise& noise)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(static_cast<int>(i));
        // The drop from 1.6 times pitch is over after a thirtieth of a second.
        phase += kTwoPi * expSweep(s.pitch * 1.6f, s.pitch, t * 30.0f) / kRate;
        out[i] = std::sin(phase) * std::exp(-t * 45.0f) + (i < 30 ? noise.next() * 0.5f : 0.0f);
    }
    return out;
}

std::vector<float> boing(const SoundSpec& s)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(static_cast<int>(i));
        const float wobble = std::exp(-t * 5.0f) * std::sin(kTwoPi * 9.0f * t);
        // Starts midway between the two pitches, swings nine times a second and settles on pitch
        // as the exponentials fade: with 200 and 400 it begins at 300.
        const float freq = s.pitch + (s.pitch2 - s.pitch) * (0.5f + 0.5f * wobble) * std::exp(-t * 2.0f);
        phase += kTwoPi * freq / kRate;
        out[i] = (std::sin(phase) + 0.25f * std::sin(3.0f * phase)) * std::exp(-t * 5.0f) * std::min(1.0f, t / 0.005f);
    }
    return out;
}

std::vector<float> puff(const SoundSpec& s, Noise& noise)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(out.size());
        const float env = std::min(1.0f, u * 12.0f) * std::pow(1.0f - u, 2.0f);
        out[i] = f.lowpass(noise.next(), expSweep(s.pitch * 2.0f, s.pitch * 0.5f, u), 1.0f) * env;
    }
    return out;
}

std::vector<float> rise(const SoundSpec& s, Noise& noise)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    float phase = 0;
    // Multiplies before dividing, so whole-number division does not lose the 85%.
    const size_t popAt = out.size() * 85 / 100;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(static_cast<int>(i));
        const float u = static_cast<float>(i) / static_cast<float>(out.size());
        phase += kTwoPi * expSweep(s.pitch, s.pitch2, u) / kRate;
        const float trem = 0.7f + 0.3f * std::sin(kTwoPi * (6.0f + 14.0f * u) * t);
        float v = i < popAt ? (std::sin(phase) + 0.4f * std::sin(2.0f * phase)) * u * trem : 0.0f;
        // The tone stops here and a noise burst takes over, falling to 1/e in 600 samples, 27 ms.
        if (i >= popAt)
            v = noise.next() * std::exp(-static_cast<float>(i - popAt) / 600.0f) * 1.2f;
        out[i] = v;
    }
    return out;
}

std::vector<float> crack(const SoundSpec& s, Noise& noise)
{
    std::vector<float> out(static_cast<size_t>(sampleCount(s.seconds)));
    Svf f;
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(static_cast<int>(i));
        const float snap = f.highpass(noise.next(), 1800, 0.8f) * std::exp(-t * 50.0f) * 1.4f;
        phase += kTwoPi * expSweep(s.pitch, s.pitch * 0.5f, t / s.seconds) / kRate;
        // The 30 ms ramp holds the tone back so that the snap is heard first.
        const float tone = std::sin(phase) * std::min(1.0f, t / 0.03f) * std::exp(-t * 4.0f) * 0.7f;
        out[i] = snap + tone;
    }
    return out;
}

void finish(std::vector<float>& v, float peakTarget)
{
    float peak = 0;
    for (float x : v)
        peak = std::max(peak, std::fabs(x));
    // A silent buffer has a peak of zero and gets a gain of zero instead of a division by it. A
    // peak of 2.5 with target 0.85 gives 0.34.
    const float gain = peak > 0 ? peakTarget / peak : 0.0f;
    // At most a quarter of the buffer, so the two fades cannot meet; under 4 samples fade is 0 and
    // neither division below is reached.
    const size_t fade = std::min<size_t>(v.size() / 4, 44); // 2 ms, against clicks
    for (size_t i = 0; i < v.size(); ++i) {
        float g = gain;
        if (i < fade)
            g *= static_cast<float>(i) / static_cast<float>(fade);
        if (v.size() - 1 - i < fade)
            g *= static_cast<float>(v.size() - 1 - i) / static_cast<float>(fade);
        v[i] *= g;
    }
}

// Note 69 is A at 440 Hz and 12 steps double the frequency, so 57 gives 220 Hz.
float noteHz(int midi)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

} // namespace

std::vector<float> synthesise(const SoundSpec& s)
{
    // The seed depends on the name alone, so renaming a sound changes its noise.
    Noise noise(seedOf(s.name));
    std::vector<float> v;
    switch (s.voice) {
    case Voice::Whoosh: v = whoosh(s, noise); break;
    case Voice::Cut: v = slice(s, noise); break;
    case Voice::Juice: v = splash(s, noise); break;
    case Voice::Clang: v = clang(s, noise); break;
    case Voice::Boom: v = boom(s, noise); break;
    case Voice::Fizz: v = fizz(s, noise); break;
    case Voice::Chime: v = chime(s); break;
    case Voice::Arpeggio: v = arpeggio(s); break;
    case Voice::Descend: v = descend(s); break;
    case Voice::Click: v = click(s, noise); break;
    case Voice::Boing: v = boing(s); break;
    case Voice::Crackle: v = crackle(s, noise); break;
    case Voice::Puff: v = puff(s, noise); break;
    case Voice::Rise: v = rise(s, noise); break;
    case Voice::Crack: v = crack(s, noise); break;
    }
    finish(v, 0.85f);
    return v;
}

std::vector<float> composeMusic(float seconds)
{
    // 120 beats a minute: 8 s are four bars of C, Am, F, G. Every note is written
    // modulo the length, so a tail that runs past the end sounds at the start and
    // the loop has no seam.
    const int total = sampleCount(seconds);
    std::vector<float> out(static_cast<size_t>(total));
    const float beat = 0.5f;
    const int roots[4] = {48, 45, 41, 43}; // C3 A2 F2 G2
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // Melody in eighth notes; 0 is a rest.
    const int melody[32] = {72, 0,  76, 79, 76, 74, 72, 0,  69, 72, 76, 0,  74, 72, 69, 0,
                            65, 69, 72, 0,  77, 76, 72, 69, 67, 71, 74, 79, 77, 74, 71, 0};
    Noise noise(seedOf("ZS_bgm_1.mp3"));
    auto at = [&](float t) { return static_cast<int>(t * kRate); };

    // The score always fills 8 s, whatever length was asked for; the modulo folds it into a
    // shorter buffer, and a longer one ends in silence.
    for (int bar = 0; bar < 4; ++bar) {
        for (int b = 0; b < 4; ++b) {
            const float t0 = (static_cast<float>(bar * 4 + b)) * beat;
            // Bass: a plucked triangle on every beat, the fifth on the off-beats.
            const int bassNotes[2] = {roots[bar], roots[bar] + 7};
            for (int half = 0; half < 2; ++half) {
                const float f = noteHz(bassNotes[half]);
                const int start = at(t0 + static_cast<float>(half) * beat * 0.5f);
                const int n = at(beat * 0.5f);
                for (int i = 0; i < n; ++i) {
                    const float t = timeOf(i);
                    const float ph = std::fmod(f * t, 1.0f);
                    // Maps the position in the cycle to a triangle: 0 gives 1, 0.5 gives -1, 1
                    // gives 1 again.
                    const float tri = 4.0f * std::fabs(ph - 0.5f) - 1.0f;
                    out[static_cast<size_t>((start + i) % total)] +=
                        tri * 0.22f * std::exp(-t * 5.0f) * std::min(1.0f, t / 0.005f);
                }
            }
            // Soft chord on the beat.
            for (int k = 0; k < 3; ++k)
                addBell(out, at(t0), noteHz(chords[bar][k]), beat * 1.2f, 0.06f, true);
            // Drums: kick on 1 and 3, a clap on 2 and 4, hats on the off-beats.
            const int start = at(t0);
            // b counts from zero, so even values are beats 1 and 3.
            if (b % 2 == 0) {
                float ph = 0;
                for (int i = 0; i < at(0.18f); ++i) {
                    const float t = timeOf(i);
                    ph += kTwoPi * expSweep(150, 45, t / 0.18f) / kRate;
                    out[static_cast<size_t>((start + i) % total)] += std::sin(ph) * 0.45f * std::exp(-t * 18.0f);
                }
            } else {
                for (int i = 0; i < at(0.12f); ++i) {
                    const float t = timeOf(i);
                    out[static_cast<size_t>((start + i) % total)] += noise.next() * 0.16f * std::exp(-t * 30.0f);
                }
            }
            const int hat = at(t0 + beat * 0.5f);
            for (int i = 0; i < at(0.04f); ++i) {
                const float t = timeOf(i);
                out[static_cast<size_t>((hat + i) % total)] += noise.next() * 0.06f * std::exp(-t * 90.0f);
            }
        }
    }
    // 32 notes at 0.25 s apart cover the four bars; each rings for 0.7 s, over the next two.
    for (int k = 0; k < 32; ++k)
        if (melody[k])
            addBell(out, at(static_cast<float>(k) * beat * 0.5f), noteHz(melody[k]), 0.7f, 0.28f, true);
    // Because the mix is rescaled here, the levels above matter only in relation to each other.
    finish(out, 0.8f);
    return out;
}

std::vector<unsigned char> encodeWav(const std::vector<float>& samples)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    // The writers below advance at without a bounds check, so the header must come to exactly 44
    // bytes and each sample to two.
    std::vector<unsigned char> out(44 + dataBytes);
    size_t at = 0;
    // Shifting the value out byte by byte gives the little-endian order WAV needs on every host.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        out[at++] = static_cast<unsigned char>(v & 0xFF);
        out[at++] = static_cast<unsigned char>(v >> 8);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<unsigned char>(t[i]);
    };
    tag("RIFF");
    // The size field leaves out its own 4 bytes and the tag before it: 44 - 8 = 36, plus the
    // samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kSampleRate);
    // Bytes per second, then bytes per sample frame, then bits per sample; the three must agree
    // with the format written above.
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : samples) {
        // Clamped before scaling so that an overshoot such as 1.5 becomes 32767 instead of
        // wrapping to a negative value.
        const long v = std::lround(std::max(-1.0f, std::min(1.0f, s)) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

} // namespace zcg
