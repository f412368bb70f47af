/*
 * Drives a Runtime one frame at a time and checks which component callbacks run, and in what
 * order. Recorder and PhaseRecorder append to the shared g_calls log, and most checks compare that
 * log with an expected list, clearing it between stages so that a comparison covers one stage.
 * Objects are created without naming a runtime, while the fixture's rt is alive. Further tests
 * cover deferred destruction, batched building, cloning and composed transforms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"

using namespace engine;

namespace {

// Global, so entries would leak from one test into the next without the clear in the fixture's
// SetUp.
std::vector<std::string> g_calls;

// The tag is read when a callback runs. On an active object Awake and OnEnable run inside
// AddComponent, so a tag set through the returned pointer comes too late for those two entries.
class Recorder : public Component {
public:
    FLOATWELL_COPYABLE(Recorder)
    std::string tag = "r";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

class Spawner : public Component {
public:
    bool spawned = false;
    // The flag limits this to one object, so the second frame's log holds no second Awake.
    void Update() override {
        if (spawned) return;
        spawned = true;
        auto* go = GameObject::Create("late");
        // Switched off before the Recorder is added, which holds Awake back until the tag is set.
        // SetActive(true) then logs late.Awake and late.OnEnable; on an active object both would
        // carry the default tag "r".
        go->SetActive(false);
        go->AddComponent<Recorder>()->tag = "late";
        go->SetActive(true);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Runtime rt;
};

TEST_F(LifecycleTest, CallbacksComeInFrameOrder) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    (void)r;
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    rt.Frame(0.02f);
    // Physics steps come before Start in a frame, so a new component's first frame has none.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    g_calls.clear();
    rt.Frame(0.02f);
    // Start has had its one call, and the physics step now comes ahead of Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

// A system that writes down its phases; the first one's AfterRoutines adds more systems, as a
// state entered there adds the tween system with its first tween.
class PhaseRecorder : public FrameSystem {
public:
    PhaseRecorder(std::string tag, Runtime* addTo = nullptr)
        : tag_(std::move(tag)), addTo_(addTo) {}
    void AfterRoutines() override {
        g_calls.push_back(tag_ + ".AfterRoutines");
        if (!addTo_) return;
        // Enough to move the runtime's list of systems elsewhere in memory.
        for (int i = 0; i < 16; ++i) addTo_->AddSystem<PhaseRecorder>("added" + std::to_string(i));
        // Stops a later frame from adding sixteen more. This runs after the list has grown, so the
        // system object itself has to stay at its address while the list moves.
        addTo_ = nullptr;
    }
    void Tweens() override { g_calls.push_back(tag_ + ".Tweens"); }

private:
    std::string tag_;
    Runtime* addTo_;
};

TEST_F(LifecycleTest, ASystemAddedDuringAPhaseIsCalledFromTheNextPhaseOn) {
    rt.AddSystem<PhaseRecorder>("first", &rt);
    rt.AddSystem<PhaseRecorder>("second");
    rt.Frame(0.02f);
    std::vector<std::string> expected{"first.AfterRoutines", "second.AfterRoutines", "first.Tweens",
                                      "second.Tweens"};
    // The added systems miss the AfterRoutines phase they were born in, but get Tweens in the same
    // frame, after the older systems and in the order they were added.
    for (int i = 0; i < 16; ++i) expected.push_back("added" + std::to_string(i) + ".Tweens");
    std::vector<std::string> phases;
    for (const std::string& call : g_calls)
        if (call.find(".AfterRoutines") != std::string::npos ||
            call.find(".Tweens") != std::string::npos)
            phases.push_back(call);
    EXPECT_EQ(phases, expected);
}

TEST_F(LifecycleTest, ObjectMadeMidFrameStartsBeforeItsFirstUpdate) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    rt.Frame(1 / 60.f);
    // SetActive(true) inside the spawner's Update wakes and enables the object at once; its Start
    // waits for the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    g_calls.clear();
    rt.Frame(1 / 60.f);
    // Stops the test before the indexing below could read past the end. Only the first two entries
    // are pinned, as LateUpdate may follow them.
    ASSERT_GE(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], "late.Start");
    EXPECT_EQ(g_calls[1], "late.Update");
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnFirstActivation) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    rt.Frame(1 / 60.f);
    // Neither adding the component nor running a frame wakes it while its object is inactive.
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(g_calls.back(), "r.OnDisable");
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>();
    g_calls.clear();
    parent->SetActive(false);
    // The child's own flag stays true; only the effective state, which takes the parent into
    // account, turns false. The Recorder still gets its OnDisable, once.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredAndRefsReadNullAfter) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // After the second Frame the raw pointers go and r dangle, so the test asks the Refs instead.
    Ref<Recorder> ref = r;
    Ref<GameObject> goRef = go;
    rt.Frame(1 / 60.f);
    // Drops the entries of the first frame, so that an Update logged after Destroy would show up
    // below.
    g_calls.clear();
    Destroy(go);
    EXPECT_TRUE(ref) << "the object lives until the end of the frame";
    rt.Frame(1 / 60.f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    // A destroyed object gets no more updates.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, BuildDefersAwakeUntilTheWholeTreeExists) {
    class Finder : public Component {
    public:
        bool foundSibling = false;
        void Awake() override { foundSibling = GetComponent<Recorder>() != nullptr; }
    };
    rt.BeginBuild();
    auto* go = GameObject::Create("a");
    // Finder is added before its sibling on purpose: an Awake run inside AddComponent would look
    // for a Recorder that does not exist yet and leave foundSibling false.
    auto* finder = go->AddComponent<Finder>();
    go->AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    // Runs the Awake calls held back since BeginBuild, by which time both components are in place.
    rt.EndBuild();
    EXPECT_TRUE(finder->foundSibling);
}

TEST_F(LifecycleTest, InstantiateCopiesChildrenAndComponents) {
    auto* tmpl = GameObject::Create("block");
    auto* child = GameObject::Create("items", tmpl);
    child->transform().SetLocalPosition({1, 2, 3});
    child->AddComponent<Recorder>()->tag = "copy";
    tmpl->SetActive(false);
    // The template's Recorder was active until the line above, so it has logged Awake, OnEnable
    // and OnDisable; without the clear, the check for a silent copy would fail.
    g_calls.clear();

    GameObject* copy = Instantiate(*tmpl);
    EXPECT_NE(copy, tmpl);
    EXPECT_FALSE(copy->activeSelf());
    ASSERT_EQ(copy->childCount(), 1);
    EXPECT_EQ(copy->GetChild(0)->name(), "items");
    EXPECT_EQ(copy->GetChild(0)->transform().localPosition(), glm::vec3(1, 2, 3));
    auto* rc = copy->GetChild(0)->GetComponent<Recorder>();
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->tag, "copy");
    EXPECT_TRUE(g_calls.empty()) << "an inactive copy does not wake";
    copy->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    auto* parent = GameObject::Create("p");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    auto* child = GameObject::Create("c", parent);
    child->transform().SetLocalPosition({0, 0, 5});
    glm::vec3 world = child->transform().position();
    // Turning (0, 0, 5) by 90 degrees about Y gives (5, 0, 0), and the parent's position adds 10,
    // hence x = 15 and z = 0.
    EXPECT_NEAR(world.x, 15, 1e-4);
    EXPECT_NEAR(world.z, 0, 1e-4);
    // Passing true keeps the world pose. With no parent left, local and world values coincide, so
    // the yaw of 90 inherited from the parent has to appear in the child's own local angles.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().x, 15, 1e-4);
    EXPECT_NEAR(child->transform().localEulerAngles().y, 90, 1e-3);
}

}  // namespace
