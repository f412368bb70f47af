// What the laid-out slide costs to draw: blocks share their meshes and each block's dressing is
// one mesh, so a row of blocks full of items stays a handful of draw calls.

#include <gtest/gtest.h>

#include "engine/render/render_system.hpp"
#include "slide_row.hpp"

namespace {

TEST(SlideLook, ARowOfFourDressedBlocksWithItemsDrawsInFewCalls) {
    engine::Runtime rt;
    spawning_test::SlideRow row(std::vector<BlockType>(6, BlockType::NORMAL));
    engine::RenderSystem& render = engine::EnsureRenderSystem(rt);
    rt.Frame(1 / 60.f);
    int items = 0;
    for (Block* b : row.spawner->blocks) items += static_cast<int>(b->GetBlockItems().size());
    ASSERT_EQ(items, 4 * 13);
    // Per block: slide, water and dressing (some designs repeat); the items: coin, buoy, ring.
    EXPECT_LE(render.lastStats().drawCalls, 4 * 3 + 3);
}

}  // namespace
