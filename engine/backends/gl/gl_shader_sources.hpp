#pragma once
// GLSL of every shader, written in the subset that GLSL 3.30 core and GLSL ES 3.00 share: the
// version line (and nothing else) differs between desktop and phone.

#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {

enum class GlslDialect { Desktop330, Es300 };

std::string_view VersionLine(GlslDialect dialect);

struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

// The forms a shader is compiled in: its GLSL specialised by defines, so a draw pays only for what
// it shows.
struct ShaderForm {
    bool lookBlend = false;   // water, slide: two looks fading along the block
    bool plainWater = false;  // water without its ripples, for the cheap look
    int uiShade = -1;         // ui: the one UiShade all vertices of a batch have; -1: any mix
    bool untextured = false;  // unlit, lit, ui: the texture is plain white and is not read
    bool twoSided = false;    // lit surfaces drawn from both sides: the back face is lit too
    bool operator==(const ShaderForm&) const = default;
};

// Every form `shader` comes in (the default form first).
std::vector<ShaderForm> FormsOf(std::string_view shader);

// The full source of a shader by its game name ("lit", "water", "ui", ...) in one of its forms;
// empty when the shader is unknown or has no such form.
ShaderSource SourceFor(std::string_view shader, GlslDialect dialect, const ShaderForm& form = {});

}  // namespace engine::gl
