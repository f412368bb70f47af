/*
 * Stores and looks up shader properties by name, with a separate map for each kind of value, so a
 * float and a colour may share a name. The property setters add or overwrite an entry and raise
 * the version, which makes the frame planner rebuild its cached uniform table. The getters go
 * through Find and give a fallback for names that were not set.
 */
#include "engine/render/material.hpp"

namespace engine {

namespace {
// The maps are keyed by std::string, so each lookup builds one from the view. The result is a
// copy, which stays good when the map changes or a temporary fallback is gone.
template <class Map, class Value>
Value Find(const Map& map, std::string_view key, const Value& fallback) {
    auto it = map.find(std::string(key));
    return it == map.end() ? fallback : it->second;
}
}  // namespace

// t is not clamped, so 1.5 overshoots b. A channel going from 0.2 to 0.6 at t 0.25 gives 0.3.
Color Color::Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Material::Material(std::string shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {}

void Material::SetFloat(std::string_view prop, float value) {
    floats_[std::string(prop)] = value;
    // Rises even if the value is the same as before, so setting a property every frame costs a
    // drawn material a new table every frame.
    ++version_;
}
float Material::GetFloat(std::string_view prop, float fallback) const {
    return Find(floats_, prop, fallback);
}
void Material::SetVector(std::string_view prop, const glm::vec4& value) {
    vectors_[std::string(prop)] = value;
    ++version_;
}
glm::vec4 Material::GetVector(std::string_view prop, const glm::vec4& fallback) const {
    return Find(vectors_, prop, fallback);
}
void Material::SetColor(std::string_view prop, const Color& value) {
    colors_[std::string(prop)] = value;
    ++version_;
}
Color Material::GetColor(std::string_view prop, const Color& fallback) const {
    return Find(colors_, prop, fallback);
}
// A null texture is stored like any other: HasTexture then says true while GetTexture gives null.
void Material::SetTexture(std::string_view prop, TexturePtr texture) {
    textures_[std::string(prop)] = std::move(texture);
    ++version_;
}
TexturePtr Material::GetTexture(std::string_view prop) const {
    return Find(textures_, prop, TexturePtr{});
}
void Material::SetTextureOffset(std::string_view prop, const glm::vec2& offset) {
    offsets_[std::string(prop)] = offset;
    ++version_;
}
glm::vec2 Material::GetTextureOffset(std::string_view prop) const {
    return Find(offsets_, prop, glm::vec2{});
}
bool Material::HasFloat(std::string_view prop) const { return floats_.count(std::string(prop)) > 0; }
bool Material::HasVector(std::string_view prop) const {
    return vectors_.count(std::string(prop)) > 0;
}
bool Material::HasColor(std::string_view prop) const { return colors_.count(std::string(prop)) > 0; }
bool Material::HasTexture(std::string_view prop) const {
    return textures_.count(std::string(prop)) > 0;
}

}  // namespace engine
