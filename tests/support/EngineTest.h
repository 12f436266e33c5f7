// A fresh engine for each test: a running empty scene, 1/60 s frames, nothing left
// over from the test before.
#pragma once

#include "engine/director/Director.h"
#include "engine/node/Scene.h"

#include <gtest/gtest.h>

namespace zen::test {

// The game's frame interval, 1/60 s as a float.
constexpr float kFrame = 0.016666668f;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::instance().reset();
        Director::instance().setAnimationInterval(kFrame);
        m_Scene = Scene::create();
        Director::instance().runWithScene(m_Scene);
    }
    void TearDown() override { Director::instance().reset(); }

    Director& director() { return Director::instance(); }
    Scene* scene() const { return m_Scene; }
    // A plain node already in the running scene.
    Node* addNode()
    {
        Node* node = Node::create();
        m_Scene->addChild(node);
        return node;
    }

private:
    Scene* m_Scene = nullptr;
};

} // namespace zen::test
