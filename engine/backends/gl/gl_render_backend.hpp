#pragma once
// The OpenGL 3.3 core renderer (GL ES 3.0 needs only the other GLSL version line). Draws a frame
// plan: each camera pass (clear, solid batches as instanced draws, the sky on the far plane,
// blended batches, effects), then the interface. Needs a current context for its whole life:
// make it after the context and drop it before.
//
// Implements: instancing by mesh and material, textures with point/linear/mipmapped filtering
// and clamp/repeat, per-material blending and culling, fog, world bend, scissor clipping, a
// cheaper look without the heavy effects.
// Does not implement: shadows, render targets, per-camera culling masks.

#include <epoxy/gl.h>

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/backends/gl/gl_pass_timer.hpp"
#include "engine/backends/gl/gl_program.hpp"
#include "engine/backends/gl/gl_resources.hpp"
#include "engine/backends/gl/gl_shader_sources.hpp"
#include "engine/render/render_system.hpp"

namespace engine::gl {

class GlRenderBackend : public RenderBackend {
public:
    explicit GlRenderBackend(GlslDialect dialect = GlslDialect::Desktop330);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // Compiles every shader; false (with the compiler's words logged) when one fails.
    bool Initialise();
    std::string_view name() const override { return "gl"; }
    void Draw(const FramePlan& plan) override;
    // Draw calls actually issued in the last frame (the plan's figure, as the GPU saw it).
    int issuedDrawCalls() const { return issued_; }
    // Per-pass timing (benchmarks): see PassTimer.
    PassTimer& passTimer() { return passTimer_; }
    // The heavy effects (on unless turned off): the water's ripples and the sky's gradient. Off,
    // the water shows its tint alone and a camera that clears to a colour clears to the sky's
    // middle colour instead of drawing the sky, for a GPU that cannot fill them at frame rate.
    void SetHeavyEffects(bool on) { heavyEffects_ = on; }
    bool heavyEffects() const { return heavyEffects_; }

private:
    // The shader in that form (falling back to its plain form, then to unlit); null when none
    // built.
    Program* ProgramFor(std::string_view shader, const ShaderForm& form = {});
    void BeginPass(const FramePlan& plan, const CameraPass& pass, const Color& clearColor);
    void PrepareProgram(Program& p, const FramePlan& plan, const CameraPass& pass);
    void DrawBatch(const FramePlan& plan, const CameraPass& pass, const WorldBatch& batch);
    void DrawEffects(const FramePlan& plan, const CameraPass& pass);
    void DrawUi(const FramePlan& plan);

    GlslDialect dialect_;
    struct CompiledForm {
        std::string_view shader;
        ShaderForm form;
        Program program;
    };
    std::vector<CompiledForm> programs_;
    // Programs whose per-pass uniforms are set, and for which pass (reused every frame).
    std::vector<std::pair<GLuint, const CameraPass*>> prepared_;
    TextureCache textures_;
    MeshCache meshes_;
    GLuint instanceBuffer_ = 0;
    GLuint effectVao_ = 0, effectBuffer_ = 0;
    GLuint uiVao_ = 0, uiVertices_ = 0, uiIndices_ = 0;
    int issued_ = 0;
    uint64_t frames_ = 0;
    PassTimer passTimer_;
    bool heavyEffects_ = true;
};

}  // namespace engine::gl
