#pragma once
// A runtime with a screen of a chosen size, and taps the way a finger makes them.

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/ui/ui_builder.hpp"

namespace uitest {

inline constexpr float kFrame = 1.f / 60.f;

class UiFixture : public ::testing::Test {
protected:
    void SetScreen(int w, int h) {
        rt.app().screenWidth = w;
        rt.app().screenHeight = h;
        rt.app().safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
    void SetUp() override { SetScreen(1080, 1920); }

    void Frame() { rt.Frame(kFrame); }
    // Down in one frame, up in the next.
    void Tap(glm::vec2 at) {
        rt.input().PointerDown(at);
        Frame();
        rt.input().PointerUp(at);
        Frame();
    }
    void TapCentre(const engine::Component* c) { Tap(engine::ui::Rect(c)->ScreenRect().center()); }
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 10) {
        rt.input().PointerDown(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            rt.input().PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            Frame();
        }
        rt.input().PointerUp(to);
        Frame();
    }

    engine::Runtime rt;
};

}  // namespace uitest
