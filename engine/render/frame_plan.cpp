/*
 * Fills a FramePlan from the enabled components. Build groups the mesh renderers into instanced
 * batches once, gives each camera its own sorted order of those batches and its own effect
 * geometry, then builds the interface mesh and totals the statistics. Batches are shared between
 * cameras, while effects are rebuilt for each because their quads turn towards it. The planner
 * keeps scratch vectors and a cache of uniform tables between frames, and batches point into that
 * cache, so it must outlive the plans it fills.
 */
#include "engine/render/frame_plan.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/enabled_list.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/ui/ui_draw.hpp"

namespace engine {

namespace {

// Appends two triangles, a b c and a c d. Effect batches are drawn from plain vertices without
// indices, so the two shared corners are written twice.
void PushQuad(std::vector<EffectVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
              glm::vec4 ca, glm::vec4 cb, glm::vec4 cc, glm::vec4 cd) {
    // a b c d go round the quad; uv follows the same order.
    out.push_back({a, {0, 0}, ca});
    out.push_back({b, {1, 0}, cb});
    out.push_back({c, {1, 1}, cc});
    out.push_back({a, {0, 0}, ca});
    out.push_back({c, {1, 1}, cc});
    out.push_back({d, {0, 1}, cd});
}

// A camera-facing ribbon through points with widths and colours blended from start to end.
void PushRibbon(std::vector<EffectVertex>& out, const std::vector<glm::vec3>& pts, glm::vec3 eye,
                float w0, float w1, const Color& c0, const Color& c1) {
    const size_t n = pts.size();
    if (n < 2) return;
    // Offset from point i to the ribbon's edge, square to both the ribbon's direction and the line
    // to the eye. The direction runs from the previous point to the next, or along the single
    // segment at either end. With 3 points and widths 1 to 0.5, the middle one has t 0.5, width
    // 0.75 and an offset of 0.375.
    auto side = [&](size_t i) {
        glm::vec3 dir = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        glm::vec3 toEye = eye - pts[i];
        glm::vec3 s = glm::cross(dir, toEye);
        float len = glm::length(s);
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        float w = w0 + (w1 - w0) * t;
        // The length is zero where points coincide or the ribbon is seen end on; it pinches to
        // nothing there instead of dividing by zero.
        return len > 1e-6f ? s / len * (w * 0.5f) : glm::vec3(0);
    };
    auto colorAt = [&](size_t i) {
        return Color::Lerp(c0, c1, static_cast<float>(i) / static_cast<float>(n - 1)).ToVec4();
    };
    // Neighbouring quads use the same offset at their joint, so the ribbon does not tear at bends.
    glm::vec3 prevSide = side(0);
    for (size_t i = 0; i + 1 < n; ++i) {
        glm::vec3 nextSide = side(i + 1);
        PushQuad(out, pts[i] - prevSide, pts[i] + prevSide, pts[i + 1] + nextSide,
                 pts[i + 1] - nextSide, colorAt(i), colorAt(i), colorAt(i + 1), colorAt(i + 1));
        prevSide = nextSide;
    }
}

}  // namespace

// Built once, on first use, and kept from then on. Systems without a texture thus all get the same
// pointer, which lets them share a batch.
const TexturePtr& FramePlanner::DefaultParticleTexture() {
    static const TexturePtr dot = [] {
        const int n = 64;
        auto t = std::make_shared<Texture>(n, n, "particle dot");
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
                float d = std::sqrt(dx * dx + dy * dy);
                // Squared below, so the dot fades softly: halfway out a is 0.5, stored as 0.25 *
                // 255 = 63. The corners lie further out than 1 and clamp to clear.
                float a = std::clamp(1.f - d, 0.f, 1.f);
                t->pixels()[static_cast<size_t>(y) * n + x] = {255, 255, 255,
                                                               static_cast<uint8_t>(a * a * 255.f)};
            }
        }
        t->MarkChanged();
        return TexturePtr(t);
    }();
    return dot;
}

// Gives the cached table, rebuilt first if the material's version has moved. The key is a bare
// address, which a new material can reuse after the old one dies; the expired owner catches that.
// Pointers to values in an unordered_map survive later insertions, so batches may keep them, and
// the sweep at the end of Build spares them because a batch keeps its material alive.
const UniformTable* FramePlanner::TableFor(const MaterialPtr& material) {
    CachedTable& e = tables_[material.get()];
    if (e.owner.expired() || e.version != material->Version() || !e.table.shader) {
        BuildUniformTable(*material, e.table);
        e.owner = material;
        e.version = material->Version();
    }
    return &e.table;
}

// Works in two steps: assign each mesh part to a batch while noting its matrix in placed_, then
// lay the matrices out so that each batch owns one unbroken range of instances. Parts match by
// mesh pointer, part number and material pointer, so two equal copies of a material do not merge.
void FramePlanner::CollectBatches(FramePlan& plan) {
    plan.batches.clear();
    plan.instances.clear();
    placed_.clear();
    if (!fallbackMaterial_) fallbackMaterial_ = std::make_shared<Material>("lit", "default");
    uint32_t last = UINT32_MAX;
    for (MeshRenderer* r : EnabledList<MeshRenderer>::All()) {
        if (!r->mesh || r->IsDestroyRequested() || r->mesh->indices.empty()) continue;
        ++plan.stats.renderers;
        const glm::mat4 world = r->transform().localToWorldMatrix();
        const int parts = r->mesh->subMeshCount();
        for (int part = 0; part < parts; ++part) {
            MaterialPtr mat;
            // Parts beyond the end of the list reuse its last material: with 2 materials, part 2
            // takes materials[1]. An empty list or a null entry leads to the fallback, a single
            // object, so such parts can still batch together.
            if (!r->materials.empty())
                mat = r->materials[std::min<size_t>(part, r->materials.size() - 1)];
            if (!mat) mat = fallbackMaterial_;
            auto same = [&](const WorldBatch& b) {
                return b.mesh.get() == r->mesh.get() && b.submesh == part &&
                       b.material.get() == mat.get();
            };
            uint32_t index = UINT32_MAX;
            // The previous part's batch is tried before the linear search. At the start last is
            // UINT32_MAX, which fails the bounds check.
            if (last < plan.batches.size() && same(plan.batches[last])) {
                index = last;
            } else {
                for (uint32_t i = 0; i < plan.batches.size(); ++i) {
                    if (same(plan.batches[i])) {
                        index = i;
                        break;
                    }
                }
            }
            if (index == UINT32_MAX) {
                WorldBatch b;
                b.mesh = r->mesh;
                b.submesh = part;
                b.material = mat;
                b.table = TableFor(mat);
                plan.batches.push_back(std::move(b));
                index = static_cast<uint32_t>(plan.batches.size() - 1);
            }
            last = index;
            placed_.push_back({index, world});
        }
    }
    // A counting sort by batch. Parts placed in batches 0, 1, 0 give counts 2 and 1, first
    // instances 0 and 2, and matrices in slots 0, 2 and 1.
    counts_.assign(plan.batches.size(), 0);
    for (const Placed& p : placed_) ++counts_[p.batch];
    uint32_t cursor = 0;
    for (size_t i = 0; i < plan.batches.size(); ++i) {
        plan.batches[i].firstInstance = cursor;
        cursor += counts_[i];
        // From here on counts_ holds each batch's next free slot, no longer its count.
        counts_[i] = plan.batches[i].firstInstance;
    }
    plan.instances.resize(placed_.size());
    for (const Placed& p : placed_) {
        plan.instances[counts_[p.batch]++] = p.matrix;
        WorldBatch& b = plan.batches[p.batch];
        ++b.instanceCount;
        // Column 3 of the matrix is the translation. The sum becomes a mean in the loop below.
        b.centre += glm::vec3(p.matrix[3]);
    }
    for (WorldBatch& b : plan.batches)
        if (b.instanceCount) b.centre /= static_cast<float>(b.instanceCount);
}

// Writes this camera's particles and ribbons into one vertex list. A batch is a single run of
// vertices, so all systems with the same texture and blending are gathered before the next pair
// begins; ribbons follow at the end.
void FramePlanner::BuildEffects(FramePlan& plan, CameraPass& pass) {
    pass.effectVertices.clear();
    pass.effects.clear();
    const Transform& cam = pass.camera->transform();
    const glm::vec3 right = cam.right(), up = cam.up();
    const auto& systems = EnabledList<ParticleSystem>::All();
    // One batch per texture and blending, in the order they first appear.
    for (size_t s = 0; s < systems.size(); ++s) {
        const ParticleSystem* first = systems[s];
        if (first->particles().empty()) continue;
        const TexturePtr& tex = first->texture ? first->texture : DefaultParticleTexture();
        bool done = false;
        for (const EffectBatch& b : pass.effects)
            done = done || (b.texture == tex && b.additive == first->additive);
        if (done) continue;
        EffectBatch batch{tex, first->additive, static_cast<uint32_t>(pass.effectVertices.size()),
                          0};
        // Starting at s misses nothing: an earlier system with the same pair either had no
        // particles or has already made the batch.
        for (size_t k = s; k < systems.size(); ++k) {
            const ParticleSystem* ps = systems[k];
            const TexturePtr& t = ps->texture ? ps->texture : DefaultParticleTexture();
            if (t != tex || ps->additive != first->additive) continue;
            for (const ParticleSystem::Particle& p : ps->particles()) {
                float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
                // Half the quad's edge, since r and u reach out from its centre. Size 2 with
                // endSizeFactor 0 at half its life gives 2 * 0.5 * 0.5 = 0.5.
                float size = p.size * (1.f + (ps->endSizeFactor - 1.f) * life) * 0.5f;
                glm::vec4 c = p.color.ToVec4();
                c.w *= 1.f - life;
                glm::vec3 r = right * size, u = up * size;
                PushQuad(pass.effectVertices, p.position - r - u, p.position + r - u,
                         p.position + r + u, p.position - r + u, c, c, c, c);
            }
        }
        batch.vertexCount = static_cast<uint32_t>(pass.effectVertices.size()) - batch.firstVertex;
        if (batch.vertexCount) pass.effects.push_back(batch);
    }
    // Lines and trails need only vertex colours, so they all share one batch with the white
    // texture, however many there are.
    const uint32_t ribbonsStart = static_cast<uint32_t>(pass.effectVertices.size());
    for (const LineRenderer* line : EnabledList<LineRenderer>::All()) {
        // This clears linePoints_ itself; the trail loop has to do it by hand.
        line->WorldPositions(linePoints_);
        PushRibbon(pass.effectVertices, linePoints_, pass.position, line->startWidth,
                   line->endWidth, line->startColor, line->endColor);
    }
    for (const TrailRenderer* trail : EnabledList<TrailRenderer>::All()) {
        linePoints_.clear();
        // Newest point first, so the trail's start (its widest, brightest end) is at the object.
        for (auto it = trail->points().rbegin(); it != trail->points().rend(); ++it)
            linePoints_.push_back(it->position);
        PushRibbon(pass.effectVertices, linePoints_, pass.position, trail->startWidth,
                   trail->endWidth, trail->startColor, trail->endColor);
    }
    const uint32_t ribbons = static_cast<uint32_t>(pass.effectVertices.size()) - ribbonsStart;
    if (ribbons) pass.effects.push_back({Texture::White(), false, ribbonsStart, ribbons});
    (void)plan;
}

// Order matters: the batches must exist before the passes, which hold indices into them, and the
// interface mesh before the draw-call total. The same plan can be passed in frame after frame, and
// its vectors then keep their storage.
void FramePlanner::Build(FramePlan& plan, int width, int height, float time) {
    // At least 1 by 1, so a window without height does not divide by zero in the aspect.
    plan.width = std::max(1, width);
    plan.height = std::max(1, height);
    plan.time = time;
    plan.settings = RenderSettings::Current();
    plan.stats = {};
    CollectBatches(plan);

    cameras_.clear();
    for (Camera* c : Camera::Enabled())
        if (c->isActiveAndEnabled() && !c->IsDestroyRequested()) cameras_.push_back(c);
    // Insertion sort: stable without the buffer std::stable_sort allocates.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);
    plan.passCount = static_cast<int>(cameras_.size());
    // The list grows but does not shrink, so passes keep their vectors. Entries from passCount on
    // are left from earlier frames and must not be drawn.
    if (plan.passes.size() < cameras_.size()) plan.passes.resize(cameras_.size());
    const float aspect = static_cast<float>(plan.width) / static_cast<float>(plan.height);
    for (size_t ci = 0; ci < cameras_.size(); ++ci) {
        CameraPass& pass = plan.passes[ci];
        Camera* cam = cameras_[ci];
        pass.camera = cam;
        pass.view = cam->ViewMatrix();
        pass.projection = cam->ProjectionMatrix(aspect);
        pass.viewProjection = pass.projection * pass.view;
        pass.position = cam->transform().position();
        pass.forward = cam->transform().forward();
        pass.clearColor = cam->backgroundColor;
        pass.clear = cam->clearFlags;
        pass.order.clear();
        for (uint32_t i = 0; i < plan.batches.size(); ++i) pass.order.push_back(i);
        // The sky is tested first, so it stays between solid and blended batches even if its table
        // is marked blended.
        auto rank = [&](uint32_t i) {
            const UniformTable& t = *plan.batches[i].table;
            if (t.shader->stage == ShaderStage::Sky) return 1;
            return t.blended ? 2 : 0;
        };
        const glm::vec3 eye = pass.position;
        // Ties fall back to the batch index, so the order is total and std::sort needs no buffer.
        std::sort(pass.order.begin(), pass.order.end(), [&](uint32_t a, uint32_t b) {
            int ra = rank(a), rb = rank(b);
            if (ra != rb) return ra < rb;
            const WorldBatch& A = plan.batches[a];
            const WorldBatch& B = plan.batches[b];
            if (ra == 2) {
                // Measured to the mean position of the instances, so a batch is sorted as a whole;
                // the instances inside it are not sorted by distance.
                float da = glm::length(A.centre - eye), db = glm::length(B.centre - eye);
                if (da != db) return da > db;
            } else {
                // Address order means nothing in itself; it just brings batches with the same
                // shader, then the same material, side by side.
                if (A.table->shader != B.table->shader) return A.table->shader < B.table->shader;
                if (A.material.get() != B.material.get())
                    return A.material.get() < B.material.get();
            }
            return a < b;
        });
        BuildEffects(plan, pass);
        plan.stats.worldDrawCalls += static_cast<int>(pass.order.size());
        plan.stats.effectDrawCalls += static_cast<int>(pass.effects.size());
        // This runs once per camera, so a second camera counts the same instances again. Ten
        // instances of a 36-index part add 120 triangles for each.
        for (const WorldBatch& b : plan.batches) {
            plan.stats.instances += static_cast<int>(b.instanceCount);
            plan.stats.triangles +=
                static_cast<int>(b.mesh->GetSubMesh(b.submesh).indexCount / 3 * b.instanceCount);
        }
        for (const EffectBatch& e : pass.effects)
            plan.stats.triangles += static_cast<int>(e.vertexCount / 3);
    }
    plan.stats.cameras = plan.passCount;

    BuildUiMesh(plan.ui);
    plan.stats.uiDrawCalls = static_cast<int>(plan.ui.batches().size());
    plan.stats.uiQuads = plan.ui.QuadCount();
    plan.stats.drawCalls =
        plan.stats.worldDrawCalls + plan.stats.effectDrawCalls + plan.stats.uiDrawCalls;

    // Forget tables of materials that are gone, now and then.
    if (++frames_ % 600 == 0)
        std::erase_if(tables_, [](const auto& kv) { return kv.second.owner.expired(); });
}

}  // namespace engine
