// A scene that logs its lifecycle hooks, and a fixture that starts each test from a
// fresh director with the log empty: the scene tests read the order of the hooks.
#pragma once

#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace zen::test {

inline std::vector<std::string> g_Log;

struct LoggedScene : Scene {
    std::string name;
    static LoggedScene* make(const std::string& n)
    {
        auto* s = zen::create<LoggedScene>();
        s->name = n;
        return s;
    }
    bool init() { return Scene::init(); }
    void onEnter() override
    {
        Scene::onEnter();
        g_Log.push_back(name + ".enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        g_Log.push_back(name + ".finished");
    }
    void onExitTransitionDidStart() override
    {
        Scene::onExitTransitionDidStart();
        g_Log.push_back(name + ".exitStart");
    }
    void onExit() override
    {
        Scene::onExit();
        g_Log.push_back(name + ".exit");
    }
    void cleanup() override
    {
        Scene::cleanup();
        g_Log.push_back(name + ".cleanup");
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::instance().reset();
        Director::instance().setAnimationInterval(kFrame);
        g_Log.clear();
    }
    void TearDown() override { Director::instance().reset(); }
};

} // namespace zen::test
