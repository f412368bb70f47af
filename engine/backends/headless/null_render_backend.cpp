/*
 * Adds each plan's draw-call count to a running total and keeps the highest, drawing nothing.
 */
#include "engine/backends/headless/null_render_backend.hpp"

#include <algorithm>

namespace engine {

void NullRenderBackend::Draw(const FramePlan& plan) {
    ++frames_;
    totalDrawCalls_ += static_cast<uint64_t>(plan.stats.drawCalls);
    peakDrawCalls_ = std::max(peakDrawCalls_, plan.stats.drawCalls);
}

}  // namespace engine
