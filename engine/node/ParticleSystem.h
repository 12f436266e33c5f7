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
//
// Lives are the same for every emitter of one description stepped by one frame length:
// the generator starts from one seed, and what is emitted and when it dies follows from
// the description and the frame lengths alone. The first such emitter writes down its
// particle count step by step (its kind's timeline); the next ones, while they are
// stepped by that frame length and left as made, keep only their step in it and the
// places they stood at when they emitted. Drawn, changed or past what the timeline
// knows, an emitter replays its steps in full from those places first: from then on
// it is what it would have been had it kept every life all along.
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
    bool isActive() const;
    std::size_t getParticleCount() const;

    float getDuration() const { return m_Duration; }
    void setDuration(float seconds);
    float getEmissionRate() const { return m_EmissionRate; }
    void setEmissionRate(float perSecond);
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

    struct Timeline;
    // The places an emitter stood at when it emitted, while it follows its timeline:
    // `frame` from step `step` on, until the next entry.
    struct PendingFrame {
        std::uint32_t step;
        AffineTransform frame;
    };

    // Steps the lives and the emission by dt; true when it emitted. `given`, when not
    // null, is where the emitter stood at this step (a replay), else it is looked up.
    bool stepLives(float dt, const AffineTransform* given);
    // The timeline of emitters like this one stepped by dt (null past the kinds kept).
    Timeline* timelineFor(float dt) const;
    // Where the emitter stands for the particles it emits now, as its position type says.
    AffineTransform emissionFrame();
    // Keeps every life from now on: replays the steps taken on the timeline.
    void materialize();
    void reserveLists();
    // Stops following the timeline (the emitter is changed): lives kept from now on.
    // A setting given before the first step only chooses the timeline it takes.
    void leaveTimeline(bool settingOnly);
    // Uniform in [-1, 1]; advances the given generator state.
    static float random11(std::uint32_t& state);
    float drawLife(std::uint32_t& state) const;
    // The particle emitted under `state`, as it was at its emission.
    Particle born(std::uint32_t state) const;
    void emit(std::uint32_t frame);
    void step(Particle& p, float dt) const;
    void recordStep(float dt);
    // Removes the particle at a place of m_Order, the last taking its place.
    void removeParticle(std::size_t place);
    // Schedules the death of the particle of a slot, at frame length dt.
    void scheduleDeath(std::size_t slot, float dt);
    // Takes the lives to this step at the old frame length, and schedules them anew.
    void changeLifeStep(float dt);
    // Removes the particles whose lives end in this step, as a pass over all of them
    // from the first, each dead one replaced by the last, would leave the rest.
    void removeTheDying();
    // Puts the life of a slot into its death step's list.
    void linkDeath(std::size_t slot);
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
    // A particle keeps its slot in m_Particles and m_Lives from its emission to its
    // death; m_Order holds the live ones' slots in the order they draw, which deaths
    // shuffle as a pass over them from the first, each dead one replaced by the last,
    // would. Its life is `left` seconds before the step `from`; the step it dies in
    // follows while the frame length stays m_LifeDt. The particles dying in one step
    // are a list through their slots, whose first waits in m_DeathRing (a slot for
    // each step to come): an undrawn frame touches only the particles dying in it.
    struct Life {
        float left;
        std::uint32_t from;
        std::uint32_t death; // kNoDeath for a life that never ends
        std::uint32_t place; // in m_Order
        std::int32_t next; // the next slot dying in the same step (or free, once dead)
    };
    std::vector<Life> m_Lives;
    std::vector<std::uint32_t> m_Order;
    std::int32_t m_FreeSlots = -1; // a list through the dead slots' `next`
    std::vector<std::int32_t> m_DeathRing; // a power of two long, indexed by step
    float m_LifeDt = 0.0f;
    std::vector<Particle> m_Particles;
    std::uint32_t m_Steps = 0; // updates that stepped particles
    std::vector<StepRun> m_StepRuns; // frame lengths of the steps not yet caught up
    // Free: the emitter's node-to-world transforms at emission; relative: its
    // node-to-parent transforms; grouped: the identity, unused. An emitter that stands
    // still emits every particle under one of them, so a draw places each frame once,
    // not each particle.
    std::vector<AffineTransform> m_Frames;
    std::vector<AffineTransform> m_FrameBases; // kept between draws to spare allocations

    // Its kind's timeline, while it follows it (from its first step on, by one frame
    // length, unchanged); m_TimelineStep is its steps taken so far. Deferred: the lives
    // above are not kept; the timeline and m_PendingFrames tell them.
    enum class TimelineUse : std::uint8_t { Unchosen, Following, Deferred, Off };
    Timeline* m_Timeline = nullptr;
    TimelineUse m_TimelineUse = TimelineUse::Unchosen;
    std::uint32_t m_TimelineStep = 0;
    std::vector<PendingFrame> m_PendingFrames;

    // The last place worked out for an emission, and the nodes (this one, then its
    // parents) with their transform versions it came from: an emitter standing still
    // under still parents emits frame after frame without working it out again.
    static constexpr int kMostFrameChain = 6;
    struct FrameSource {
        const Node* node;
        std::uint64_t version;
    };
    FrameSource m_FrameChain[kMostFrameChain]{};
    int m_FrameChainLength = 0; // 0: nothing kept
    bool m_FrameChainIsWorld = false;
    AffineTransform m_ChainFrame;
};

} // namespace zen
