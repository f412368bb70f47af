/*
 * Collects vertices and triangles into elements, then reorders the indices so that elements with
 * the same texture and clip can share a draw call. A frame runs Clear, then BeginElement and its
 * geometry for each element, then Batch once, which also closes the last element. Vertices are
 * mapped to screen pixels as they are added, so SetTransform must come before the geometry it
 * applies to. Batching moves indices only; the vertices stay where they are.
 */
#include "engine/ui/ui_mesh.hpp"

namespace engine {

namespace {
// The rectangles matter only when clipping is on; two unclipped elements match whatever theirs
// hold.
bool SameClip(bool ca, const UiRect& a, bool cb, const UiRect& b) {
    return ca == cb && (!ca || a == b);
}
}  // namespace

void UiMesh::Clear() {
    vertices_.clear();
    indices_.clear();
    elements_.clear();
    batches_.clear();
    open_ = false;
    toScreen_ = Affine2(1.f);
}

void UiMesh::CloseElement() {
    if (!open_) return;
    UiElement& e = elements_.back();
    // Counts what was appended since BeginElement: a start of 12 and 30 indices now give 18, three
    // quads. An element with no triangles is dropped, so it cannot open a batch of its own.
    e.indexCount = static_cast<uint32_t>(indices_.size()) - e.firstIndex;
    if (e.indexCount == 0) elements_.pop_back();
    open_ = false;
}

void UiMesh::BeginElement(TexturePtr texture, bool clipped, const UiRect& clip) {
    CloseElement();
    UiElement e;
    e.texture = std::move(texture);
    e.clipped = clipped;
    e.clip = clip;
    e.firstIndex = static_cast<uint32_t>(indices_.size());
    // The negative width marks the bounds as empty until the first vertex replaces them. A zero
    // rectangle would wrongly stretch them to the screen origin.
    e.bounds = {0, 0, -1, -1};
    elements_.push_back(std::move(e));
    open_ = true;
}

uint32_t UiMesh::AddVertex(glm::vec2 local, glm::vec2 uv, const glm::vec4& color,
                           const glm::vec4& shape, const glm::vec4& params) {
    glm::vec2 p = Apply(toScreen_, local);
    vertices_.push_back({p, uv, color, shape, params});
    if (open_) {
        UiRect& b = elements_.back().bounds;
        UiRect point{p.x, p.y, 0, 0};
        b = b.width < 0 ? point : b.Union(point);
    }
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void UiMesh::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                     const glm::vec4& color, const glm::vec4& params,
                     const glm::vec4* shapeCenterHalf) {
    // Gives each corner its offset from the shape's centre, plus the half size. With centre (50,
    // 20) and half size (50, 20), the corner (0, 0) gets (-50, -20, 50, 20).
    auto shapeAt = [&](glm::vec2 p) {
        if (!shapeCenterHalf) return glm::vec4(0);
        return glm::vec4(p.x - shapeCenterHalf->x, p.y - shapeCenterHalf->y, shapeCenterHalf->z,
                         shapeCenterHalf->w);
    };
    glm::vec2 p1{max.x, min.y}, p3{min.x, max.y};
    uint32_t a = AddVertex(min, uvMin, color, shapeAt(min), params);
    uint32_t b = AddVertex(p1, {uvMax.x, uvMin.y}, color, shapeAt(p1), params);
    uint32_t c = AddVertex(max, uvMax, color, shapeAt(max), params);
    uint32_t d = AddVertex(p3, {uvMin.x, uvMax.y}, color, shapeAt(p3), params);
    // Both triangles share the diagonal from min to max and wind the same way. QuadCount relies on
    // these six indices per quad.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void UiMesh::Batch() {
    CloseElement();
    batches_.clear();
    batchBounds_.clear();
    elementBatch_.assign(elements_.size(), -1);
    for (size_t i = 0; i < elements_.size(); ++i) {
        const UiElement& e = elements_[i];
        // The last batch this element overlaps is the earliest it may join, since anything before
        // that would draw it underneath. Joining that batch itself is fine, because elements keep
        // their order within a batch. Take A and C with one texture and B with another between
        // them: if C misses B, it joins A's batch and two batches suffice; if C overlaps B, the
        // search starts at B's batch, finds no match and opens a third.
        int lastOverlap = -1;
        for (size_t b = 0; b < batches_.size(); ++b)
            if (batchBounds_[b].Overlaps(e.bounds)) lastOverlap = static_cast<int>(b);
        int target = -1;
        for (size_t b = lastOverlap < 0 ? 0 : static_cast<size_t>(lastOverlap); b < batches_.size();
             ++b) {
            const UiBatch& batch = batches_[b];
            if (batch.texture == e.texture &&
                SameClip(batch.clipped, batch.clip, e.clipped, e.clip)) {
                target = static_cast<int>(b);
                break;
            }
        }
        if (target < 0) {
            batches_.push_back({e.texture, e.clipped, e.clip, 0, 0});
            batchBounds_.push_back(e.bounds);
            target = static_cast<int>(batches_.size() - 1);
        } else {
            // The union may cover gaps where nothing is drawn. That can cost an extra batch but
            // never a wrong order.
            batchBounds_[target] = batchBounds_[target].Union(e.bounds);
        }
        elementBatch_[i] = target;
    }
    sorted_.clear();
    sorted_.reserve(indices_.size());
    // Lays the indices out batch by batch, with elements in their original order inside each, so
    // every batch is one continuous range.
    for (size_t b = 0; b < batches_.size(); ++b) {
        batches_[b].firstIndex = static_cast<uint32_t>(sorted_.size());
        for (size_t i = 0; i < elements_.size(); ++i) {
            if (elementBatch_[i] != static_cast<int>(b)) continue;
            const UiElement& e = elements_[i];
            sorted_.insert(sorted_.end(), indices_.begin() + e.firstIndex,
                           indices_.begin() + e.firstIndex + e.indexCount);
        }
        batches_[b].indexCount = static_cast<uint32_t>(sorted_.size()) - batches_[b].firstIndex;
    }
    // From here on, each element's firstIndex refers to the order before the swap, so a second
    // Batch needs a Clear and new geometry first.
    indices_.swap(sorted_);
}

}  // namespace engine
