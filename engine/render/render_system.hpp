#pragma once
// The renderer as a part of the frame: at the render step it builds the frame plan (cameras by
// depth, then canvases by sorting order) and hands it to a backend. Headless runs keep the null
// backend, which draws nothing and counts what it was given; the window swaps in the GL one.

#include <memory>
#include <string_view>

#include "engine/core/runtime.hpp"
#include "engine/render/frame_plan.hpp"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string_view name() const = 0;
    virtual void Draw(const FramePlan& plan) = 0;
};

class RenderSystem : public FrameSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    void Render() override;

    // Null puts the headless backend back (what a window does before its context goes).
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    const FramePlan& lastPlan() const { return plan_; }
    const RenderStats& lastStats() const { return plan_.stats; }
    uint64_t framesRendered() const { return frames_; }

private:
    FramePlanner planner_;
    FramePlan plan_;
    std::unique_ptr<RenderBackend> backend_;
    uint64_t frames_ = 0;
};

// The runtime's render system, added (with the headless backend) if it has none.
RenderSystem& EnsureRenderSystem(Runtime& runtime);

}  // namespace engine
