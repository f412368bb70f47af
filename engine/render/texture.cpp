/*
 * Holds an image's pixels on the CPU and converts colours between floats and bytes. Edits through
 * SetPixel and Fill raise the version, which is how a backend learns to upload again.
 */
#include "engine/render/texture.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};

// Clamps before scaling, since a value above 1 would wrap in the cast; 0.5 gives 127.5, which
// rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

Rgba8 ToRgba8(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color FromRgba8(Rgba8 p) {
    return {p.r / 255.f, p.g / 255.f, p.b / 255.f, p.a / 255.f};
}

// A zero or negative size becomes 1, so the clamped reads have a pixel to land on. The pixel count
// uses width_ and height_, so those must stay declared before pixels_.
Texture::Texture(int width, int height, std::string name)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      name_(std::move(name)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)),
      id_(g_nextTextureId++) {}

Rgba8 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

Rgba8 Texture::GetPixelClamped(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Rgba8 p) {
    // A write outside the image is dropped and leaves the version alone.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = p;
    ++version_;
}

void Texture::Fill(Rgba8 p) {
    std::fill(pixels_.begin(), pixels_.end(), p);
    ++version_;
}

const std::shared_ptr<const Texture>& Texture::White() {
    static const std::shared_ptr<const Texture> white = [] {
        auto t = std::make_shared<Texture>(2, 2, "white");
        t->Fill({255, 255, 255, 255});
        t->filter = FilterMode::Point;
        return t;
    }();
    return white;
}

}  // namespace engine
