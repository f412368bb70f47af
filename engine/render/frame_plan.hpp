#pragma once
// One frame as the renderer will draw it, built on the CPU: for every enabled camera (by depth)
// the world batches (renderers sharing a mesh part and a material become one instanced draw),
// the camera-facing effects (particles, lines, trails), then the interface over everything.
// The draw-call figures come from here, so a headless run counts what a window would draw.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/shader_table.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {

struct WorldBatch {
    MeshPtr mesh;
    int submesh = 0;
    MaterialPtr material;
    const UniformTable* table = nullptr;
    uint32_t firstInstance = 0;  // into FramePlan::instances
    uint32_t instanceCount = 0;
    glm::vec3 centre{0};  // of the instances, for ordering blended batches
};

struct EffectVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct EffectBatch {
    TexturePtr texture;
    bool additive = false;
    uint32_t firstVertex = 0;  // triangles, three vertices each
    uint32_t vertexCount = 0;
};

struct CameraPass {
    Camera* camera = nullptr;
    glm::mat4 view{1.f}, projection{1.f}, viewProjection{1.f};
    glm::vec3 position{0}, forward{0, 0, 1};
    Color clearColor;
    Camera::ClearFlags clear = Camera::ClearFlags::SolidColor;
    // Indices into FramePlan::batches: solid ones, then the sky, then blended far to near.
    std::vector<uint32_t> order;
    std::vector<EffectVertex> effectVertices;
    std::vector<EffectBatch> effects;
};

struct RenderStats {
    int drawCalls = 0;
    int worldDrawCalls = 0;
    int effectDrawCalls = 0;
    int uiDrawCalls = 0;
    int cameras = 0;
    int renderers = 0;
    int instances = 0;
    int triangles = 0;
    int uiQuads = 0;
};

struct FramePlan {
    int width = 1, height = 1;
    float time = 0;  // game time, for panning textures
    RenderSettings settings;
    std::vector<WorldBatch> batches;
    std::vector<glm::mat4> instances;
    std::vector<CameraPass> passes;
    int passCount = 0;
    UiMesh ui;
    RenderStats stats;
};

class FramePlanner {
public:
    void Build(FramePlan& plan, int width, int height, float time);
    // The soft round dot particles use when they bring no texture.
    static const TexturePtr& DefaultParticleTexture();

private:
    const UniformTable* TableFor(const MaterialPtr& material);
    void CollectBatches(FramePlan& plan);
    void BuildEffects(FramePlan& plan, CameraPass& pass);

    struct CachedTable {
        std::weak_ptr<Material> owner;
        uint64_t version = 0;
        UniformTable table;
    };
    std::unordered_map<const Material*, CachedTable> tables_;
    struct Placed {
        uint32_t batch;
        glm::mat4 matrix;
    };
    std::vector<Placed> placed_;
    std::vector<uint32_t> counts_;
    std::vector<glm::vec3> linePoints_;
    std::vector<Camera*> cameras_;
    MaterialPtr fallbackMaterial_;
    uint64_t frames_ = 0;
};

}  // namespace engine
