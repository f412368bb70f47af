/*
 * Moves pixels between textures and PNG files through stb, as four 8-bit channels. Both directions
 * flip the rows, so an image written with its alpha and read back keeps its orientation. Failures
 * to write or decode are logged and returned as false or null.
 */
#include "engine/render/image_file.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <vector>

#include "engine/core/log.hpp"

namespace engine {

bool WritePng(const Texture& texture, const std::string& path, bool keepAlpha) {
    const int w = texture.width(), h = texture.height();
    std::vector<unsigned char> rows(static_cast<size_t>(w) * h * 4);
    // PNG rows go top first; textures keep row 0 at the bottom.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // With a height of 4, file row 0 takes texture row 3.
            Rgba8 p = texture.GetPixel(x, h - 1 - y);
            unsigned char* o = &rows[(static_cast<size_t>(y) * w + x) * 4];
            o[0] = p.r;
            o[1] = p.g;
            o[2] = p.b;
            o[3] = keepAlpha ? p.a : 255;
        }
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rows.data(), w * 4)) {
        Log::Error("Error: cannot write the image " + path);
        return false;
    }
    return true;
}

MutableTexturePtr ReadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, which the 4-byte steps below
    // rely on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Error: cannot read the image " + path);
        return nullptr;
    }
    auto t = std::make_shared<Texture>(w, h, path);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &data[(static_cast<size_t>(y) * w + x) * 4];
            t->pixels()[static_cast<size_t>(h - 1 - y) * w + x] = {p[0], p[1], p[2], p[3]};
        }
    }
    // The buffer belongs to stb and the texture now has its own copy of the pixels.
    stbi_image_free(data);
    t->MarkChanged();
    return t;
}

}  // namespace engine
