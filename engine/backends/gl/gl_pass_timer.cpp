/*
 * Measures the milliseconds each named pass takes in a frame, waiting for the GPU at every change
 * of pass so that queued work counts towards the pass that issued it.
 */
#include "engine/backends/gl/gl_pass_timer.hpp"

#include <epoxy/gl.h>

namespace engine::gl {

void PassTimer::BeginFrame() {
    if (!enabled_) return;
    used_ = 0;
    current_ = {};
    // What an earlier frame left queued is not this frame's.
    glFinish();
    since_ = Clock::now();
}

void PassTimer::Enter(std::string_view pass) {
    if (!enabled_ || pass == current_) return;
    Charge();
    current_ = pass;
}

void PassTimer::EndFrame() {
    if (!enabled_) return;
    Charge();
    current_ = {};
}

// Time since the last charge goes to the current pass, and repeat visits add up: 2 ms, then 1 ms
// later, gives 3. With no pass current it is dropped.
void PassTimer::Charge() {
    glFinish();
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - since_).count();
    since_ = now;
    if (current_.empty()) return;
    for (size_t i = 0; i < used_; ++i) {
        if (millis_[i].first == current_) {
            millis_[i].second += ms;
            return;
        }
    }
    if (used_ < millis_.size()) millis_[used_++] = {current_, ms};
}

double PassTimer::Millis(std::string_view pass) const {
    for (size_t i = 0; i < used_; ++i)
        if (millis_[i].first == pass) return millis_[i].second;
    return 0;
}

}  // namespace engine::gl
