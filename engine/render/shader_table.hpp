#pragma once
// The shaders the game draws with, by name, and the uniform table a material makes for one of
// them: which material property feeds which uniform, with defaults for what a material leaves
// out. Built on the CPU (and tested headless); the GL backend only uploads the table.
//
//   "unlit", "lit"  "_MainTex" (offset by SetTextureOffset), "_Color"
//   "water"         "_Texture1", "_Color0", "_SpeedPanner", "_FresnelScale", "_FresnelPower"; a
//                   look blend has "_TextureSample1" -> "_TextureSample0", "_Color0" -> "_Color1",
//                   "_SpeedPanner1", mixed along the block ("_BlendStart", "_BlendLength")
//   "slide"         "_Sky2", "_Color"; a look blend has "_TextureSample0" -> "_TextureSample1"
//   "sky"           "_TopColor", "_BottomColor", a second gradient "_TopColor2"/"_BottomColor2"
//                   reached as "_Progression" goes from 0 to 1
//   "character"     "_MainTex", "_Shoes", "_Pants": vertex colour (1,0,0) marks shoes, (0,1,0)
//                   pants, white shows the base
//   "ui"            the interface (internal)
// Every material may set "_Transparent" (1: alpha blended, drawn after the solid world) and
// "_Cull" (0: both sides).

#include <string_view>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class ShaderStage { World, Sky, Particle, Ui };

struct ShaderInfo {
    std::string_view name;
    ShaderStage stage;
    bool lit;
    bool twoSidedByDefault;
};

// Null for a name the game has no shader for.
const ShaderInfo* FindShader(std::string_view name);
const std::vector<ShaderInfo>& AllShaders();

enum class UniformType { Float, Vec4, Texture };

struct UniformValue {
    std::string_view name;  // the GLSL uniform
    UniformType type = UniformType::Float;
    glm::vec4 value{0};
    TexturePtr texture;  // for textures: never null (white when the material has none)
    int unit = 0;        // texture unit
};

struct UniformTable {
    const ShaderInfo* shader = nullptr;
    std::vector<UniformValue> values;
    bool blended = false;
    bool twoSided = false;
    // Water and slides fading from one look to the next along a block (a material with both
    // looks' textures, unless "_Blend" is 0): only these read a second texture, so the plain
    // ones draw with the cheaper shader form.
    bool lookBlend = false;
    // Unlit and lit materials without a texture: their shader need not read the white one.
    bool untextured = false;

    const UniformValue* Find(std::string_view uniform) const;
};

// The table of `material` for its shader; an unknown shader draws as "unlit" (and says so once).
void BuildUniformTable(const Material& material, UniformTable& out);

}  // namespace engine
