/*
 * Pairs named values with the name of the shader that reads them, and defines the colour type used
 * for both materials and effects. Property names are not checked here, so a misspelt one is stored
 * quietly and its reader gets the fallback. The frame planner batches by a material's address and
 * caches by its version: sharing one object merges draws, and changing it shows on every renderer
 * that holds it.
 */
#pragma once
// Materials are property bags read by a shader chosen by name. Renderers share materials through
// shared_ptr, as scene assets are shared; `Copy` makes an independent material (what a look blend
// between two blocks needs).

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// shared_ptr needs no more than this declaration. Pointing to const, a TexturePtr lets its holder
// read the pixels but not change them.
class Texture;
using TexturePtr = std::shared_ptr<const Texture>;

// Opaque black by default. Channels are not clamped to 0..1, and == compares the floats exactly,
// so colours reached by different sums may differ.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    static Color Lerp(const Color& a, const Color& b, float t);
    bool operator==(const Color&) const = default;
};

// No method takes a property out again; a setter can just overwrite it.
class Material {
public:
    explicit Material(std::string shader = "unlit", std::string name = {});

    // The property maps are duplicated, but textures stay shared, as only their pointers are
    // copied. The copy has its own address and so gets batches and a cached table of its own, even
    // though it starts with the same version number.
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void SetFloat(std::string_view prop, float value);
    float GetFloat(std::string_view prop, float fallback = 0.f) const;
    void SetVector(std::string_view prop, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view prop, const glm::vec4& fallback = {}) const;
    void SetColor(std::string_view prop, const Color& value);
    // An unset colour reads as opaque white, where an unset vector reads as zeros.
    Color GetColor(std::string_view prop, const Color& fallback = Color::White()) const;
    void SetTexture(std::string_view prop, TexturePtr texture);
    TexturePtr GetTexture(std::string_view prop) const;
    void SetTextureOffset(std::string_view prop, const glm::vec2& offset);
    glm::vec2 GetTextureOffset(std::string_view prop) const;

    bool HasFloat(std::string_view prop) const;
    bool HasVector(std::string_view prop) const;
    bool HasColor(std::string_view prop) const;
    bool HasTexture(std::string_view prop) const;

    // These give the maps themselves, not copies. Adding a property can rehash a map, so do not
    // call a setter while looping over one.
    const std::unordered_map<std::string, float>& Floats() const { return floats_; }
    const std::unordered_map<std::string, glm::vec4>& Vectors() const { return vectors_; }
    const std::unordered_map<std::string, Color>& Colors() const { return colors_; }
    const std::unordered_map<std::string, TexturePtr>& Textures() const { return textures_; }
    const std::unordered_map<std::string, glm::vec2>& TextureOffsets() const { return offsets_; }

    // Bumped by every change, so a renderer can cache what it uploaded.
    uint64_t Version() const { return version_; }

private:
    std::string shader_;
    std::string name_;
    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, glm::vec4> vectors_;
    std::unordered_map<std::string, Color> colors_;
    std::unordered_map<std::string, TexturePtr> textures_;
    std::unordered_map<std::string, glm::vec2> offsets_;
    // A new material and a new cache entry both start at 0, so the planner knows a fresh entry by
    // its empty owner and not by this number.
    uint64_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
