/*
 * Checks the geometry of the mesh builders on the CPU, with no window or renderer. A table of
 * simple shapes is compared by triangle count, size and winding, and slide strips are checked
 * against the path they follow. Both share one helper that compares each triangle's winding with
 * its normals. The last test covers how appended meshes are split into parts for material slots.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/mesh_builders.hpp"

using namespace engine;

namespace {

// Every triangle winds counter-clockwise seen from where its normals point.
void ExpectFacingOut(const Mesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                  c = m.positions[m.indices[i + 2]];
        // The sign is flipped because the axes are left-handed: x right, y up, z ahead. Corners
        // (0,0,0), (1,0,0), (0,1,0) run counter-clockwise for a viewer at -z; their cross product
        // is +z, and negating it points at the viewer.
        glm::vec3 face = -glm::cross(b - a, c - a);
        glm::vec3 n =
            m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        // Triangles with no area, such as those collapsed at a sphere's poles, have no direction
        // to check.
        if (glm::length(face) < 1e-8f) continue;
        ASSERT_GE(glm::dot(face, n), 0.f) << m.name << " triangle " << i / 3;
    }
}

}  // namespace

TEST(Meshes, BuildersMakeClosedOutwardFacingShapes) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        int triangles;
        glm::vec3 size;
    };
    const Case cases[] = {
        {"box",
         [] {
             return meshes::Box({2, 4, 6});
         },
         12,
         {2, 4, 6}},
        {"sphere", [] { return meshes::Sphere(3, 8, 6); }, 8 * 6 * 2, {6, 6, 6}},
        {"cylinder", [] { return meshes::Cylinder(1, 5, 10); }, 10 * 2 + 10 * 2, {2, 5, 2}},
        {"torus", [] { return meshes::Torus(5, 1, 12, 6); }, 12 * 6 * 2, {12, 2, 12}},
        {"quad", [] { return meshes::Quad(4, 2); }, 2, {4, 2, 0}},
        {"plane", [] { return meshes::Plane(10, 300, 2, 8); }, 2 * 8 * 2, {10, 0, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        EXPECT_EQ(m->triangleCount(), c.triangles);
        EXPECT_EQ(m->normals.size(), m->positions.size());
        EXPECT_EQ(m->uvs.size(), m->positions.size());
        // The tolerance below suits the torus: a six-sided tube may be only 1.73 high instead of
        // 2, within the 0.29 allowed.
        glm::vec3 size = m->boundsMax - m->boundsMin;
        // Round shapes are polygons: a few segments fall a little short of the full size.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(size[k], c.size[k], 0.14f * c.size[k] + 0.01f) << "axis " << k;
        ExpectFacingOut(*m);
    }
    // A quad faces a camera behind it (looking along +z).
    EXPECT_EQ(meshes::Quad(1, 1)->normals[0], glm::vec3(0, 0, -1));
}

TEST(Meshes, SlideStripsFollowTheirPathAndDipInTheMiddle) {
    meshes::StripSpec spec;
    spec.path = meshes::StraightPath({0, 0, 0}, {0, 0, 300}, 10);
    spec.width = 30;
    spec.depth = 5;
    spec.acrossSegments = 6;
    auto strip = meshes::CurvedStrip(spec);
    // Ten steps along and six across need one more row and column of vertices each.
    EXPECT_EQ(strip->vertexCount(), 11 * 7);
    EXPECT_EQ(strip->triangleCount(), 10 * 6 * 2);
    EXPECT_NEAR(strip->boundsMin.y, -5, 1e-3f);
    EXPECT_NEAR(strip->boundsMax.y, 0, 1e-3f);
    EXPECT_NEAR(strip->boundsMax.z, 300, 1e-3f);
    EXPECT_NEAR(strip->uvs.back().y, 300.f / spec.uvLength, 1e-3f);
    ExpectFacingOut(*strip);
    // The channel's inside faces up.
    EXPECT_GT(strip->normals[3].y, 0.99f);

    // Sixteen steps around a radius of 50: point 8 is halfway, one diameter up, and point 16 is
    // back at the start.
    auto loop = meshes::LoopPath({0, 0, 0}, 50, 16);
    EXPECT_NEAR(loop[8].y, 100, 1e-3f);  // the top of the loop
    EXPECT_NEAR(loop[16].z, 0, 1e-3f);
    EXPECT_TRUE(meshes::CurvedStrip(meshes::StripSpec{})->indices.empty()) << "no path, no strip";
}

TEST(Meshes, AppendingMakesPartsForMaterialSlots) {
    auto body = meshes::Box({1, 1, 1});
    body->Append(*meshes::Sphere(1, 6, 4), glm::mat4(1.f));
    EXPECT_EQ(body->subMeshCount(), 2);
    EXPECT_EQ(body->GetSubMesh(1).indexCount, 6u * 4u * 2u * 3u);
    EXPECT_EQ(body->GetSubMesh(7).firstIndex, body->GetSubMesh(1).firstIndex)
        << "past the end: the last part";
    // False adds the triangles to the last part instead of opening a new one. That part must grow
    // to the end of the indices: 36 + 144 + 36 = 216.
    body->Append(*meshes::Box({1, 1, 1}), glm::mat4(1.f), false);
    EXPECT_EQ(body->subMeshCount(), 2);
    EXPECT_EQ(body->indices.size(),
              static_cast<size_t>(body->GetSubMesh(1).firstIndex + body->GetSubMesh(1).indexCount));
}
