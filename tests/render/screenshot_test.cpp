// Opens a real window (under a private Xvfb, with Mesa's software GL), draws our own scenes with
// the GL renderer and checks what came out on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/backends/gl/gl_render_backend.hpp"
#include "engine/backends/sdl/sdl_window.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/image_file.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/art/showcase.hpp"
#include "tests/render/keep_loaded_libraries.hpp"
#include "tests/render/xvfb_display.hpp"
#include "tests/spawning/slide_row.hpp"

using namespace engine;

namespace {

bool Near(Rgba8 p, Color c, int tolerance) {
    Rgba8 q = ToRgba8(c);
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = std::make_unique<rendertest::XvfbDisplay>();
        if (!xvfb_->ok()) GTEST_SKIP() << "No window test: " << xvfb_->why();
        RenderSettings::Reset();
        rt_ = std::make_unique<Runtime>();
        rt_->app().screenWidth = 540;
        rt_->app().screenHeight = 960;
    }
    void TearDown() override {
        if (rt_) EnsureRenderSystem(*rt_).SetBackend(nullptr);
        rt_.reset();
        // Before the window's display closes and Mesa unloads its GL driver.
        rendertest::KeepLoadedLibraries();
        if (window_) window_->Close();
        window_.reset();
        xvfb_.reset();
        RenderSettings::Reset();
    }

    // Opens the window and puts the GL renderer in; false (test failed) when it cannot.
    bool OpenWindow(bool gles = false) {
        window_ = std::make_unique<sdl::Window>();
        sdl::WindowConfig cfg;
        cfg.width = 540;
        cfg.height = 960;
        cfg.vsync = false;
        cfg.gles = gles;
        std::string why;
        if (!window_->Open(cfg, why)) {
            ADD_FAILURE() << why;
            return false;
        }
        auto backend = std::make_unique<gl::GlRenderBackend>(gles ? gl::GlslDialect::Es300
                                                                  : gl::GlslDialect::Desktop330);
        if (!backend->Initialise()) {
            ADD_FAILURE() << "shaders do not build";
            return false;
        }
        backend_ = backend.get();
        EnsureRenderSystem(*rt_).SetBackend(std::move(backend));
        return true;
    }

    // Runs frames and returns the last one as read back from its PNG file.
    MutableTexturePtr Shoot(const std::string& name, int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            window_->PumpEvents(*rt_);
            rt_->Frame(1.f / 60.f);
            if (i + 1 < frames) window_->Swap();
        }
        MutableTexturePtr shot = window_->Capture();
        if (!shot) return nullptr;
        std::string path = FLOATWELL_BINARY_DIR "/";
        path += name;
        path += ".png";
        if (!WritePng(*shot, path, false)) return nullptr;
        return ReadPng(path);
    }

    std::unique_ptr<rendertest::XvfbDisplay> xvfb_;
    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<sdl::Window> window_;
    gl::GlRenderBackend* backend_ = nullptr;
};

}  // namespace

TEST_F(WindowTest, MenuScreenshotShowsTheTitleInItsColour) {
    if (!OpenWindow()) return;
    art::MenuShowcase menu = art::BuildMenuShowcase();
    MutableTexturePtr shot = Shoot("screenshot_menu");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 540);
    ASSERT_EQ(shot->height(), 960);

    // Not blank: many different colours over the whole picture.
    int changes = 0;
    for (int y = 0; y < shot->height(); y += 4)
        for (int x = 4; x < shot->width(); x += 4)
            changes += !(shot->GetPixel(x, y) == shot->GetPixel(x - 4, y));
    EXPECT_GT(changes, 2000);

    // The title's rectangle holds ink-coloured glyph pixels; the band just above it holds none.
    UiRect title = ui::Rect(menu.title)->ScreenRect();
    int ink = 0, inkAbove = 0, area = 0;
    for (int y = static_cast<int>(title.y); y < static_cast<int>(title.max().y); ++y) {
        for (int x = static_cast<int>(title.x); x < static_cast<int>(title.max().x); ++x) {
            ++area;
            ink += Near(shot->GetPixel(x, y), art::palette::kInk, 24);
        }
    }
    for (int y = static_cast<int>(title.max().y) + 2; y < static_cast<int>(title.max().y) + 12; ++y)
        for (int x = static_cast<int>(title.x); x < static_cast<int>(title.max().x); ++x)
            inkAbove += Near(shot->GetPixel(x, y), art::palette::kInk, 24);
    EXPECT_GT(ink, area / 20) << "title pixels " << ink << " of " << area;
    EXPECT_LT(inkAbove, 10);
    EXPECT_EQ(backend_->issuedDrawCalls(), EnsureRenderSystem(*rt_).lastStats().drawCalls);
}

TEST_F(WindowTest, RunScreenshotDrawsSkySlideAndItemsInFewDrawCalls) {
    if (!OpenWindow()) return;
    art::BuildRunShowcase();
    Canvas* hud = ui::MakeCanvas("HUD");
    Text* score = ui::MakeText(&hud->gameObject(), "Score", "1234", 110, TextAnchor::UpperCenter,
                               Color::White());
    ui::Rect(score)->StretchToParent(0, 0, 0, 60);
    MutableTexturePtr shot = Shoot("screenshot_run", 5);
    ASSERT_TRUE(shot);
    const RenderStats& stats = EnsureRenderSystem(*rt_).lastStats();
    EXPECT_LT(stats.drawCalls, 100);
    EXPECT_EQ(backend_->issuedDrawCalls(), stats.drawCalls);

    // The sky at the top is bluish and bright; the slide below the character is not the sky.
    Rgba8 sky = shot->GetPixel(270, 900);
    EXPECT_GT(sky.b, sky.r);
    Rgba8 slide = shot->GetPixel(270, 200);
    EXPECT_FALSE(Near(slide, FromRgba8(sky), 30))
        << "the lower half shows something other than sky";
    int white = 0;
    for (int y = 860; y < 960; ++y)
        for (int x = 200; x < 340; ++x) white += Near(shot->GetPixel(x, y), Color::White(), 10);
    EXPECT_GT(white, 200) << "the score is drawn over the world";
}

TEST_F(WindowTest, TheSpawnersFirstRowShowsItsSlideAndPropsUnderTheCamera) {
    if (!OpenWindow()) return;
    spawning_test::SlideRow row({BlockType::NORMAL, BlockType::ARCH, BlockType::NORMAL,
                                 BlockType::NORMAL, BlockType::NORMAL, BlockType::NORMAL});
    row.camera->backgroundColor = {0.2f, 0.4f, 0.9f, 1.f};
    MutableTexturePtr shot = Shoot("screenshot_slide_row", 3);
    ASSERT_TRUE(shot);
    EXPECT_EQ(backend_->issuedDrawCalls(), EnsureRenderSystem(*rt_).lastStats().drawCalls);
    // The slide runs up the middle of the screen, over the background.
    const Rgba8 slide = shot->GetPixel(270, 300);
    EXPECT_FALSE(Near(slide, row.camera->backgroundColor, 30));
}

TEST_F(WindowTest, ShadersAlsoBuildAsGlslEs300) {
    window_ = std::make_unique<sdl::Window>();
    sdl::WindowConfig cfg;
    cfg.width = 64;
    cfg.height = 64;
    cfg.vsync = false;
    cfg.gles = true;
    std::string why;
    if (!window_->Open(cfg, why)) GTEST_SKIP() << "No GL ES context here: " << why;
    gl::GlRenderBackend es(gl::GlslDialect::Es300);
    EXPECT_TRUE(es.Initialise());
}

// Jelbo up close, from the front and from the camera's side of a run: a face with both eyes, and
// the character's clothes and float in their colours.
TEST_F(WindowTest, JelboCloseUpShowsItsFace) {
    if (!OpenWindow()) return;
    art::RunShowcase run = art::BuildRunShowcase();
    ASSERT_TRUE(run.jelbo);
    Transform& cam = run.camera->transform();
    const glm::vec3 head = run.jelbo->transform().position() + glm::vec3(0, 7.6f, 0);
    cam.SetPosition(head + glm::vec3(0, 1.5f, 11.2f));
    cam.LookAt(head);
    MutableTexturePtr front = Shoot("screenshot_jelbo_front", 4);
    ASSERT_TRUE(front);
    // The eyes: white and ink pixels side by side in the upper middle of the picture.
    int white = 0, ink = 0;
    for (int y = 380; y < 760; ++y) {
        for (int x = 120; x < 420; ++x) {
            Rgba8 p = front->GetPixel(x, y);
            int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
            white += lo > 120 && hi - lo < 25;  // lit or in shade, white stays grey
            ink += hi < 70;
        }
    }
    EXPECT_GT(white, 1500) << "the whites of the eyes";
    EXPECT_GT(ink, 1500) << "pupils and rims";

    cam.SetPosition(head + glm::vec3(-16.5f, 10.5f, -22.5f));
    cam.LookAt(head - glm::vec3(0, 3.f, 0));
    ASSERT_TRUE(Shoot("screenshot_jelbo_back", 4));

    // The countdown's view: from the running place, looking down at Jelbo.
    cam.SetPosition(run.jelbo->transform().position() + glm::vec3(0, 85.f, -74.f));
    cam.SetEulerAngles({38.f, 0.f, 0.f});
    ASSERT_TRUE(Shoot("screenshot_jelbo_countdown", 4));
}
