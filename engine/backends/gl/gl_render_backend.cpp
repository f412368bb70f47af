/*
 * Draws a frame plan with OpenGL: the camera passes in order, then the interface over them.
 * Initialise compiles the shader forms and lays out the effect and interface vertex arrays, and
 * must run before the first Draw. Draw uploads the instance matrices once, and each batch then
 * picks a program, sets its uniforms and GL state, and draws its own range of them. Because GL
 * state carries over from one draw to the next, each step sets the depth, blend and cull state it
 * relies on.
 */
#include "engine/backends/gl/gl_render_backend.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine::gl {

namespace {
// ProgramFor is asked for these names, by a batch's shader or by the literals "particle" and "ui";
// "unlit" must stay, being the last fallback.
constexpr std::string_view kProgramNames[] = {"unlit",     "lit",      "water", "slide",
                                              "character", "particle", "sky",   "ui"};

// The one UiShade every vertex of the batch has, or -1 when it mixes them.
int SharedShade(const UiMesh& ui, const UiBatch& b) {
    // Stays -1 for a batch without indices, which then takes the mixed form.
    int shared = -1;
    for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
        // The shade travels as a float vertex attribute, so it is rounded back to a whole number.
        // Shades 1, 1, 2 give -1 at the third index.
        const int shade = static_cast<int>(std::lround(ui.vertices()[ui.indices()[i]].params.y));
        if (i == b.firstIndex) {
            shared = shade;
        } else if (shade != shared) {
            return -1;
        }
    }
    return shared;
}

// Without the heavy effects, a pass that clears to a colour and draws a sky clears to the sky's
// colour instead: the first sky's table, or null when it must be drawn.
const UniformTable* FlatSky(const FramePlan& plan, const CameraPass& pass) {
    // The other clear modes leave the colour buffer alone, so there is no clear colour for the sky
    // to replace.
    if (pass.clear != Camera::ClearFlags::SolidColor) return nullptr;
    for (uint32_t index : pass.order) {
        const UniformTable* t = plan.batches[index].table;
        if (t->shader->stage == ShaderStage::Sky) return t;
    }
    return nullptr;
}

// The sky's gradient a third of the way up: the part of it a running view mostly shows.
Color SkyMiddleColor(const UniformTable& sky) {
    // A uniform the table lacks reads as zero; without u_Progression only the first pair of
    // colours counts.
    auto vec = [&](std::string_view uniform) {
        const UniformValue* v = sky.Find(uniform);
        return v ? v->value : glm::vec4(0);
    };
    const float progression = std::clamp(vec("u_Progression").x, 0.f, 1.f);
    // Mixes in the order of the sky's vertex shader, gradient first and then progression, with its
    // smoothstep fixed at 0.35, which it reaches at a direction height of about 0.21. A bottom of
    // 0.2 and a top of 0.6 give 0.2 + 0.35 * 0.4 = 0.34.
    const glm::vec4 first = glm::mix(vec("u_BottomColor"), vec("u_TopColor"), 0.35f);
    const glm::vec4 second = glm::mix(vec("u_BottomColor2"), vec("u_TopColor2"), 0.35f);
    return Color::FromVec4(glm::mix(first, second, progression));
}

// Points attributes 4 to 7, the four columns of a_Model, at a batch's first matrix. GL 3.3 has no
// base instance for draws, so the start goes into the pointers: firstInstance 3 gives base 192 and
// columns at 192, 208, 224 and 240. The mesh's vertex array must be bound, since it records these
// pointers, and batches sharing a mesh overwrite each other's, so this runs before each draw.
void SetInstanceAttributes(GLuint buffer, uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(glm::mat4);
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(glm::mat4);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(
            4 + c, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + static_cast<size_t>(c) * sizeof(glm::vec4)));
        // Advances once per instance rather than once per vertex.
        glVertexAttribDivisor(4 + c, 1);
    }
}
}  // namespace

GlRenderBackend::GlRenderBackend(GlslDialect dialect) : dialect_(dialect) {}

// The context must still be current. The programs and caches are released by hand because their
// own destructors delete no GL objects; names still 0 are ignored by glDelete calls.
GlRenderBackend::~GlRenderBackend() {
    for (CompiledForm& c : programs_) c.program.Release();
    textures_.Release();
    meshes_.Release();
    GLuint buffers[] = {instanceBuffer_, effectBuffer_, uiVertices_, uiIndices_};
    glDeleteBuffers(4, buffers);
    GLuint arrays[] = {effectVao_, uiVao_};
    glDeleteVertexArrays(2, arrays);
}

bool GlRenderBackend::Initialise() {
    bool ok = true;
    // Every form up front: a form compiled in the middle of a run would stall its frame.
    programs_.reserve(32);
    // These names yield 29 forms in all, which fit the space reserved above without moving the
    // vector.
    for (std::string_view name : kProgramNames) {
        for (const ShaderForm& form : FormsOf(name)) {
            ShaderSource src = SourceFor(name, dialect_, form);
            programs_.push_back({name, form, {}});
            // Build stands left of the &&, so one failure does not stop the remaining forms from
            // compiling. A failed one stays in the list as invalid and ProgramFor passes over it.
            ok = programs_.back().program.Build(name, src.vertex, src.fragment) && ok;
        }
    }
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectBuffer_);
    glBindVertexArray(effectVao_);
    // glVertexAttribPointer captures the buffer bound at that moment, so this bind must come
    // before the pointers. Attributes 1 and 4 to 7 have no data here; DrawEffects gives them
    // constants.
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    const GLsizei es = sizeof(EffectVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, es,
                          reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, es,
                          reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, es,
                          reinterpret_cast<void*>(offsetof(EffectVertex, color)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVertices_);
    glGenBuffers(1, &uiIndices_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    // Bound while uiVao_ is current, the index buffer becomes part of that vertex array, so DrawUi
    // reaches it by binding the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
    const GLsizei us = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    // In the ui shader, locations 3 and 4 are the shape and its parameters, not the colour and
    // instance matrix of the world shaders.
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, us,
                          reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, us,
                          reinterpret_cast<void*>(offsetof(UiVertex, params)));
    // Unbound so that a later index buffer bind cannot change the interface's vertex array.
    glBindVertexArray(0);
    return ok;
}

// Looks for the exact form first. If a two-sided "lit" did not build, plain "lit" is tried and
// then plain "unlit"; callers skip their draws on null. The pointer stays good because programs_
// grows only in Initialise.
Program* GlRenderBackend::ProgramFor(std::string_view shader, const ShaderForm& form) {
    for (CompiledForm& c : programs_)
        if (c.shader == shader && c.form == form && c.program.valid()) return &c.program;
    // A form that did not build falls back to the shader's plain form, then to unlit.
    for (std::string_view fallback : {shader, std::string_view("unlit")})
        for (CompiledForm& c : programs_)
            if (c.shader == fallback && c.form == ShaderForm{} && c.program.valid())
                return &c.program;
    return nullptr;
}

// Makes the program current and sets the uniforms that hold for a whole pass. They live in the
// program object, so a program used by many batches of one pass gets them once, and again when the
// pass changes.
void GlRenderBackend::PrepareProgram(Program& p, const FramePlan& plan, const CameraPass& pass) {
    glUseProgram(p.id());
    auto seen = std::find_if(prepared_.begin(), prepared_.end(),
                             [&](const auto& e) { return e.first == p.id(); });
    // Passes are told apart by address, which works only because Draw empties prepared_ each
    // frame: the next plan may put new values at the same address.
    if (seen != prepared_.end() && seen->second == &pass) return;
    if (seen != prepared_.end()) {
        seen->second = &pass;
    } else {
        prepared_.push_back({p.id(), &pass});
    }
    const RenderSettings& s = plan.settings;
    p.Set("u_ViewProj", pass.viewProjection);
    p.Set("u_CameraPos", pass.position);
    p.Set("u_CameraForward", pass.forward);
    p.Set("u_Bend", s.worldBend);
    // The shader tests x against 0.5 for on or off, and y against 0.5 and 1.5 to choose the
    // falloff, so the mode's numeric values must match its order.
    p.Set("u_Fog", glm::vec4(s.fog ? 1.f : 0.f, static_cast<float>(s.fogMode), s.fogDensity, 0.f));
    p.Set("u_FogRange", glm::vec2(s.fogStartDistance, s.fogEndDistance));
    p.Set("u_FogColor", glm::vec3(s.fogColor.r, s.fogColor.g, s.fogColor.b));
    p.Set("u_Ambient", glm::vec3(s.ambientLight.r, s.ambientLight.g, s.ambientLight.b));
    p.Set("u_SunColor", glm::vec3(s.sunColor.r, s.sunColor.g, s.sunColor.b));
    // Normalising a zero vector would give NaN and spoil all lit colours; the fallback shines
    // straight down.
    glm::vec3 sun =
        glm::length(s.sunDirection) > 1e-6f ? glm::normalize(s.sunDirection) : glm::vec3(0, -1, 0);
    p.Set("u_SunDir", sun);
    p.Set("u_Time", plan.time);
}

void GlRenderBackend::BeginPass(const FramePlan& plan, const CameraPass& pass,
                                const Color& clearColor) {
    passTimer_.Enter("clear");
    glViewport(0, 0, plan.width, plan.height);
    // glClear obeys the depth mask, and blended batches, the sky, effects and the interface leave
    // it off; without this the depth clear would do nothing.
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
        case Camera::ClearFlags::SolidColor:
            glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours of earlier passes and draws over them, whatever their depth was.
        case Camera::ClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }
}

void GlRenderBackend::DrawBatch(const FramePlan& plan, const CameraPass& pass,
                                const WorldBatch& b) {
    const UniformTable& t = *b.table;
    const bool sky = t.shader->stage == ShaderStage::Sky;
    ShaderForm form;
    form.lookBlend = t.lookBlend;
    // Only water has this form; set on another shader, it would match nothing and drop that shader
    // to its plain form.
    form.plainWater = !heavyEffects_ && t.shader->name == "water";
    form.untextured = t.untextured;
    form.twoSided = t.twoSided;
    Program* p = ProgramFor(t.shader->name, form);
    if (!p || b.instanceCount == 0) return;
    passTimer_.Enter(t.shader->name);
    PrepareProgram(*p, plan, pass);
    // Batches with different tables can share a program, so the table's values are set for each
    // batch, outside PrepareProgram's once-per-pass check.
    for (const UniformValue& v : t.values) {
        switch (v.type) {
            case UniformType::Float:
                p->Set(v.name, v.value.x);
                break;
            case UniformType::Vec4:
                p->Set(v.name, v.value);
                break;
            case UniformType::Texture:
                // The unit is chosen before Get, because an upload inside Get binds to the active
                // unit too and would otherwise replace another sampler's texture.
                glActiveTexture(GL_TEXTURE0 + v.unit);
                glBindTexture(GL_TEXTURE_2D, textures_.Get(v.texture));
                p->SetSampler(v.name, v.unit);
                break;
        }
    }
    if (t.twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    glEnable(GL_DEPTH_TEST);
    // The sky shader puts its vertices at depth 1, the value the depth buffer is cleared to, so
    // GL_LESS would reject it everywhere.
    glDepthFunc(sky ? GL_LEQUAL : GL_LESS);
    // Blended surfaces are tested against solid ones but do not hide what is drawn after them.
    glDepthMask(sky || t.blended ? GL_FALSE : GL_TRUE);
    if (t.blended) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // Get may build the mesh and leaves no vertex array bound when it does, so the bind has to
    // follow it.
    const GpuMesh& gpu = meshes_.Get(b.mesh);
    glBindVertexArray(gpu.vao);
    SetInstanceAttributes(instanceBuffer_, b.firstInstance);
    // The submesh is a range of the mesh's indices, passed to GL as a byte offset: firstIndex 36
    // becomes 144.
    Mesh::SubMesh part = b.mesh->GetSubMesh(b.submesh);
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<size_t>(part.firstIndex) * sizeof(uint32_t)),
        static_cast<GLsizei>(b.instanceCount));
    ++issued_;
}

// Draws a pass's effects after its world batches, so that solid surfaces already in the depth
// buffer hide the particles behind them. All its batches share one vertex upload and draw their
// own ranges of it.
void GlRenderBackend::DrawEffects(const FramePlan& plan, const CameraPass& pass) {
    if (pass.effects.empty()) return;
    Program* p = ProgramFor("particle");
    if (!p) return;
    passTimer_.Enter("particle");
    PrepareProgram(*p, plan, pass);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(pass.effectVertices.size() * sizeof(EffectVertex)),
                 pass.effectVertices.data(), GL_STREAM_DRAW);
    // Effects are built in world space: the instance matrix is the identity, the normal unused.
    glDisableVertexAttribArray(1);
    glVertexAttrib3f(1, 0, 1, 0);
    for (int c = 0; c < 4; ++c) {
        glDisableVertexAttribArray(4 + c);
        // With the array disabled, each vertex reads this constant, column c of the identity: c =
        // 2 gives (0, 0, 1, 0).
        glVertexAttrib4f(4 + c, c == 0, c == 1, c == 2, c == 3);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    for (const EffectBatch& e : pass.effects) {
        if (e.additive) {
            // Adds light and leaves the target's alpha as it was: 0.8 at alpha 0.5 over 0.3 gives
            // 0.7.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(e.texture));
        p->SetSampler("u_MainTex", 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(e.firstVertex),
                     static_cast<GLsizei>(e.vertexCount));
        ++issued_;
    }
}

// Draws the interface in batch order with depth testing off, so later batches cover earlier ones.
void GlRenderBackend::DrawUi(const FramePlan& plan) {
    const UiMesh& ui = plan.ui;
    if (ui.batches().empty()) return;
    passTimer_.Enter("ui");
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices().size() * sizeof(UiVertex)),
                 ui.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(ui.indices().size() * sizeof(uint32_t)),
                 ui.indices().data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // The screen size and sampler are set only when the program differs from the previous batch's,
    // so neighbours of the same form skip them.
    Program* current = nullptr;
    for (const UiBatch& b : ui.batches()) {
        ShaderForm form;
        form.uiShade = SharedShade(ui, b);
        // Sampling white changes nothing, so such a batch can take the form that does no texture
        // read.
        form.untextured = !b.texture || b.texture == Texture::White();
        Program* p = ProgramFor("ui", form);
        if (!p) return;
        if (p != current) {
            current = p;
            glUseProgram(p->id());
            p->Set("u_Screen",
                   glm::vec2(static_cast<float>(plan.width), static_cast<float>(plan.height)));
            p->SetSampler("u_Tex", 0);
        }
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards so that partly covered pixels are kept: x 10.4 and width 20.3 give a
            // left edge of 10, a right edge of 31 and a width of 21. The values go to glScissor
            // unflipped, counted from the bottom left, where the ui shader also puts position 0.
            GLint x = static_cast<GLint>(std::floor(b.clip.x)),
                  y = static_cast<GLint>(std::floor(b.clip.y));
            GLsizei w = static_cast<GLsizei>(std::ceil(b.clip.x + b.clip.width)) - x;
            GLsizei h = static_cast<GLsizei>(std::ceil(b.clip.y + b.clip.height)) - y;
            // glScissor raises an error on a negative size and would keep the previous rectangle.
            glScissor(x, y, std::max(w, 0), std::max(h, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, textures_.Get(b.texture ? b.texture : Texture::White()));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
        ++issued_;
    }
    // The scissor also limits glClear, so left on it would cut the next frame's clears.
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderBackend::Draw(const FramePlan& plan) {
    issued_ = 0;
    prepared_.clear();
    passTimer_.BeginFrame();
    glViewport(0, 0, plan.width, plan.height);
    // One upload holds the instances of every pass; batches differ only in firstInstance and
    // instanceCount.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(plan.instances.size() * sizeof(glm::mat4)),
                 plan.instances.empty() ? nullptr : plan.instances.data(), GL_STREAM_DRAW);
    if (plan.passCount == 0) {
        // Nothing looks at the world: the interface goes over black.
        passTimer_.Enter("clear");
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (int i = 0; i < plan.passCount; ++i) {
        const CameraPass& pass = plan.passes[static_cast<size_t>(i)];
        const UniformTable* flatSky = heavyEffects_ ? nullptr : FlatSky(plan, pass);
        BeginPass(plan, pass, flatSky ? SkyMiddleColor(*flatSky) : pass.clearColor);
        for (uint32_t index : pass.order) {
            const WorldBatch& batch = plan.batches[index];
            // The clear has already painted the sky's middle colour, so each sky batch of this
            // pass is skipped, not just the first.
            if (flatSky && batch.table->shader->stage == ShaderStage::Sky) continue;
            DrawBatch(plan, pass, batch);
        }
        DrawEffects(plan, pass);
    }
    DrawUi(plan);
    passTimer_.EndFrame();
    glBindVertexArray(0);
    // At 60 frames a second this is every five seconds. It runs after the draws, when no reference
    // from MeshCache::Get is in use any more.
    if (++frames_ % 300 == 0) {
        textures_.Sweep();
        meshes_.Sweep();
    }
}

}  // namespace engine::gl
