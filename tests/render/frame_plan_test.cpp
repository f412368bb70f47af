// The frame as the renderer draws it, built headless: batching, ordering and the figures.

#include <gtest/gtest.h>

#include "engine/backends/headless/null_render_backend.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/showcase.hpp"

using namespace engine;

namespace {

// The render settings are shared by the whole process, so they are reset on both sides of a test
// to keep one test's changes out of the next.
class FramePlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::Reset();
        rt.app().screenWidth = 540;
        rt.app().screenHeight = 960;
        EnsureRenderSystem(rt);
    }
    void TearDown() override { RenderSettings::Reset(); }
    // Runs one frame and returns the render system's own record of it. Read what you need before
    // calling this again, since the next frame may replace what the reference shows.
    const FramePlan& Draw() {
        rt.Frame(1.f / 60.f);
        return EnsureRenderSystem(rt).lastPlan();
    }
    Runtime rt;
};

// The default place is 50 units along +z, in front of a camera left at the origin. Passing the
// same mesh and material to several calls is what lets them share a draw.
GameObject* Thing(const char* name, MeshPtr mesh, MaterialPtr mat, glm::vec3 at = {0, 0, 50}) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(mat));
    return o;
}

}  // namespace

TEST_F(FramePlanTest, ARunDrawsInFewInstancedCalls) {
    art::RunShowcase run = art::BuildRunShowcase();
    const FramePlan& plan = Draw();
    EXPECT_EQ(run.blocks, 4);
    EXPECT_EQ(run.items, 120);
    EXPECT_EQ(plan.passCount, 1);
    EXPECT_LT(plan.stats.drawCalls, 100);
    // At least 156 renderers against fewer than 100 draw calls: the two limits hold together only
    // if objects are batched.
    EXPECT_GE(plan.stats.renderers, 4 * 8 + 120 + 4);
    // Every coin shares one mesh and one material: one draw for all of them.
    int coinDraws = 0;
    uint32_t coins = 0;
    for (const WorldBatch& b : plan.batches) {
        // Compares pointers, so it relies on GetMaterial returning the same shared object the
        // showcase used.
        if (b.material == art::GetMaterial("coin")) {
            ++coinDraws;
            coins = b.instanceCount;
        }
    }
    EXPECT_EQ(coinDraws, 1);
    EXPECT_GT(coins, 60u);
    EXPECT_EQ(EnsureRenderSystem(rt).framesRendered(), 1u);
    // The cast holds because this fixture never installs another backend.
    auto& backend = static_cast<NullRenderBackend&>(EnsureRenderSystem(rt).backend());
    EXPECT_EQ(backend.name(), "headless");
    // Only one frame has been drawn, so the peak is that frame's count.
    EXPECT_EQ(backend.peakDrawCalls(), plan.stats.drawCalls);
}

TEST_F(FramePlanTest, SolidThenSkyThenBlendedFarToNear) {
    GameObject* cam = GameObject::Create("Cam");
    cam->AddComponent<Camera>();
    auto box = meshes::Box({1, 1, 1});
    auto glassNear = std::make_shared<Material>("unlit", "near");
    // This value moves the material from the solid group to the blended one, which is drawn last.
    glassNear->SetFloat("_Transparent", 1);
    auto glassFar = std::make_shared<Material>("unlit", "far");
    glassFar->SetFloat("_Transparent", 1);
    // The four are created in an order unlike the expected one, so creation order cannot pass by
    // luck.
    Thing("near", box, glassNear, {0, 0, 10});
    // With a radius of 100 and its centre 50 away, the sphere encloses the camera.
    Thing("sky", meshes::Sphere(100), std::make_shared<Material>("sky"));
    Thing("far", box, glassFar, {0, 0, 90});
    Thing("solid", box, std::make_shared<Material>("lit"));
    const FramePlan& plan = Draw();
    ASSERT_EQ(plan.passCount, 1);
    std::vector<std::string> order;
    // The pass holds indices into the plan's batches, not the batches themselves.
    for (uint32_t i : plan.passes[0].order) order.push_back(plan.batches[i].material->Name());
    // Solid and sky materials have no name, so both read as empty here. The stage check on the
    // next line tells them apart. Among the blended ones, z = 90 comes before z = 10.
    EXPECT_EQ(order, (std::vector<std::string>{"", "", "far", "near"}));
    EXPECT_EQ(plan.batches[plan.passes[0].order[1]].table->shader->stage, ShaderStage::Sky);
}

TEST_F(FramePlanTest, CamerasDrawByDepthAndOnlyWhenEnabled) {
    auto* back = GameObject::Create("Back")->AddComponent<Camera>();
    auto* front = GameObject::Create("Front")->AddComponent<Camera>();
    // Lower depth draws first, so -1 comes before 5. The depths run against creation order, which
    // therefore cannot decide the result.
    back->depth = 5;
    front->depth = -1;
    front->clearFlags = Camera::ClearFlags::DepthOnly;
    const FramePlan& plan = Draw();
    ASSERT_EQ(plan.passCount, 2);
    EXPECT_EQ(plan.passes[0].camera, front);
    EXPECT_EQ(plan.passes[1].camera, back);
    back->SetEnabled(false);
    EXPECT_EQ(Draw().passCount, 1);
    EXPECT_EQ(Camera::main(), front);
}

TEST_F(FramePlanTest, RenderersDropOutWhenTheirObjectIsPooled) {
    GameObject::Create("Cam")->AddComponent<Camera>();
    auto coin = meshes::Cylinder(1, 0.2f);
    auto mat = std::make_shared<Material>("lit");
    std::vector<GameObject*> pool;
    for (int i = 0; i < 10; ++i) pool.push_back(Thing("COIN", coin, mat, {0, 0, 10.f + i}));
    EXPECT_EQ(Draw().stats.instances, 10);
    // Switched off but not destroyed, as a pool does it. The object stays valid and must simply
    // leave the next plan.
    for (int i = 0; i < 4; ++i) pool[i]->SetActive(false);
    const FramePlan& plan = Draw();
    EXPECT_EQ(plan.stats.instances, 6);
    // The six that remain still share one mesh and one material, so one call is enough.
    EXPECT_EQ(plan.stats.worldDrawCalls, 1);
}

TEST_F(FramePlanTest, ParticlesAndLinesBecomeCameraFacingEffects) {
    GameObject* cam = GameObject::Create("Cam");
    cam->AddComponent<Camera>();
    GameObject* fx = GameObject::Create("Burst");
    fx->transform().SetPosition({0, 0, 30});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->bursts.push_back({0.f, 12});
    ps->Play();
    auto* line = GameObject::Create("Trail")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {0, 0, 20});
    line->SetPosition(1, {5, 0, 25});
    line->SetPosition(2, {10, 0, 30});
    const FramePlan& plan = Draw();
    const CameraPass& pass = plan.passes[0];
    // The lines below index into this list, so a wrong size has to end the test here.
    ASSERT_EQ(pass.effects.size(), 2u);
    // A particle is a quad of two triangles, 6 vertices, so 12 of them make 72. Three line points
    // make two segments and 12 vertices.
    EXPECT_EQ(pass.effects[0].vertexCount, 12u * 6u);
    EXPECT_TRUE(pass.effects[0].additive);
    EXPECT_EQ(pass.effects[1].vertexCount, 2u * 6u);
    // Each effect costs a draw call of its own. The loop below starts at vertex 0 because the
    // particles' vertices come first in the pass's shared array.
    EXPECT_EQ(plan.stats.effectDrawCalls, 2);
    // Particles face the camera: every quad lies in a plane of constant z here.
    for (uint32_t i = 0; i < pass.effects[0].vertexCount; ++i)
        EXPECT_NEAR(pass.effectVertices[i].position.z, pass.effectVertices[0].position.z, 1e-3f);
}

TEST_F(FramePlanTest, WorldToScreenPutsWhatIsAheadAtTheCentre) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    // Raised with the target, so the point is straight ahead and lands at half of 540 by 960. The
    // z that comes back is the distance in world units, 100, not a depth between 0 and 1.
    cam->transform().SetPosition({0, 10, 0});
    glm::vec3 p = cam->WorldToScreenPoint({0, 10, 100});
    EXPECT_NEAR(p.x, 270, 0.01f);
    EXPECT_NEAR(p.y, 480, 0.01f);
    EXPECT_NEAR(p.z, 100, 0.01f);
    glm::vec3 right = cam->WorldToScreenPoint({10, 10, 100});
    EXPECT_GT(right.x, 270) << "+x is to the right on screen";
    glm::vec3 up = cam->WorldToScreenPoint({0, 20, 100});
    EXPECT_GT(up.y, 480) << "+y is up on screen";
}
