#pragma once
// CPU-side images. Pixels are RGBA8, row 0 is the bottom row (the way GL samples them), so art
// painted in screen-like coordinates needs no flipping anywhere. A backend uploads a texture the
// first time it is drawn and again whenever its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.hpp"

namespace engine {

// Mipmapped: bilinear within the mipmap level nearest the pixel's size, so far surfaces stay calm
// without the cost of blending two levels (twice the texture reads on a software rasteriser).
enum class FilterMode { Point, Bilinear, Mipmapped };
enum class WrapMode { Clamp, Repeat };

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

Rgba8 ToRgba8(const Color& c);
Color FromRgba8(Rgba8 p);

class Texture {
public:
    Texture(int width, int height, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }

    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 p);
    // Clamped to the image; what a painter or a test reads without bounds checks of its own.
    Rgba8 GetPixelClamped(int x, int y) const;
    void Fill(Rgba8 p);

    const std::vector<Rgba8>& pixels() const { return pixels_; }
    std::vector<Rgba8>& pixels() { return pixels_; }

    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;

    // Unique for the process, so a backend cache keyed by it never confuses two textures.
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    // Call after editing pixels() directly; SetPixel and Fill do it themselves.
    void MarkChanged() { ++version_; }

    // A shared opaque white texel: what untextured quads and materials sample.
    static const std::shared_ptr<const Texture>& White();

private:
    int width_;
    int height_;
    std::string name_;
    std::vector<Rgba8> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
};

using MutableTexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
