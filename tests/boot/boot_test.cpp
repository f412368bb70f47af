/*
 * Checks the order and pace in which the boot calls its managers. Numbered probe managers write
 * each phase call into one global list, and the tests step frames and compare that list with the
 * boot's counters, its progress bar and the log. Probes are added under the boot object before the
 * first frame, because the first Init already runs in that frame. Init and AfterManagersInit take
 * one frame per call; subscribing and raising then happen for all managers in a single frame.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/core/managers_init.hpp"
#include "game/core/save_data_manager.hpp"

using Floatwell::Utils::InitializableBehaviour;
using Floatwell::Utils::InitializableSingleton;
using Floatwell::Utils::ManagersInit;

namespace {

// Shared by all probes and outliving each test, so SetUp empties it.
std::vector<std::string> g_calls;

// Each N is a type of its own and so a singleton of its own; two objects with the same N compete
// for one instance.
template <int N>
class Probe : public InitializableSingleton<Probe<N>> {
public:
    static constexpr std::string_view kTypeName = "Probe";
    // The call is noted before the base Init runs, so a duplicate that stays uninitialised leaves
    // an entry too.
    void Init() override {
        g_calls.push_back("Init" + std::to_string(N));
        InitializableSingleton<Probe<N>>::Init();
    }
    void AfterManagersInit() override { g_calls.push_back("After" + std::to_string(N)); }
    void SubscribeToEvents() override { g_calls.push_back("Subscribe" + std::to_string(N)); }
    void RaiseEvents() override { g_calls.push_back("Rise" + std::to_string(N)); }
    void OnDestroy() override { this->Clear(); }
};

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        boot = engine::GameObject::Create("ManagersInit")->AddComponent<ManagersInit>();
        slider = engine::ui::MakeProgressBar(nullptr, "Bar");
        boot->slider = slider;
    }
    template <int N>
    Probe<N>* Add(bool active = true) {
        auto* go = engine::GameObject::Create("m" + std::to_string(N), &boot->gameObject());
        go->SetActive(active);
        return go->AddComponent<Probe<N>>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(1 / 60.f);
    }
    engine::Runtime rt;
    engine::LogCapture log;
    ManagersInit* boot = nullptr;
    engine::Slider* slider = nullptr;
};

TEST_F(BootTest, EightManagersTakeSixteenFramesOnePerFrame) {
    Add<1>();
    Add<2>();
    Add<3>();
    Add<4>();
    Add<5>();
    Add<6>();
    Add<7>();
    Add<8>();
    Frames(1);  // Start: the first Init runs at once
    EXPECT_EQ(g_calls, std::vector<std::string>{"Init1"});
    EXPECT_EQ(boot->totalAmountOfOperations, 16);
    Frames(1);
    // The bar trails the calls by a frame: Init2 has run by now, yet it shows 1/16 = 0.0625. That
    // is why it is full only in frame 17, after the sixteenth call in frame 16.
    EXPECT_FLOAT_EQ(slider->value, 0.0625f) << "the bar shows one call of sixteen";
    Frames(6);
    EXPECT_EQ(g_calls.size(), 8u);
    EXPECT_EQ(g_calls.back(), "Init8");
    Frames(8);
    EXPECT_EQ(g_calls.back(), "After8");
    EXPECT_EQ(boot->operationCounter, 16);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value, 1.f);
    // 8 Init, 8 After, 8 Subscribe and 8 Rise entries make 32, so the subscriptions start at index
    // 16 and the raises at 24.
    ASSERT_EQ(g_calls.size(), 32u) << "subscribe and raise for all in one frame";
    EXPECT_EQ(g_calls[16], "Subscribe1");
    EXPECT_EQ(g_calls[24], "Rise1");
}

TEST_F(BootTest, WithoutManagersTheBootGoesStraightToThePrivacyGate) {
    Frames(2);
    EXPECT_EQ(boot->totalAmountOfOperations, 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FLOAT_EQ(slider->value, 0.f) << "the bar is never divided by zero";
    // No scene manager to load the notice: the boot waits for acceptance without one.
    EXPECT_FALSE(log.Contains("Loading"));
}

TEST_F(BootTest, ADuplicateStaysUninitialisedButGetsEveryLaterPhase) {
    auto* first = Add<1>();
    auto* dup = engine::GameObject::Create("dup", &boot->gameObject())->AddComponent<Probe<1>>();
    // Two managers need four frames for their Init and After calls and one more to subscribe and
    // raise, so six are enough.
    Frames(6);
    EXPECT_TRUE(first->initialized);
    EXPECT_FALSE(dup->initialized);
    EXPECT_EQ(Probe<1>::Instance(), first);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is already a singleton for Probe!"));
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "After1"), 2);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Rise1"), 2);
}

TEST_F(BootTest, InactiveManagersAreNotBooted) {
    Add<1>();
    Add<2>(false);
    Frames(6);
    EXPECT_EQ(boot->totalAmountOfOperations, 2);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Init2"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "After2"), 0);
}

TEST_F(BootTest, NoManagerListMeansNoBootAtAll) {
    Add<1>();
    // The list is absent here, not empty: an empty one still gets a boot with zero operations.
    boot->Managers.reset();
    Frames(4);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
