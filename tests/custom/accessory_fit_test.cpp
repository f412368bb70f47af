// What Jelbo wears over its eyes against the painted face: the eyes' rims are covered, and no
// part lies inside the head, where the skin would show through it.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/world/accessory_models.hpp"
#include "game/world/art/jelbo_atlas.hpp"
#include "game/world/jelbo_meshes.hpp"

namespace {

namespace atlas = art::jelbo_atlas;
using world::jelbo_meshes::kHeadRadius;

struct Box2 {
    glm::vec2 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
    bool Contains(glm::vec2 p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
};

void ExpectOverTheEyes(engine::GameObject& worn) {
    // The model is made for the anchor on top of the head.
    const glm::vec3 centre{0.f, -kHeadRadius * 0.92f, 0.f};
    const glm::mat4 toModel = worn.transform().worldToLocalMatrix();
    std::vector<Box2> fronts;  // each part as seen from the front
    float closest = std::numeric_limits<float>::max();
    for (auto* r : worn.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const glm::mat4 m = toModel * r->transform().localToWorldMatrix();
        Box2 front;
        for (const glm::vec3& p : r->mesh->positions) {
            const glm::vec3 q(m * glm::vec4(p, 1.f));
            closest = std::min(closest, glm::distance(q, centre));
            front.min = glm::min(front.min, glm::vec2(q));
            front.max = glm::max(front.max, glm::vec2(q));
        }
        fronts.push_back(front);
    }
    EXPECT_GT(closest, kHeadRadius) << "a part lies inside the head";
    for (float side : {-1.f, 1.f}) {
        // The ink rim's ends, left, right, top and bottom, as the camera in front sees them.
        const glm::vec2 eye =
            glm::vec2(side * atlas::kEyeCentre.x, atlas::kEyeCentre.y) * kHeadRadius +
            glm::vec2(centre);
        const glm::vec2 r = atlas::kEyeRadii * kHeadRadius;
        const glm::vec2 rim[] = {eye + glm::vec2(r.x, 0), eye - glm::vec2(r.x, 0),
                                 eye + glm::vec2(0, r.y), eye - glm::vec2(0, r.y)};
        const bool covered = std::any_of(fronts.begin(), fronts.end(), [&](const Box2& b) {
            return std::all_of(std::begin(rim), std::end(rim),
                               [&](glm::vec2 p) { return b.Contains(p); });
        });
        EXPECT_TRUE(covered) << "the eye at " << side;
    }
}

TEST(AccessoryFit, WhatGoesOverTheEyesCoversThemAndStaysClearOfTheSkin) {
    engine::Runtime rt;
    for (const char* model : {"sunglasses", "snorkel"}) {
        SCOPED_TRACE(model);
        engine::GameObject* worn = world::AccessoryModel(model);
        ASSERT_NE(worn, nullptr);
        ExpectOverTheEyes(*worn);
    }
}

}  // namespace
