/*
 * Translates a material into the list of uniform values its shader reads, plus flags for blending,
 * sidedness and the two-look blend of water and slides. BuildUniformTable resolves the shader by
 * name, reads the flags, then has a Writer append the values in a branch chosen by that name.
 * Properties are looked up through fallback lists, so a uniform is written even when the material
 * lacks the property.
 */
#include "engine/render/shader_table.hpp"

#include <set>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// FindShader hands out pointers into this vector and tables keep them, so it has to stay unchanged
// after construction.
const std::vector<ShaderInfo> kShaders{
    {"unlit", ShaderStage::World, false, false},
    {"lit", ShaderStage::World, true, false},
    {"water", ShaderStage::World, true, false},
    {"slide", ShaderStage::World, true, true},
    {"sky", ShaderStage::Sky, false, true},
    {"character", ShaderStage::World, true, false},
    {"particle", ShaderStage::Particle, false, true},
    {"ui", ShaderStage::Ui, false, true},
};

// Appends to one table for the length of one build. It holds only references, so it must not
// outlive the material or the table.
class Writer {
public:
    Writer(const Material& m, UniformTable& t) : m_(m), t_(t) {}

    void Float(std::string_view uniform, std::string_view prop, float fallback) {
        // A scalar travels in x of the shared vec4; the other components are zero.
        Put(uniform, UniformType::Float, glm::vec4(m_.GetFloat(prop, fallback), 0, 0, 0));
    }
    void Color(std::string_view uniform, std::string_view prop, const engine::Color& fallback) {
        Put(uniform, UniformType::Vec4, m_.GetColor(prop, fallback).ToVec4());
    }
    // The first of the properties the material has, else the fallback.
    void ColorOf(std::string_view uniform, std::initializer_list<std::string_view> props,
                 const engine::Color& fallback) {
        // The order of the names is their priority, and a property counts as soon as it exists,
        // whatever its value.
        for (std::string_view p : props) {
            if (m_.HasColor(p)) {
                Put(uniform, UniformType::Vec4, m_.GetColor(p).ToVec4());
                return;
            }
        }
        Put(uniform, UniformType::Vec4, fallback.ToVec4());
    }
    void VectorOf(std::string_view uniform, std::initializer_list<std::string_view> props,
                  glm::vec4 fallback) {
        for (std::string_view p : props) {
            if (m_.HasVector(p)) {
                Put(uniform, UniformType::Vec4, m_.GetVector(p));
                return;
            }
        }
        Put(uniform, UniformType::Vec4, fallback);
    }
    void Texture(std::string_view uniform, std::initializer_list<std::string_view> props) {
        TexturePtr tex;
        for (std::string_view p : props) {
            // Tests the texture itself, so a property that yields a null one passes on to the next
            // name.
            if ((tex = m_.GetTexture(p))) break;
        }
        UniformValue v;
        v.name = uniform;
        v.type = UniformType::Texture;
        // Missing textures still take a slot and a unit, so the units after them do not shift from
        // material to material.
        v.texture = tex ? tex : Texture::White();
        v.unit = units_++;
        t_.values.push_back(std::move(v));
    }
    // Offset (xy) of a texture property, as GLSL's usual scale-and-offset vector.
    void Offset(std::string_view uniform, std::string_view prop) {
        glm::vec2 o = m_.GetTextureOffset(prop);
        // The scale is fixed at 1: an offset of (0.25, 0.5) becomes (1, 1, 0.25, 0.5).
        Put(uniform, UniformType::Vec4, glm::vec4(1, 1, o.x, o.y));
    }

private:
    void Put(std::string_view uniform, UniformType type, glm::vec4 value) {
        UniformValue v;
        v.name = uniform;
        v.type = type;
        v.value = value;
        t_.values.push_back(std::move(v));
    }
    const Material& m_;
    UniformTable& t_;
    int units_ = 0;
};

}  // namespace

const std::vector<ShaderInfo>& AllShaders() {
    return kShaders;
}

const ShaderInfo* FindShader(std::string_view name) {
    for (const ShaderInfo& s : kShaders)
        if (s.name == name) return &s;
    return nullptr;
}

// The pointer leads into `values` and goes stale when the table is built again.
const UniformValue* UniformTable::Find(std::string_view uniform) const {
    for (const UniformValue& v : values)
        if (v.name == uniform) return &v;
    return nullptr;
}

void BuildUniformTable(const Material& m, UniformTable& out) {
    // The caller may reuse a table. These two flags are reset here because only some branches
    // below set them; the others are assigned on every build.
    out.values.clear();
    out.lookBlend = false;
    out.untextured = false;
    const ShaderInfo* shader = FindShader(m.Shader());
    // Ui shaders are turned away as well as unknown names, since no branch below fills their
    // uniforms.
    if (!shader || shader->stage == ShaderStage::Ui) {
        static std::set<std::string> reported;
        // insert reports whether the name was new, so each one is logged once, not on every build.
        // Another material with the same name stays silent.
        if (reported.insert(m.Shader()).second)
            Log::Warning("No shader named \"" + m.Shader() + "\" (material " + m.Name() +
                         "); drawing it unlit");
        // "unlit" must stay in the table, because the result is used below without a null check.
        shader = FindShader("unlit");
    }
    out.shader = shader;
    out.blended = m.GetFloat("_Transparent", 0.f) > 0.5f;
    // Below 0.5 means no culling. A material without _Cull gets 0 or 1 from the shader's default,
    // so that default decides.
    out.twoSided = m.GetFloat("_Cull", shader->twoSidedByDefault ? 0.f : 1.f) < 0.5f;
    Writer w(m, out);
    // Taken from the resolved entry, not the material, so a replaced shader gets the unlit
    // uniforms.
    const std::string_view name = shader->name;
    if (name == "water") {
        const bool blend = m.HasTexture("_TextureSample0") || m.HasTexture("_TextureSample1");
        // One sample texture is enough to fill both looks, as the other falls back to _Texture1.
        // _Blend counts as on when absent; setting it to 0 clears only the flag, and the uniforms
        // are still written.
        out.lookBlend = blend && m.GetFloat("_Blend", 1.f) > 0.5f;
        if (blend) {
            // Water takes its first look from _TextureSample1 and its second from _TextureSample0;
            // the slide branch pairs them the other way round.
            w.Texture("u_TexFirst", {"_TextureSample1", "_Texture1"});
            w.Texture("u_TexSecond", {"_TextureSample0", "_Texture1"});
            w.ColorOf("u_ColorFirst", {"_Color0"}, Color::White());
            w.ColorOf("u_ColorSecond", {"_Color1", "_Color0"}, Color::White());
            w.VectorOf("u_Panner", {"_SpeedPanner1", "_SpeedPanner"}, glm::vec4(0));
        } else {
            // Without a second look both slots get the same texture and colour, so the shader's
            // inputs are complete and equal.
            w.Texture("u_TexFirst", {"_Texture1"});
            w.Texture("u_TexSecond", {"_Texture1"});
            w.ColorOf("u_ColorFirst", {"_Color0"}, Color::White());
            w.ColorOf("u_ColorSecond", {"_Color0"}, Color::White());
            w.VectorOf("u_Panner", {"_SpeedPanner"}, glm::vec4(0));
        }
        w.Float("u_FresnelScale", "_FresnelScale", 0.5f);
        w.Float("u_FresnelPower", "_FresnelPower", 3.f);
        w.Float("u_BlendStart", "_BlendStart", 0.f);
        w.Float("u_BlendLength", "_BlendLength", 300.f);
        w.Offset("u_Tex_ST", "_Texture1");
    } else if (name == "slide") {
        const bool blend = m.HasTexture("_TextureSample0") || m.HasTexture("_TextureSample1");
        out.lookBlend = blend && m.GetFloat("_Blend", 1.f) > 0.5f;
        if (blend) {
            w.Texture("u_TexFirst", {"_TextureSample0", "_Sky2"});
            w.Texture("u_TexSecond", {"_TextureSample1", "_Sky2"});
        } else {
            // Here _MainTex is a further fallback, which the blended case does not have.
            w.Texture("u_TexFirst", {"_Sky2", "_MainTex"});
            w.Texture("u_TexSecond", {"_Sky2", "_MainTex"});
        }
        w.Color("u_Color", "_Color", Color::White());
        w.Float("u_BlendStart", "_BlendStart", 0.f);
        w.Float("u_BlendLength", "_BlendLength", 300.f);
        w.Offset("u_Tex_ST", "_Sky2");
    } else if (name == "sky") {
        w.ColorOf("u_TopColor", {"_TopColor"}, Color(0.33f, 0.62f, 0.93f));
        w.ColorOf("u_BottomColor", {"_BottomColor"}, Color(0.80f, 0.92f, 0.98f));
        // The second gradient falls back to the first, so a material that sets one gradient has
        // the same colours on both sides of the progression.
        w.ColorOf("u_TopColor2", {"_TopColor2", "_TopColor"}, Color(0.33f, 0.62f, 0.93f));
        w.ColorOf("u_BottomColor2", {"_BottomColor2", "_BottomColor"}, Color(0.80f, 0.92f, 0.98f));
        w.Float("u_Progression", "_Progression", 0.f);
    } else if (name == "character") {
        w.Texture("u_MainTex", {"_MainTex"});
        // A character without separate shoes or pants textures uses its main one for them.
        w.Texture("u_Shoes", {"_Shoes", "_MainTex"});
        w.Texture("u_Pants", {"_Pants", "_MainTex"});
        w.Color("u_Color", "_Color", Color::White());
    } else {
        // Serves every remaining shader: unlit, lit, particle, and whatever was replaced by unlit
        // above.
        w.Texture("u_MainTex", {"_MainTex"});
        w.Color("u_Color", "_Color", Color::White());
        w.Offset("u_MainTex_ST", "_MainTex");
        // Records that u_MainTex is only the white fallback, which the uniform value alone does
        // not tell.
        out.untextured = !m.GetTexture("_MainTex");
    }
}

}  // namespace engine
