#pragma once
// Turns the window's heavy effects off when the machine cannot draw them at frame rate: "auto",
// the default, starts with them on and, once the game has settled, looks at the median time a
// frame's work takes (the game, the drawing, the swap; not the wait for the next frame). Over a
// sixtieth of a second with a quarter to spare, they go off for the rest of the session, once:
// going back and forth would show as flicker, and a machine that was too slow stays so.

#include <array>

class EffectsGovernor {
public:
    // Frames left to settle first (the boot, the first scene's loads), then frames per verdict.
    static constexpr int kSettleFrames = 300;
    static constexpr int kWindow = 120;
    static constexpr double kBudgetMs = 1000.0 / 60.0 * 1.25;

    // One frame's work; true on the frame that decides the heavy effects must go.
    bool Frame(double workMs);
    bool decided() const { return decided_; }
    // The median of the window that decided it.
    double medianMs() const { return median_; }

private:
    int seen_ = 0;
    int filled_ = 0;
    bool decided_ = false;
    double median_ = 0;
    std::array<double, kWindow> window_{};
};
