// Skeletal animations as the game uses them: an armature of a registered file (see
// ArmatureDataManager) shows one movement at a time, a sequence of sprite frames
// each held for an equal slice of the movement's duration. A looping movement starts
// over at its end; any other stays on its last frame and stops playing.
//
// The armature's content size is its first frame's original size, anchored at the
// centre; every frame is drawn centred in it. Time advances once per frame while the
// armature is in the running scene and not paused. Depends on ArmatureDataManager.
#pragma once

#include "engine/node/Node.h"
#include "engine/resources/ArmatureData.h"

#include <memory>
#include <string>

namespace zen {

class Armature;

class ArmatureAnimation {
public:
    explicit ArmatureAnimation(Armature& armature)
        : m_Armature(armature)
    {
    }

    // loop: -1 the file's setting, 0 play once, 1 loop. Frame pictures do not blend,
    // so there is no blend time to give. An unknown movement changes nothing.
    void play(const std::string& movementName, int loop = -1);
    void playWithIndex(int index, int loop = -1);
    void stop();
    void pause() { m_Paused = true; }
    void resume() { m_Paused = false; }

    // True from play until a movement that does not loop reaches its end (or stop).
    bool isPlaying() const { return m_Playing && !m_Paused; }
    int getMovementCount() const;
    // The movement playing or last played; "" before the first play.
    const std::string& getCurrentMovementID() const;
    // The index of the frame shown within the movement.
    int getCurrentFrameIndex() const { return m_FrameIndex; }

    void update(float dt);

private:
    void showFrame(int index);

    Armature& m_Armature;
    const ArmatureMovementData* m_Movement = nullptr;
    double m_Elapsed = 0.0;
    int m_FrameIndex = 0;
    bool m_Loop = false;
    bool m_Playing = false;
    bool m_Paused = false;
};

class Armature : public Node {
public:
    // Null for a name no registered file has.
    static Armature* create(const std::string& name) { return zen::create<Armature>(name); }
    bool init(const std::string& name);
    const char* typeName() const override { return "Armature"; }

    ArmatureAnimation* getAnimation() { return &m_Animation; }
    const std::string& getArmatureName() const { return m_Data->name; }
    const ArmatureData& getArmatureData() const { return *m_Data; }
    // The frame shown (the first movement's first frame before anything plays).
    SpriteFrame* getDisplayedFrame() const { return m_Frame; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    // Adds the name of the frame shown.
    void describe(NodeDescription& out) const override;

private:
    friend class ArmatureAnimation;

    std::shared_ptr<const ArmatureData> m_Data; // keeps the frames alive
    ArmatureAnimation m_Animation{*this};
    SpriteFrame* m_Frame = nullptr; // one of m_Data's frames
};

} // namespace zen
