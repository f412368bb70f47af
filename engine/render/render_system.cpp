/*
 * Builds a plan each frame from the current runtime's screen size and time, and has the backend
 * draw it. backend_ is never null: it starts as the null backend, and SetBackend replaces a null
 * argument with a new one, so Render needs no check.
 */
#include "engine/render/render_system.hpp"

#include "engine/backends/headless/null_render_backend.hpp"

namespace engine {

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::Render() {
    Runtime& rt = Runtime::Current();
    planner_.Build(plan_, rt.app().screenWidth, rt.app().screenHeight,
                   static_cast<float>(rt.time().time));
    backend_->Draw(plan_);
    ++frames_;
}

RenderSystem& EnsureRenderSystem(Runtime& runtime) {
    // Looks before adding, so repeated calls share one system and its backend.
    if (auto* s = runtime.GetSystem<RenderSystem>()) return *s;
    return runtime.AddSystem<RenderSystem>();
}

}  // namespace engine
