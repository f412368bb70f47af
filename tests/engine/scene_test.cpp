/*
 * Checks scene loading and unloading through the runtime's scene manager, which works across
 * frames: a request returns an operation at once, and later Frame calls carry it out. Each
 * registered scene builds one object named after it, so the tests can tell from GameObject::Find
 * which scenes are populated.
 */
#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"

using namespace engine;

namespace {

class SceneTest : public ::testing::Test {
protected:
    // The body runs after rt is constructed, although rt is declared last in the class.
    SceneTest() {
        for (const char* name : {"A", "B", "C"}) {
            // The name is captured by value; by reference, the callback would be left with a loop
            // variable that is gone when the scene loads.
            rt.scenes().RegisterScene(name, [name](Scene&) { GameObject::Create(std::string(name) + "-root"); });
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(1 / 60.f);
    }
    Runtime rt;
};

TEST_F(SceneTest, HeldLoadStopsAtNinetyPercentUntilAllowed) {
    auto op = rt.scenes().LoadSceneAsync("A", LoadSceneMode::Single);
    // Set before the first frame, so the load cannot activate ahead of it.
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("A-root"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    ASSERT_NE(rt.scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "A");
}

TEST_F(SceneTest, SingleLoadReplacesAllButSurvivors) {
    rt.scenes().LoadSceneAsync("A", LoadSceneMode::Single);
    Frames(5);
    rt.scenes().LoadSceneAsync("B", LoadSceneMode::Additive);
    Frames(5);
    EXPECT_EQ(rt.scenes().sceneCount(), 2);
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "A") << "an additive load keeps the active scene";
    GameObject* keeper = GameObject::Find("A-root");
    // Takes the object out of reach of the next Single load, which removes both A and B: A-root
    // remains though its scene no longer counts.
    DontDestroyOnLoad(keeper);
    rt.scenes().LoadSceneAsync("C", LoadSceneMode::Single);
    Frames(5);
    EXPECT_EQ(rt.scenes().sceneCount(), 1);
    EXPECT_NE(GameObject::Find("A-root"), nullptr);
    EXPECT_EQ(GameObject::Find("B-root"), nullptr);
    EXPECT_NE(GameObject::Find("C-root"), nullptr);
}

TEST_F(SceneTest, UnloadIsAsynchronousAndCompletionCallbacksRun) {
    rt.scenes().LoadSceneAsync("A", LoadSceneMode::Single);
    auto opB = rt.scenes().LoadSceneAsync("B", LoadSceneMode::Additive);
    int completed = 0;
    opB->AddCompleted([&](AsyncOperation&) { ++completed; });
    Frames(6);
    EXPECT_EQ(completed, 1);
    opB->AddCompleted([&](AsyncOperation&) { ++completed; });
    EXPECT_EQ(completed, 2) << "a callback added to a finished load runs at once";
    auto unload = rt.scenes().UnloadSceneAsync("B");
    ASSERT_NE(unload, nullptr);
    // The request alone removes nothing; the scene is still found until the next frame runs.
    EXPECT_NE(rt.scenes().GetSceneByName("B"), nullptr);
    Frames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(rt.scenes().GetSceneByName("B"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
    EXPECT_EQ(rt.scenes().LoadSceneAsync("Nope", LoadSceneMode::Single), nullptr);
}

}  // namespace
