// Armatures and their animation clock.
#include "engine/node/Armature.h"

#include "engine/resources/ArmatureDataManager.h"
#include "engine/node/NodeDescription.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace zen {

// --- ArmatureAnimation -------------------------------------------------------------------

void ArmatureAnimation::play(const std::string& movementName, int loop)
{
    // Names are compared in file order, so the first of two movements with the same name is the
    // one played.
    const auto& movements = m_Armature.m_Data->movements;
    for (std::size_t i = 0; i < movements.size(); ++i) {
        if (movements[i].name == movementName) {
            playWithIndex(static_cast<int>(i), loop);
            return;
        }
    }
}

void ArmatureAnimation::playWithIndex(int index, int loop)
{
    const auto& movements = m_Armature.m_Data->movements;
    if (index < 0 || static_cast<std::size_t>(index) >= movements.size()) {
        return;
    }
    // Points into the data that the armature's shared pointer holds, so it stays valid as long as
    // the armature keeps m_Data.
    m_Movement = &movements[static_cast<std::size_t>(index)];
    m_Loop = loop < 0 ? m_Movement->loop : loop != 0;
    m_Elapsed = 0.0;
    m_Playing = true;
    m_Paused = false;
    // The picture changes at once, without waiting for the next update.
    showFrame(0);
    // A movement of no length has nothing to play: it shows its end at once.
    if (m_Movement->duration <= 0.0f) {
        showFrame(static_cast<int>(m_Movement->frames.size()) - 1);
        m_Playing = false;
    }
}

// The movement and its frame stay as they are; resume() alone does not restart it, since update()
// also needs m_Playing.
void ArmatureAnimation::stop()
{
    m_Playing = false;
}

int ArmatureAnimation::getMovementCount() const
{
    return static_cast<int>(m_Armature.m_Data->movements.size());
}

const std::string& ArmatureAnimation::getCurrentMovementID() const
{
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string none;
    return m_Movement ? m_Movement->name : none;
}

// Needs m_Movement set and an index within its frames: neither is checked here. The index and the
// armature's frame change together.
void ArmatureAnimation::showFrame(int index)
{
    m_FrameIndex = index;
    m_Armature.m_Frame = m_Movement->frames[static_cast<std::size_t>(index)].get();
}

void ArmatureAnimation::update(float dt)
{
    // Returning before the clock advances lets a paused movement resume from the same point.
    if (!m_Playing || m_Paused || !m_Movement) {
        return;
    }
    const double duration = m_Movement->duration;
    const int count = static_cast<int>(m_Movement->frames.size());
    m_Elapsed += dt;
    if (m_Elapsed >= duration) {
        if (!m_Loop) {
            showFrame(count - 1);
            m_Playing = false;
            return;
        }
        // Keeps the overshoot, so loops do not drift: 1.2 s into a 0.5 s movement becomes 0.2 s.
        // The duration is above zero here, as playWithIndex() stops movements without length.
        m_Elapsed = std::fmod(m_Elapsed, duration);
    }
    // Equal slices: with 4 frames over 0.5 s, 0.2 s gives 1.6, hence frame 1.
    int index = static_cast<int>(m_Elapsed / duration * count);
    // Just below the end, rounding can bring the product up to count itself.
    showFrame(index < count ? index : count - 1);
}

// --- Armature ----------------------------------------------------------------------------

bool Armature::init(const std::string& name)
{
    m_Data = ArmatureDataManager::instance().getArmatureData(name);
    if (!m_Data) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    // Until something plays, the first frame of the first movement stands for the pose.
    m_Frame = m_Data->movements.front().frames.front().get();
    // Set once: playing other frames does not resize the node, and draw() makes up the difference.
    setContentSize(m_Frame->getOriginalSize());
    return true;
}

void Armature::describe(NodeDescription& out) const
{
    Node::describe(out);
    out.setText("image", m_Frame ? m_Frame->getName() : std::string());
}

void Armature::onEnter()
{
    Node::onEnter();
    // On every entry: clean-up on removal drops the update.
    scheduleUpdate();
}

void Armature::update(float dt)
{
    m_Animation.update(dt);
}

void Armature::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity)
{
    if (!m_Frame) {
        return;
    }
    const Size& content = getContentSize();
    const Size& original = m_Frame->getOriginalSize();
    Vec2 origin = m_Frame->getTrimmedOrigin();
    // Centres this frame's untrimmed box in the content: 80 wide in 100 shifts it by 10. A larger
    // frame gets a negative shift and overhangs evenly.
    origin.x += (content.width - original.width) * 0.5f;
    origin.y += (content.height - original.height) * 0.5f;
    Quad quad;
    quad.texture = m_Frame->getTexture();
    quad.textureRect = m_Frame->getRect();
    quad.textureRotated = m_Frame->isRotated();
    // The trimmed size, matching the trimmed origin above.
    quad.size = m_Frame->getRect().size;
    quad.transform = nodeToWorld.concat(AffineTransform{1, 0, 0, 1, origin.x, origin.y});
    quad.color = {getColor().r, getColor().g, getColor().b, displayedOpacity};
    renderer.drawQuad(quad);
}

} // namespace zen
