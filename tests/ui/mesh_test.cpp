/*
 * Builds the drawable mesh from the widgets on the canvases and inspects its batches, quads and
 * vertices without rendering anything. Each BuildUiMesh call replaces what the mesh held, so a
 * test can change a widget, build again and compare totals. The tests cover the order and merging
 * of batches, the shapes of filled and sliced images, text with inline sprites, clipping and
 * material offsets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui_draw.hpp"
#include "tests/ui/ui_test_support.hpp"

using namespace engine;
using uitest::UiFixture;

namespace {

// Adds up half the cross product of each triangle. The absolute value makes the winding
// irrelevant, and triangles that overlap are counted twice, so the result equals the covered area
// only for pieces that do not overlap.
float Area(const UiMesh& mesh) {
    float a = 0;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        glm::vec2 p = v[idx[i]].position, q = v[idx[i + 1]].position, r = v[idx[i + 2]].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// Cuts a 64 by 64 cell from the bottom of the atlas. Sprites cut from one atlas share its texture,
// which lets them share a batch.
SpritePtr AtlasSprite(const TexturePtr& atlas, float x, glm::vec4 border = {}) {
    return std::make_shared<Sprite>(atlas, PixelRect{x, 0, 64, 64}, border);
}

}  // namespace

TEST_F(UiFixture, ButtonsSharingAnAtlasDrawInTwoBatches) {
    Canvas* canvas = ui::MakeCanvas("Menu");
    auto atlas = std::make_shared<Texture>(256, 64, "atlas");
    ui::ButtonStyle style;
    style.face = AtlasSprite(atlas, 0, {16, 16, 16, 16});
    for (int i = 0; i < 5; ++i) {
        Button* b = ui::MakeButton(&canvas->gameObject(), "B", "Play", {}, style);
        // The buttons are 300 apart, from -600 to 600, so that none touches another; the batch
        // count below depends on that.
        ui::Rect(b)->anchoredPosition = {0, -600.f + 300.f * i};
    }
    UiMesh mesh;
    BuildUiMesh(mesh);
    // Faces and labels alternate in drawing order, but nothing overlaps across buttons: one batch
    // for the faces, one for the glyphs.
    EXPECT_EQ(mesh.batches().size(), 2u);
    // Five faces and five labels stay separate elements even though they are drawn in two batches.
    EXPECT_EQ(mesh.elements().size(), 10u);

    // A face laid over another button's label must come after it, so it cannot join the first
    // batch.
    Button* over = ui::MakeButton(&canvas->gameObject(), "Over", "", {}, style);
    ui::Rect(over)->anchoredPosition = {0, -600.f};
    BuildUiMesh(mesh);
    EXPECT_EQ(mesh.batches().size(), 3u);
    EXPECT_EQ(mesh.batches().back().texture, atlas);
}

TEST_F(UiFixture, CanvasesDrawInSortingOrderAndDisabledOnesNotAtAll) {
    // The sorting order decides, not the name: 5 is drawn after 1, so this canvas ends up in
    // front.
    Canvas* back = ui::MakeCanvas("Back", 5);
    Canvas* front = ui::MakeCanvas("Front", 1);
    ui::MakePanel(&back->gameObject(), "B", {1, 0, 0, 1});
    ui::MakePanel(&front->gameObject(), "F", {0, 1, 0, 1});
    UiMesh mesh;
    BuildUiMesh(mesh);
    ASSERT_EQ(mesh.QuadCount(), 2);
    // Both are white-textured full-screen quads, so they share a batch in drawing order.
    EXPECT_EQ(mesh.vertices()[mesh.indices()[0]].color, glm::vec4(0, 1, 0, 1));
    // Later indices are drawn later, so the last one belongs to the red panel on the canvas with
    // the higher order.
    EXPECT_EQ(mesh.vertices()[mesh.indices().back()].color, glm::vec4(1, 0, 0, 1));
    back->SetEnabled(false);
    BuildUiMesh(mesh);
    EXPECT_EQ(mesh.QuadCount(), 1);
}

TEST_F(UiFixture, ImageGeometryCoversWhatItsTypeSays) {
    Canvas* canvas = ui::MakeCanvas("C");
    Image* img = ui::MakeImage(&canvas->gameObject(), "Fill");
    ui::Rect(img)->sizeDelta = {200, 100};
    img->fillOrigin =
        Image::FillOrigin::Bottom;  // bar fills grow from the bottom, sweeps start there
    UiMesh mesh;
    struct Case {
        Image::Type type;
        Image::FillMethod method;
        float amount;
        float area;
    };
    // The whole image is 200 by 100, so 20000. Radial amounts are shares of the angle, not of the
    // area: an eighth is 45 degrees, which from the bottom cuts a triangle with two sides of 50,
    // so 1250 and not 2500.
    const Case cases[] = {
        {Image::Type::Simple, Image::FillMethod::Horizontal, 1, 20000},
        {Image::Type::Filled, Image::FillMethod::Horizontal, 0.25f, 5000},
        {Image::Type::Filled, Image::FillMethod::Vertical, 0.5f, 10000},
        {Image::Type::Filled, Image::FillMethod::Radial360, 0.5f, 10000},
        {Image::Type::Filled, Image::FillMethod::Radial360, 0.125f, 1250},
        {Image::Type::Filled, Image::FillMethod::Radial360, 0.f, 0},
    };
    for (const Case& c : cases) {
        img->type = c.type;
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        BuildUiMesh(mesh);
        EXPECT_NEAR(Area(mesh), c.area, 1.f) << static_cast<int>(c.method) << " " << c.amount;
    }
    // 1/8 of a 2:1 rectangle swept from the bottom, clockwise, stays in the lower-left quarter.
    img->fillAmount = 0.125f;
    // The loop above leaves the image filled and radial, so only the amount has to be set again;
    // the bounds are the image's centre.
    BuildUiMesh(mesh);
    for (const UiVertex& v : mesh.vertices()) {
        EXPECT_LE(v.position.x, 540.f + 0.01f);
        EXPECT_LE(v.position.y, 960.f + 0.01f);
    }
}

TEST_F(UiFixture, SlicedImagesKeepTheirBordersAndShrinkThemWhenSmall) {
    Canvas* canvas = ui::MakeCanvas("C");
    auto atlas = std::make_shared<Texture>(64, 64, "atlas");
    Image* img =
        ui::MakeImage(&canvas->gameObject(), "Panel", AtlasSprite(atlas, 0, {16, 16, 16, 16}));
    // The border on the sprite is what makes the builder choose the sliced type.
    EXPECT_EQ(img->type, Image::Type::Sliced);
    ui::Rect(img)->sizeDelta = {400, 200};
    UiMesh mesh;
    BuildUiMesh(mesh);
    // Three columns by three rows: four corners, four edges and the middle.
    EXPECT_EQ(mesh.QuadCount(), 9);
    float minX = 1e9f;
    // The left edge of the image, from which the inner border line is looked for 16 units further
    // in.
    for (const UiVertex& v : mesh.vertices()) minX = std::min(minX, v.position.x);
    int atCorner = 0;
    for (const UiVertex& v : mesh.vertices())
        atCorner += std::fabs(v.position.x - (minX + 16)) < 0.01f;
    EXPECT_GT(atCorner, 0) << "the left border stays 16 units wide";
    // Two borders of 16 need 32 and only 20 are there, so each shrinks to 10. Four corners of 10
    // by 10 cover the 400, and the edges and middle have no size left.
    ui::Rect(img)->sizeDelta = {20, 20};
    BuildUiMesh(mesh);
    EXPECT_NEAR(Area(mesh), 400.f, 0.5f);
    EXPECT_EQ(mesh.QuadCount(), 4) << "borders squeezed to fit leave no middle";
}

TEST_F(UiFixture, TextGlyphsUseTheFontAtlasAndInlineSpritesTheirOwn) {
    Canvas* canvas = ui::MakeCanvas("C");
    auto icons = std::make_shared<Texture>(32, 32, "icons");
    auto set = std::make_shared<InlineSpriteSet>();
    set->sprites.push_back(MakeSprite(icons));
    Text* t = ui::MakeText(&canvas->gameObject(), "Price", "120 <sprite=0>", 60);
    // The number in the sprite tag is an index into this set.
    t->spriteSet = set;
    UiMesh mesh;
    BuildUiMesh(mesh);
    // The batches are indexed next, so the test must stop here if the count is wrong.
    ASSERT_EQ(mesh.batches().size(), 2u);
    EXPECT_EQ(mesh.batches()[0].texture, Font::Default()->atlas());
    EXPECT_EQ(mesh.batches()[1].texture, icons);
    // Three digits and the icon make four quads; the space draws nothing.
    EXPECT_EQ(mesh.QuadCount(), 4);
    t->color.a = 0;
    BuildUiMesh(mesh);
    EXPECT_EQ(mesh.QuadCount(), 0) << "an invisible text costs nothing";
}

TEST_F(UiFixture, MaskedContentIsClippedForDrawingAndForTaps) {
    Canvas* canvas = ui::MakeCanvas("C");
    ScrollRect* scroll = ui::MakeScrollView(&canvas->gameObject(), "List");
    ui::Rect(scroll)->Place({0.5f, 0.5f}, {0, 0}, {600, 400});
    int clicks = 0;
    for (int i = 0; i < 5; ++i) {
        Button* row =
            ui::MakeButton(&scroll->content->gameObject(), "Row", "", [&clicks] { ++clicks; });
        ui::Rect(row)->sizeDelta = {0, 300};
    }
    // The rows get their places from the layout, so a frame has to pass before the mesh is built
    // or their rectangles are read.
    Frame();
    UiMesh mesh;
    BuildUiMesh(mesh);
    for (const UiBatch& b : mesh.batches()) {
        if (!b.clipped) continue;
        // Clipped batches must carry the exact rectangle of the scroll view, the same area that
        // limits taps.
        EXPECT_EQ(b.clip, ui::Rect(scroll)->ScreenRect());
    }
    // The third row lies below the viewport: tapping where it is drawn (unclipped) hits nothing.
    glm::vec2 hidden = ui::Rect(scroll->content->gameObject().GetChild(2))->ScreenRect().center();
    // Confirms that the point is really outside: the third row's centre is 750 below the top of a
    // view only 400 high.
    ASSERT_LT(hidden.y, ui::Rect(scroll)->ScreenRect().y);
    Tap(hidden);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, AnImageMaterialScrollsItsTextureAndTintsIt) {
    Canvas* canvas = ui::MakeCanvas("Settings");
    auto gradient = std::make_shared<Texture>(64, 4, "gradient");
    // The offset pushes texture coordinates past 1, as far as 1.9 here, and repeating is what
    // makes those show the gradient again.
    gradient->wrap = WrapMode::Repeat;
    auto mat = std::make_shared<Material>("ui", "gradient");
    mat->SetTexture("_MainTex", gradient);
    mat->SetColor("_Color", {1, 0.5f, 1, 1});
    // White leaves the material's colour unchanged when the two are combined, so the vertices can
    // be compared with that colour directly.
    Image* img = ui::MakePanel(&canvas->gameObject(), "Gradient", Color::White());
    img->material = mat;
    UiMesh mesh;
    for (float offset : {0.f, 0.25f, 0.9f}) {
        // The offset changes on the material alone, so the next build has to read it afresh and
        // not reuse earlier coordinates.
        mat->SetTextureOffset("_MainTex", {offset, 0});
        BuildUiMesh(mesh);
        ASSERT_EQ(mesh.batches().size(), 1u);
        EXPECT_EQ(mesh.batches()[0].texture, gradient);
        float minU = 1e9f, maxU = -1e9f;
        for (const UiVertex& v : mesh.vertices()) {
            minU = std::min(minU, v.uv.x);
            maxU = std::max(maxU, v.uv.x);
        }
        // The range slides as a whole and keeps its width of 1; it is not wrapped back below 1 in
        // the mesh.
        EXPECT_FLOAT_EQ(minU, offset);
        EXPECT_FLOAT_EQ(maxU, offset + 1);
        EXPECT_EQ(mesh.vertices()[0].color, glm::vec4(1, 0.5f, 1, 1));
    }
}
