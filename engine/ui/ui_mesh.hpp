#pragma once
// The geometry of a frame's interface: quads in screen pixels, grouped into elements (one texture
// and one clip rectangle each), then into draw batches. Built on the CPU by the same code in
// headless runs and in the window, so the figures a test reads are the ones the GPU gets.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

// How the fragment stage treats a vertex's quad.
enum class UiShade : int {
    Texture = 0,      // texture times colour
    RoundedRect = 1,  // the same, cut to a rounded rectangle (shape, radius)
    SdfGlyph = 2,     // a glyph of a distance-field font atlas (edge in params.z)
};

struct UiVertex {
    glm::vec2 position;  // screen pixels
    glm::vec2 uv;
    glm::vec4 color;
    // RoundedRect: the point relative to the rectangle's centre, and its half size (local units).
    glm::vec4 shape{0};
    // x: corner radius (local units), y: UiShade, z: glyph edge (0.5 regular, lower is bolder).
    glm::vec4 params{0};
};

struct UiElement {
    TexturePtr texture;
    bool clipped = false;
    UiRect clip;    // screen pixels
    UiRect bounds;  // screen pixels, for batching across elements that do not overlap
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiBatch {
    TexturePtr texture;
    bool clipped = false;
    UiRect clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiMesh {
public:
    void Clear();

    // Everything added until the next BeginElement belongs to one element.
    void BeginElement(TexturePtr texture, bool clipped, const UiRect& clip);
    // Positions are local units mapped by `toScreen`.
    void SetTransform(const Affine2& toScreen) { toScreen_ = toScreen; }
    const Affine2& transform() const { return toScreen_; }
    uint32_t AddVertex(glm::vec2 local, glm::vec2 uv, const glm::vec4& color,
                       const glm::vec4& shape = {}, const glm::vec4& params = {});
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A quad from local min to max with uvs from uvMin to uvMax.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                 const glm::vec4& color, const glm::vec4& params = {},
                 const glm::vec4* shapeCenterHalf = nullptr);

    // Groups the elements into as few batches as the drawing order allows: an element may join
    // an earlier batch of its texture and clip as long as nothing drawn after that batch
    // overlaps it. Rewrites the index order to match.
    void Batch();

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiElement>& elements() const { return elements_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    int QuadCount() const { return static_cast<int>(indices_.size() / 6); }

private:
    void CloseElement();

    Affine2 toScreen_{1.f};
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiElement> elements_;
    std::vector<UiBatch> batches_;
    std::vector<int> elementBatch_;
    std::vector<UiRect> batchBounds_;
    std::vector<uint32_t> sorted_;
    bool open_ = false;
};

}  // namespace engine
