#pragma once
// The headless renderer: the same frame loop and the same frame plan as the window, nothing on
// screen. It keeps the figures of what it was asked to draw.

#include "engine/render/render_system.hpp"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    std::string_view name() const override { return "headless"; }
    void Draw(const FramePlan& plan) override;

    uint64_t frames() const { return frames_; }
    // Draw calls over every frame drawn.
    uint64_t totalDrawCalls() const { return totalDrawCalls_; }
    int peakDrawCalls() const { return peakDrawCalls_; }

private:
    uint64_t frames_ = 0;
    uint64_t totalDrawCalls_ = 0;
    int peakDrawCalls_ = 0;
};

}  // namespace engine
