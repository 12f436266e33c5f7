// Particle emission, motion and drawing.
#include "engine/node/ParticleSystem.h"

#include "engine/math/SameMath.h"
#include "engine/node/NodeDescription.h"
#include "engine/node/ParticleLife.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentPath.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zen {

namespace {

// Every emitter starts its own sequence from here: runs repeat exactly.
constexpr std::uint32_t kRandomSeed = 0x2545F491u;

float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Rounds to the nearest byte; the value is never negative here, so adding a half and
// truncating rounds as lround would, at a fraction of its cost per channel.
std::uint8_t toByte(float unit)
{
    return static_cast<std::uint8_t>(clamp01(unit) * 255.0f + 0.5f);
}

bool sameTransform(const AffineTransform& x, const AffineTransform& y)
{
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// Each particle is a square of its size turned about its centre: the quad's
// transform is the frame's, turned and moved to the particle. Most particles do not
// spin, and then the frame only moves.
AffineTransform particleTransform(const AffineTransform& base, Vec2 pos, float size, float rotation)
{
    const float half = size * 0.5f;
    if (rotation == 0.0f) {
        const float x = pos.x - half;
        const float y = pos.y - half;
        return {base.a, base.b, base.c, base.d, base.a * x + base.c * y + base.tx, base.b * x + base.d * y + base.ty};
    }
    const float radians = -degreesToRadians(rotation); // clockwise, as nodes turn
    const float c = math::cos(radians);
    const float s = math::sin(radians);
    const AffineTransform local{c, s, -s, c, pos.x - c * half + s * half, pos.y - s * half - c * half};
    return base.concat(local);
}

constexpr std::uint32_t kUnusedFrame = ~std::uint32_t{0};

// The end of a list of the dying, and the death of a life that never ends.
constexpr std::int32_t kNoOne = -1;
constexpr std::uint32_t kNoDeath = ~std::uint32_t{0};

// The generator draws of one particle: life, two for the position, eight for the
// colours, two sizes, angle and speed. An emission advances the generator by all of
// them, whether the particle is built at once or when it is first drawn.
constexpr int kDrawsPerParticle = 15;

// Particles an emitter makes room for when it is made (more grow the lists as usual).
constexpr int kReservedParticles = 256;

std::uint32_t xorshift(std::uint32_t state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The generator's state after the draws of a particle that follow its life. A
// xorshift step is linear over the bits of the state, so many steps are one linear map:
// the XOR of that map applied to each byte of the state on its own, looked up in four
// tables made once from the step itself. Exactly the state the steps one by one give.
class SkipDraws {
public:
    SkipDraws()
    {
        for (std::uint32_t byte = 0; byte < 4; ++byte) {
            for (std::uint32_t value = 0; value < 256; ++value) {
                std::uint32_t state = value << (8 * byte);
                for (int i = 1; i < kDrawsPerParticle; ++i) {
                    state = xorshift(state);
                }
                m_Tables[byte][value] = state;
            }
        }
    }
    std::uint32_t operator()(std::uint32_t state) const
    {
        return m_Tables[0][state & 0xFF] ^ m_Tables[1][(state >> 8) & 0xFF] ^ m_Tables[2][(state >> 16) & 0xFF] ^
            m_Tables[3][state >> 24];
    }

private:
    std::uint32_t m_Tables[4][256];
};

const SkipDraws& skipDraws()
{
    static const SkipDraws skip;
    return skip;
}

// Emitters start from one seed, so the same lives come again and again: their counts
// are kept in a small table, a slot for each pair of life and frame length.
class LifeSteps {
public:
    LifeSteps()
    {
        const Slot empty{kNoKey, particleStepsToLive(bitsOf(kNoKey >> 32), bitsOf(kNoKey & 0xFFFFFFFFu))};
        std::fill(std::begin(m_Slots), std::end(m_Slots), empty);
    }
    std::uint64_t operator()(float life, float dt)
    {
        std::uint32_t lifeBits = 0, dtBits = 0;
        std::memcpy(&lifeBits, &life, sizeof lifeBits);
        std::memcpy(&dtBits, &dt, sizeof dtBits);
        const std::uint64_t key = std::uint64_t{lifeBits} << 32 | dtBits;
        Slot& slot = m_Slots[(key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
        if (slot.key != key) {
            slot = {key, particleStepsToLive(life, dt)};
        }
        return slot.steps;
    }

private:
    static constexpr int kSlotBits = 10;
    static constexpr std::uint64_t kNoKey = ~std::uint64_t{0}; // a slot's first key: two NaNs
    static float bitsOf(std::uint64_t bits)
    {
        const auto narrow = static_cast<std::uint32_t>(bits);
        float value = 0.0f;
        std::memcpy(&value, &narrow, sizeof value);
        return value;
    }
    struct Slot {
        std::uint64_t key;
        std::uint64_t steps;
    };
    Slot m_Slots[std::size_t{1} << kSlotBits];
};

// Emitters live on the main thread; a thread of tests of its own gets its own table.
LifeSteps& lifeSteps()
{
    thread_local LifeSteps steps;
    return steps;
}

// Frame lengths of steps not caught up are kept as runs (one while the frame length
// stays put); past this many, the particles catch up at once and the runs start over.
constexpr std::size_t kMostStepRuns = 32;

// A timeline is written for this many steps at most (over four minutes at 60 a
// second); an emitter that lives longer keeps its lives from then on.
constexpr std::size_t kMostTimelineSteps = std::size_t{1} << 14;
// An emitter defers its lives for this many steps at most (17 s at 60 a second), so
// that a draw after a long dark (a window restored) replays no more than that.
constexpr std::size_t kMostDeferredSteps = 1024;
// Kinds of emitters given a timeline; past them, emitters keep their lives.
constexpr std::size_t kMostTimelines = 256;

bool sameBits(float x, float y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

} // namespace

struct ParticleSystem::Timeline {
    struct Step {
        std::uint32_t count; // particles alive after the step
        bool emitted; // the step emitted (and so looked up where the emitter stood)
        bool emitting; // still emitting after the step
    };
    // What makes the lives: held, so that a description freed and another made at its
    // address is never taken for it.
    std::shared_ptr<const ParticleDescription> description;
    float duration;
    float emissionRate;
    int maxParticles;
    float dt;
    std::vector<Step> steps;
};

ParticleSystem::Timeline* ParticleSystem::timelineFor(float dt) const
{
    // Emitters live on the main thread; a thread of tests of its own gets its own.
    thread_local std::vector<std::unique_ptr<Timeline>> timelines;
    for (const auto& t : timelines) {
        if (t->description == m_Description && sameBits(t->duration, m_Duration) &&
            sameBits(t->emissionRate, m_EmissionRate) && t->maxParticles == m_MaxParticles && sameBits(t->dt, dt)) {
            return t.get();
        }
    }
    if (timelines.size() == kMostTimelines) {
        return nullptr;
    }
    timelines.push_back(std::make_unique<Timeline>(Timeline{m_Description, m_Duration, m_EmissionRate,
                                                            m_MaxParticles, dt, {}}));
    return timelines.back().get();
}

bool ParticleSystem::init(const std::string& file)
{
    auto loaded = ParticleDescriptionCache::instance().descriptionForFile(file);
    if (!loaded.description) {
        return false;
    }
    const ParticleDescription& d = *loaded.description;
    // The picture: an image beside the description, an image through the search
    // paths, or a sprite frame of that name.
    Texture2D* texture = nullptr;
    if (isPlainRelativeName(d.texture)) {
        texture = TextureCache::instance().addImage(folderOf(loaded.fullPath) + d.texture);
        if (!texture) {
            texture = TextureCache::instance().addImage(d.texture);
        }
    }
    if (texture) {
        m_Texture = texture;
        m_TextureRect = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    } else if (SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(d.texture)) {
        m_Texture = frame->getTexture();
        m_TextureRect = frame->getRect();
        m_TextureRotated = frame->isRotated();
    } else {
        return false;
    }
    m_Description = loaded.description;
    m_Duration = d.duration;
    m_EmissionRate = d.emissionRate;
    m_MaxParticles = d.maxParticles;
    m_PositionType = static_cast<ParticlePositionType>(d.positionType);
    m_RandomState = kRandomSeed;
    resetSystem();
    m_TimelineUse = TimelineUse::Unchosen; // as made: like every emitter of its file
    return true;
}

void ParticleSystem::stopSystem()
{
    leaveTimeline(false);
    m_Emitting = false;
    m_EmitCounter = 0.0;
}

void ParticleSystem::setDuration(float seconds)
{
    leaveTimeline(true);
    m_Duration = seconds;
}

void ParticleSystem::setEmissionRate(float perSecond)
{
    leaveTimeline(true);
    m_EmissionRate = perSecond > 0.0f ? perSecond : 0.0f;
}

bool ParticleSystem::isActive() const
{
    if (m_TimelineUse == TimelineUse::Deferred) {
        return m_TimelineStep == 0 || m_Timeline->steps[m_TimelineStep - 1].emitting;
    }
    return m_Emitting;
}

std::size_t ParticleSystem::getParticleCount() const
{
    if (m_TimelineUse == TimelineUse::Deferred) {
        return m_TimelineStep == 0 ? 0 : m_Timeline->steps[m_TimelineStep - 1].count;
    }
    return m_Order.size();
}

void ParticleSystem::leaveTimeline(bool settingOnly)
{
    if (m_TimelineUse == TimelineUse::Deferred) {
        materialize();
    }
    if (!(settingOnly && m_TimelineUse == TimelineUse::Unchosen)) {
        m_TimelineUse = TimelineUse::Off;
        m_Timeline = nullptr;
    }
}

void ParticleSystem::reserveLists()
{
    // Room for a burst at once: most emitters are bursts, made and dropped by the
    // dozen a second, and growing two lists a particle at a time costs more than their
    // particles' lives.
    const auto room = static_cast<std::size_t>(std::clamp(m_MaxParticles, 0, kReservedParticles));
    m_Lives.reserve(room);
    m_Particles.reserve(room);
    m_Order.reserve(room);
}

void ParticleSystem::materialize()
{
    m_TimelineUse = TimelineUse::Following;
    reserveLists();
    // The same steps, in the same order, from the places the emitter stood at.
    std::size_t next = 0;
    AffineTransform frame;
    for (std::uint32_t i = 0; i < m_TimelineStep; ++i) {
        while (next < m_PendingFrames.size() && m_PendingFrames[next].step <= i) {
            frame = m_PendingFrames[next++].frame;
        }
        stepLives(m_Timeline->dt, &frame);
    }
    m_PendingFrames.clear();
    m_PendingFrames.shrink_to_fit();
}

void ParticleSystem::resetSystem()
{
    leaveTimeline(false);
    m_Emitting = true;
    m_Elapsed = 0.0;
    m_EmitCounter = 0.0;
    m_Lives.clear();
    m_Order.clear();
    m_FreeSlots = kNoOne;
    std::fill(m_DeathRing.begin(), m_DeathRing.end(), kNoOne);
    m_Particles.clear();
    m_Frames.clear();
    m_StepRuns.clear();
}

void ParticleSystem::describe(NodeDescription& out) const
{
    Node::describe(out);
    out.setInt("particles", static_cast<long long>(getParticleCount()));
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    // Scheduled on every entry: clean-up on removal drops the update, and an emitter
    // may be added again.
    scheduleUpdate();
}

float ParticleSystem::random11(std::uint32_t& state)
{
    // xorshift32: small, fast, and the same on every platform.
    state = xorshift(state);
    return static_cast<float>(double(state) / 4294967295.0 * 2.0 - 1.0);
}

float ParticleSystem::drawLife(std::uint32_t& state) const
{
    const ParticleDescription& d = *m_Description;
    return std::max(0.0f, d.life + d.lifeVariance * random11(state));
}

ParticleSystem::Particle ParticleSystem::born(std::uint32_t state) const
{
    const ParticleDescription& d = *m_Description;
    Particle p;
    // The order of the draws is fixed: a description replays the same particles.
    // Their number is kDrawsPerParticle.
    const float life = drawLife(state);
    p.pos = {d.sourcePositionVarianceX * random11(state), d.sourcePositionVarianceY * random11(state)};
    ParticleColor start{}, end{};
    for (std::size_t i = 0; i < 4; ++i) {
        start[i] = clamp01(d.startColor[i] + d.startColorVariance[i] * random11(state));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        end[i] = clamp01(d.endColor[i] + d.endColorVariance[i] * random11(state));
    }
    const float startSize = std::max(0.0f, d.startSize + d.startSizeVariance * random11(state));
    const float endSize = std::max(0.0f, d.endSize + d.endSizeVariance * random11(state));
    const float angle = degreesToRadians(d.angle + d.angleVariance * random11(state));
    const float speed = d.speed + d.speedVariance * random11(state);

    const float perSecond = life > 0.0f ? 1.0f / life : 0.0f;
    p.color = start;
    for (std::size_t i = 0; i < 4; ++i) {
        p.deltaColor[i] = (end[i] - start[i]) * perSecond;
    }
    p.size = startSize;
    p.deltaSize = d.endSize == ParticleDescription::kKeepStartSize ? 0.0f : (endSize - startSize) * perSecond;
    p.rotation = d.startSpin;
    p.deltaRotation = (d.endSpin - d.startSpin) * perSecond;
    p.velocity = {math::cos(angle) * speed, math::sin(angle) * speed};
    p.radialAccel = d.radialAccel;
    p.tangentialAccel = d.tangentialAccel;
    p.born = true;
    return p;
}

void ParticleSystem::emit(std::uint32_t frame)
{
    // Only the life is drawn now; the rest of the particle's draws are skipped over and
    // made again from its seed when it is first drawn.
    std::size_t slot = m_Lives.size();
    if (m_FreeSlots != kNoOne) {
        slot = static_cast<std::size_t>(m_FreeSlots);
        m_FreeSlots = m_Lives[slot].next;
        m_Particles[slot] = Particle{};
    } else {
        m_Lives.emplace_back();
        m_Particles.emplace_back();
    }
    Particle& p = m_Particles[slot];
    p.seed = m_RandomState;
    p.frame = frame;
    p.steppedTo = m_Steps;
    m_Lives[slot] = {drawLife(m_RandomState), m_Steps, kNoDeath, static_cast<std::uint32_t>(m_Order.size()), kNoOne};
    m_RandomState = skipDraws()(m_RandomState);
    m_Order.push_back(static_cast<std::uint32_t>(slot));
    scheduleDeath(slot, m_LifeDt);
}

void ParticleSystem::scheduleDeath(std::size_t slot, float dt)
{
    Life& life = m_Lives[slot];
    const std::uint64_t steps = lifeSteps()(life.left, dt);
    const std::uint64_t death = std::uint64_t{life.from} + steps - 1;
    if (steps == 0 || death >= kNoDeath) {
        life.death = kNoDeath; // lives for ever (or past any step this emitter counts to)
        return;
    }
    life.death = static_cast<std::uint32_t>(death);
    const std::uint64_t ahead = death - m_Steps;
    if (ahead >= m_DeathRing.size()) {
        // The ring grows to hold the furthest death; every list is made again in it.
        std::size_t size = std::max<std::size_t>(16, m_DeathRing.size());
        while (size <= ahead) {
            size *= 2;
        }
        m_DeathRing.assign(size, kNoOne);
        for (const std::uint32_t other : m_Order) {
            if (other != slot && m_Lives[other].death != kNoDeath) {
                linkDeath(other);
            }
        }
    }
    linkDeath(slot);
}

void ParticleSystem::linkDeath(std::size_t slot)
{
    Life& life = m_Lives[slot];
    std::int32_t& first = m_DeathRing[life.death & (m_DeathRing.size() - 1)];
    life.next = first;
    first = static_cast<std::int32_t>(slot);
}

void ParticleSystem::changeLifeStep(float dt)
{
    // The frame length seldom changes: each life is brought up to date the slow way,
    // with the subtractions it was owed, and its death counted at the new length.
    std::fill(m_DeathRing.begin(), m_DeathRing.end(), kNoOne);
    for (const std::uint32_t slot : m_Order) {
        Life& life = m_Lives[slot];
        for (; life.from < m_Steps; ++life.from) {
            life.left -= m_LifeDt;
        }
        life.death = kNoDeath;
    }
    for (const std::uint32_t slot : m_Order) {
        scheduleDeath(slot, dt);
    }
    m_LifeDt = dt;
}

void ParticleSystem::removeTheDying()
{
    if (m_DeathRing.empty()) {
        return;
    }
    std::int32_t& first = m_DeathRing[m_Steps & (m_DeathRing.size() - 1)];
    if (first == kNoOne) {
        return;
    }
    // Emitters update one at a time on one thread: one list of places serves them all.
    thread_local std::vector<std::uint32_t> dying;
    dying.clear();
    for (std::int32_t slot = first; slot != kNoOne;) {
        Life& life = m_Lives[static_cast<std::size_t>(slot)];
        dying.push_back(life.place);
        const std::int32_t next = life.next;
        life.next = m_FreeSlots; // the slot is free once its particle is removed below
        m_FreeSlots = slot;
        slot = next;
    }
    first = kNoOne;
    std::sort(dying.begin(), dying.end());
    // A pass from the first replaces a dead particle with the last, and looks at the
    // same place again: the dead at the end are dropped, the first living one from
    // the end fills the hole.
    std::size_t low = 0;
    std::size_t end = dying.size();
    while (low < end) {
        const std::size_t last = m_Order.size() - 1;
        if (dying[end - 1] == last) {
            --end;
            removeParticle(last);
        } else {
            removeParticle(dying[low]);
            ++low;
        }
    }
}

void ParticleSystem::step(Particle& p, float dt) const
{
    Vec2 accel{m_Description->gravityX, m_Description->gravityY};
    // Most effects have no radial or tangential pull: spare them the square root.
    if ((p.radialAccel != 0.0f || p.tangentialAccel != 0.0f) && !p.pos.isZero()) {
        const Vec2 radial = p.pos * (1.0f / p.pos.length());
        const Vec2 tangential{-radial.y, radial.x};
        accel = radial * p.radialAccel + tangential * p.tangentialAccel + accel;
    }
    p.velocity += accel * dt;
    p.pos += p.velocity * dt;
    for (std::size_t i = 0; i < 4; ++i) {
        p.color[i] += p.deltaColor[i] * dt;
    }
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

AffineTransform ParticleSystem::emissionFrame()
{
    if (m_PositionType == ParticlePositionType::Grouped) {
        return {};
    }
    // Free: the world transform, made of every node up to the root; relative: this
    // node's own.
    const bool world = m_PositionType == ParticlePositionType::Free;
    if (m_FrameChainLength > 0 && m_FrameChainIsWorld == world) {
        const Node* node = this;
        int i = 0;
        for (; i < m_FrameChainLength && node; ++i, node = node->getParent()) {
            if (node != m_FrameChain[i].node || node->getTransformVersion() != m_FrameChain[i].version) {
                break;
            }
        }
        if (i == m_FrameChainLength && (!world || !node)) {
            return m_ChainFrame; // the same inputs: the same floats
        }
    }
    m_ChainFrame = world ? getNodeToWorldTransform() : getNodeToParentTransform();
    m_FrameChainIsWorld = world;
    int length = 0;
    const Node* node = this;
    for (; node && length < kMostFrameChain; node = node->getParent()) {
        m_FrameChain[length++] = {node, node->getTransformVersion()};
        if (!world) {
            break;
        }
    }
    // Kept when every node it depends on fits (a deeper one is worked out every time).
    m_FrameChainLength = (!world || !node) ? length : 0;
    return m_ChainFrame;
}

void ParticleSystem::update(float dt)
{
    if (m_TimelineUse == TimelineUse::Unchosen) {
        // The first step chooses the timeline, and writes it if it is new.
        m_Timeline = timelineFor(dt);
        if (!m_Timeline) {
            m_TimelineUse = TimelineUse::Off;
        } else if (m_Timeline->steps.empty()) {
            m_TimelineUse = TimelineUse::Following;
        } else {
            m_TimelineUse = TimelineUse::Deferred;
        }
        if (m_TimelineUse != TimelineUse::Deferred) {
            reserveLists();
        }
    }
    if (m_Timeline && !sameBits(dt, m_Timeline->dt)) {
        leaveTimeline(false);
    }
    if (m_TimelineUse == TimelineUse::Deferred) {
        if (m_TimelineStep < std::min(m_Timeline->steps.size(), kMostDeferredSteps)) {
            const Timeline::Step& step = m_Timeline->steps[m_TimelineStep];
            if (step.emitted) {
                const AffineTransform frame = emissionFrame();
                if (m_PendingFrames.empty() || !sameTransform(m_PendingFrames.back().frame, frame)) {
                    m_PendingFrames.push_back({m_TimelineStep, frame});
                }
            }
            ++m_TimelineStep;
            if (m_AutoRemove && !step.emitting && step.count == 0) {
                // The scheduler holds this node for the length of the call: removing here is safe.
                removeFromParentAndCleanup(true);
            }
            return;
        }
        materialize(); // and on, writing the timeline further if this is its end
    }
    const bool emitted = stepLives(dt, nullptr);
    if (m_TimelineUse == TimelineUse::Following) {
        std::vector<Timeline::Step>& steps = m_Timeline->steps;
        if (m_TimelineStep == steps.size()) {
            steps.push_back({static_cast<std::uint32_t>(m_Order.size()), emitted, m_Emitting});
        }
        if (++m_TimelineStep == kMostTimelineSteps) {
            leaveTimeline(false);
        }
    }
    if (m_AutoRemove && !m_Emitting && m_Order.empty()) {
        // The scheduler holds this node for the length of the call: removing here is safe.
        removeFromParentAndCleanup(true);
    }
}

bool ParticleSystem::stepLives(float dt, const AffineTransform* given)
{
    if (!(dt == m_LifeDt)) {
        changeLifeStep(dt);
    }
    bool emitted = false;
    if (m_Emitting) {
        if (m_EmissionRate > 0.0f) {
            const double interval = 1.0 / m_EmissionRate;
            const auto most = static_cast<std::size_t>(m_MaxParticles);
            if (m_Order.size() < most) {
                m_EmitCounter += dt;
            }
            std::uint32_t frameIndex = kUnusedFrame;
            while (m_Order.size() < most && m_EmitCounter > interval) {
                if (frameIndex == kUnusedFrame) {
                    // Only a frame that emits needs the emitter's place.
                    frameIndex = internFrame(given ? *given : emissionFrame());
                    emitted = true;
                }
                emit(frameIndex);
                m_EmitCounter -= interval;
            }
        }
        m_Elapsed += dt;
        if (m_Duration >= 0.0f && m_Elapsed > m_Duration) {
            m_Emitting = false;
            m_EmitCounter = 0.0;
        }
    }
    // A particle that lives through this step is moved by it: when it is next drawn.
    removeTheDying();
    recordStep(dt);
    if (m_Frames.size() > 2 * m_Order.size() + 8) {
        pruneFrames();
    }
    return emitted;
}

void ParticleSystem::removeParticle(std::size_t place)
{
    // The last takes the place: the order of the rest is the order they draw in.
    const std::uint32_t last = m_Order.back();
    m_Order[place] = last;
    m_Lives[last].place = static_cast<std::uint32_t>(place);
    m_Order.pop_back();
}

void ParticleSystem::recordStep(float dt)
{
    if (m_Order.empty()) {
        m_StepRuns.clear(); // nobody is behind
    } else if (m_StepRuns.empty() || m_StepRuns.back().dt != dt) {
        if (m_StepRuns.size() == kMostStepRuns) {
            catchUp();
        }
        m_StepRuns.push_back({m_Steps, dt});
    }
    ++m_Steps;
}

void ParticleSystem::catchUp(Particle& p) const
{
    if (!p.born) {
        const std::uint32_t frame = p.frame;
        const std::uint32_t steppedTo = p.steppedTo;
        p = born(p.seed);
        p.frame = frame;
        p.steppedTo = steppedTo;
    }
    // The runs cover every step of every live particle: the first run starts at or
    // before the oldest step still owed.
    std::size_t run = m_StepRuns.size();
    while (run > 0 && m_StepRuns[run - 1].first > p.steppedTo) {
        --run;
    }
    for (; p.steppedTo < m_Steps; ++p.steppedTo) {
        while (run < m_StepRuns.size() && m_StepRuns[run].first <= p.steppedTo) {
            ++run;
        }
        step(p, m_StepRuns[run - 1].dt);
    }
}

void ParticleSystem::catchUp()
{
    for (const std::uint32_t slot : m_Order) {
        catchUp(m_Particles[slot]);
    }
    // Everyone is up to date: only the current frame length is worth keeping.
    if (!m_StepRuns.empty()) {
        m_StepRuns.erase(m_StepRuns.begin(), m_StepRuns.end() - 1);
    }
}

std::uint32_t ParticleSystem::internFrame(const AffineTransform& frame)
{
    // Grouped particles keep a frame too (the identity, never drawn): an emitter whose
    // position type changes while particles live still finds one for each.
    if (m_Frames.empty() || !sameTransform(m_Frames.back(), frame)) {
        m_Frames.push_back(frame);
    }
    return static_cast<std::uint32_t>(m_Frames.size() - 1);
}

void ParticleSystem::pruneFrames()
{
    // Pruned once the frames outnumber twice the particles: linear in both, and rare
    // enough to cost nothing per particle. The newest frame stays for the next
    // emission to share.
    std::vector<std::uint32_t> renumbered(m_Frames.size(), kUnusedFrame);
    if (!m_Frames.empty()) {
        renumbered.back() = 0;
    }
    for (const std::uint32_t slot : m_Order) {
        renumbered[m_Particles[slot].frame] = 0;
    }
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < m_Frames.size(); ++i) {
        if (renumbered[i] != kUnusedFrame) {
            m_Frames[kept] = m_Frames[i];
            renumbered[i] = kept++;
        }
    }
    m_Frames.resize(kept);
    for (const std::uint32_t slot : m_Order) {
        m_Particles[slot].frame = renumbered[m_Particles[slot].frame];
    }
}

const AffineTransform* ParticleSystem::frameBases(const AffineTransform& nodeToWorld)
{
    switch (m_PositionType) {
    case ParticlePositionType::Free: return m_Frames.data();
    case ParticlePositionType::Relative: {
        AffineTransform parentToWorld;
        if (getParent()) {
            parentToWorld = getParent()->getNodeToWorldTransform();
        }
        m_FrameBases.resize(m_Frames.size());
        for (std::size_t i = 0; i < m_Frames.size(); ++i) {
            m_FrameBases[i] = parentToWorld.concat(m_Frames[i]);
        }
        return m_FrameBases.data();
    }
    case ParticlePositionType::Grouped: break;
    }
    m_FrameBases.assign(1, nodeToWorld);
    return m_FrameBases.data();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity)
{
    if (m_TimelineUse == TimelineUse::Deferred) {
        materialize(); // and on along the timeline, keeping every life
    }
    if (m_Order.empty()) {
        return;
    }
    catchUp();
    const AffineTransform* bases = frameBases(nodeToWorld);
    const bool grouped = m_PositionType == ParticlePositionType::Grouped;
    Quad quad;
    quad.texture = m_Texture.get();
    quad.textureRect = m_TextureRect;
    quad.textureRotated = m_TextureRotated;
    quad.additive = isBlendAdditive();
    const Color3B& tint = getColor();
    // Emitters are mostly untinted and fully opaque: a byte times 255 over 255 is the
    // byte itself, so those channels skip the product.
    const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255;
    const bool opaque = displayedOpacity == 255;
    for (const std::uint32_t slot : m_Order) {
        const Particle& p = m_Particles[slot];
        if (p.size <= 0.0f) {
            continue;
        }
        quad.transform = particleTransform(bases[grouped ? 0 : p.frame], p.pos, p.size, p.rotation);
        quad.size = {p.size, p.size};
        if (untinted) {
            quad.color.r = toByte(p.color[0]);
            quad.color.g = toByte(p.color[1]);
            quad.color.b = toByte(p.color[2]);
        } else {
            quad.color.r = static_cast<std::uint8_t>(toByte(p.color[0]) * tint.r / 255);
            quad.color.g = static_cast<std::uint8_t>(toByte(p.color[1]) * tint.g / 255);
            quad.color.b = static_cast<std::uint8_t>(toByte(p.color[2]) * tint.b / 255);
        }
        quad.color.a = opaque ? toByte(p.color[3]) : static_cast<std::uint8_t>(toByte(p.color[3]) * displayedOpacity / 255);
        renderer.drawQuad(quad);
    }
}

} // namespace zen
