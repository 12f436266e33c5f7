// Particle emitters made from description files (see ParticleDescription).
//
// An emitter emits at its rate while active, for its duration (or for ever), up to
// its most particles alive; each particle lives its life moving under gravity and
// the radial and tangential accelerations, changing size, colour and spin from start
// to end. Where particles live is the position type: free (they stay in the world
// where they were emitted), relative (they stay in the emitter's parent: moving the
// emitter leaves them, moving the parent takes them along) or grouped (they move with
// the emitter). With auto-remove, an emitter whose duration is over and whose last
// particle has died removes itself from its parent, with clean-up.
//
// The emitter advances once per frame while it is in the running scene and not
// paused. Its randomness comes from a generator of its own with a fixed seed, never
// from the C library's rand(): the game's own sequence of GameRand() draws is behaviour,
// and emitters must not disturb it. Each live particle draws one quad of the
// particle texture. Depends on the description cache, the texture and frame caches.
//
// Between draws an emitter keeps only what decides the game's future: its emission
// schedule, its generator, and each particle's life. A particle is born from the
// generator state it was emitted under and stepped through the frame lengths it lived,
// when a frame is next drawn: the same float operations in the same order, so the
// picture is the one an emitter simulated every frame would draw, bit for bit. Runs
// that draw no frame (headless, a minimised window) pay for lives only.
#pragma once

#include "engine/base/Ref.h"
#include "engine/node/Node.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/ParticleDescription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zen {

enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };

class ParticleSystem : public Node {
public:
    // Null when the file is missing or refused, or its texture cannot be found (as an
    // image beside the file, an image through the search paths, or a sprite frame).
    static ParticleSystem* create(const std::string& file) { return zen::create<ParticleSystem>(file); }
    bool init(const std::string& file);
    const char* typeName() const override { return "ParticleSystem"; }

    void setPositionType(ParticlePositionType type) { m_PositionType = type; }
    ParticlePositionType getPositionType() const { return m_PositionType; }
    void setAutoRemoveOnFinish(bool autoRemove) { m_AutoRemove = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_AutoRemove; }

    // Stops emitting; the particles alive live out their lives.
    void stopSystem();
    // Starts over: no particles, emitting again for the whole duration.
    void resetSystem();
    // True while emitting. (Node::isActive, whether timers may run, is another thing.)
    bool isActive() const { return m_Emitting; }
    std::size_t getParticleCount() const { return m_Lives.size(); }

    float getDuration() const { return m_Duration; }
    void setDuration(float seconds) { m_Duration = seconds; }
    float getEmissionRate() const { return m_EmissionRate; }
    void setEmissionRate(float perSecond) { m_EmissionRate = perSecond > 0.0f ? perSecond : 0.0f; }
    int getTotalParticles() const { return m_MaxParticles; }
    bool isBlendAdditive() const { return m_Description->blendAdditive; }
    Texture2D* getTexture() const { return m_Texture.get(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    // Adds the number of live particles.
    void describe(NodeDescription& out) const override;

private:
    struct Particle {
        Vec2 pos; // in the particle's frame, from the emission centre
        Vec2 velocity; // points per second
        float radialAccel = 0, tangentialAccel = 0;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        ParticleColor color{}, deltaColor{};
        std::uint32_t frame = 0; // in m_Frames
        std::uint32_t seed = 0; // the generator's state when it was emitted
        std::uint32_t steppedTo = 0; // the fields above hold the state before this step
        bool born = false; // false: only its seed, frame and life are set yet
    };
    // A stretch of steps of one frame length, from `first` to the next stretch.
    struct StepRun {
        std::uint32_t first;
        float dt;
    };

    // Uniform in [-1, 1]; advances the given generator state.
    static float random11(std::uint32_t& state);
    float drawLife(std::uint32_t& state) const;
    // The particle emitted under `state`, as it was at its emission.
    Particle born(std::uint32_t state) const;
    void emit(std::uint32_t frame);
    void step(Particle& p, float dt) const;
    void recordStep(float dt);
    void removeParticle(std::size_t index);
    // Gives every particle its full state as of now (before drawing, say).
    void catchUp();
    void catchUp(Particle& p) const;
    // The emitter's transform at this emission, shared with the particles emitted
    // under the same one.
    std::uint32_t internFrame(const AffineTransform& frame);
    // Drops the frames no particle uses any more.
    void pruneFrames();
    // Where each frame of m_Frames lies in the world at this draw.
    const AffineTransform* frameBases(const AffineTransform& nodeToWorld);

    std::shared_ptr<const ParticleDescription> m_Description;
    RefPtr<Texture2D> m_Texture;
    Rect m_TextureRect;
    bool m_TextureRotated = false;

    ParticlePositionType m_PositionType = ParticlePositionType::Free;
    float m_Duration = -1.0f;
    float m_EmissionRate = 0.0f;
    int m_MaxParticles = 0;
    bool m_AutoRemove = false;
    bool m_Emitting = true;
    double m_Elapsed = 0.0;
    double m_EmitCounter = 0.0;
    std::uint32_t m_RandomState = 0;
    // Seconds left of each particle, beside m_Particles: all an undrawn frame touches.
    std::vector<float> m_Lives;
    std::vector<Particle> m_Particles;
    std::uint32_t m_Steps = 0; // updates that stepped particles
    std::vector<StepRun> m_StepRuns; // frame lengths of the steps not yet caught up
    // Free: the emitter's node-to-world transforms at emission; relative: its
    // node-to-parent transforms; grouped: the identity, unused. An emitter that stands
    // still emits every particle under one of them, so a draw places each frame once,
    // not each particle.
    std::vector<AffineTransform> m_Frames;
    std::vector<AffineTransform> m_FrameBases; // kept between draws to spare allocations
};

} // namespace zen
