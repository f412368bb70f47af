#pragma once
// Per-pass timing of the GL renderer, for benchmarks. While it is on, the renderer makes the GPU
// finish each pass (the draws of one shader, the effects, the interface, the clears) before the
// next one starts, and the wall time between two finishes is charged to the pass that ran. The
// stalls cost a little, so it stays off in play.

#include <array>
#include <chrono>
#include <string_view>
#include <utility>

namespace engine::gl {

class PassTimer {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    // At the start of a frame: forgets the last one.
    void BeginFrame();
    // The draws from now on belong to `pass` (a shader's name, or "clear"); the name must outlive
    // the timer, as shader names and literals do.
    void Enter(std::string_view pass);
    // After the frame's last draw.
    void EndFrame();
    // Milliseconds the last frame spent in `pass`; 0 for a pass it did not run.
    double Millis(std::string_view pass) const;

private:
    using Clock = std::chrono::steady_clock;
    void Charge();

    bool enabled_ = false;
    // Enough for every shader and the clears; a frame never allocates.
    std::array<std::pair<std::string_view, double>, 16> millis_{};
    size_t used_ = 0;
    std::string_view current_;
    Clock::time_point since_;
};

}  // namespace engine::gl
