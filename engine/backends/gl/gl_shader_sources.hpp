#pragma once
// GLSL of every shader, written in the subset that GLSL 3.30 core and GLSL ES 3.00 share: the
// version line (and nothing else) differs between desktop and phone.

#include <string>
#include <string_view>

namespace engine::gl {

enum class GlslDialect { Desktop330, Es300 };

std::string_view VersionLine(GlslDialect dialect);

struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

// Whether the shader has a look-blend form (water and slide: two looks faded along a block).
bool HasLookBlend(std::string_view shader);

// The full source of a shader by its game name ("lit", "water", "ui", ...), in its look-blend form
// when asked; empty when unknown (or when it has no such form).
ShaderSource SourceFor(std::string_view shader, GlslDialect dialect, bool lookBlend = false);

}  // namespace engine::gl
