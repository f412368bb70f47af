#include "engine/backends/gl/gl_shader_sources.hpp"

#include <algorithm>

namespace engine::gl {

namespace {

// What every world shader's vertex stage shares: instances carry their model matrix, and the
// world ahead of the camera is bent by the square of its distance. Whatever varies smoothly over
// a triangle (fog, diffuse light, the water's rim, texture coordinates, look blends) is worked out
// here, once per vertex, and only interpolated per pixel: on a phone's GPU, or a software
// rasteriser, the pixels are what the frame pays for.
constexpr std::string_view kWorldVertexCommon = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_CameraForward;
uniform vec3 u_Bend;
uniform vec4 u_Fog;  // enabled, mode (0 linear, 1 exp, 2 exp squared), density, unused
uniform vec2 u_FogRange;
uniform vec3 u_Ambient;
uniform vec3 u_SunColor;
uniform vec3 u_SunDir;  // normalised on the CPU
uniform float u_Time;
out float v_Fog;
vec3 g_World;
float g_Ahead;
float FogFactor(float d) {
    if (u_Fog.x < 0.5) return 1.0;
    d = max(d, 0.0);
    if (u_Fog.y < 0.5) return clamp((u_FogRange.y - d) / max(u_FogRange.y - u_FogRange.x, 0.001), 0.0, 1.0);
    float e = u_Fog.z * d;
    if (u_Fog.y < 1.5) return clamp(exp(-e), 0.0, 1.0);
    return clamp(exp(-e * e), 0.0, 1.0);
}
// Places the vertex (g_World, g_Ahead, gl_Position, v_Fog).
void PlaceVertex() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    g_Ahead = dot(world.xyz - u_CameraPos, u_CameraForward);
    float k = max(g_Ahead, 0.0) * 0.01;
    world.xyz += u_Bend * (k * k);
    g_World = world.xyz;
    v_Fog = FogFactor(g_Ahead);
    gl_Position = u_ViewProj * world;
}
vec3 WorldNormal() { return normalize(mat3(a_Model) * a_Normal); }
vec3 Light(vec3 n) { return u_Ambient + u_SunColor * max(dot(n, -u_SunDir), 0.0); }
// Look blends run along the block: 0 at _BlendStart, 1 a _BlendLength further on.
float LookBlend(float start, float len) { return clamp((a_Position.z - start) / max(len, 0.001), 0.0, 1.0); }
)";

constexpr std::string_view kWorldFragmentCommon = R"(
in float v_Fog;
layout(location = 0) out vec4 o_Color;
uniform vec3 u_FogColor;
vec3 ApplyFog(vec3 c) { return mix(u_FogColor, c, v_Fog); }
)";

constexpr std::string_view kUnlitVertex = R"(
uniform vec4 u_Color;
uniform vec4 u_MainTex_ST;
#ifndef UNTEXTURED
out vec2 v_UV;
#endif
out vec4 v_Tint;
void main() {
    PlaceVertex();
#ifndef UNTEXTURED
    v_UV = a_UV * u_MainTex_ST.xy + u_MainTex_ST.zw;
#endif
    v_Tint = u_Color * a_Color;
}
)";

constexpr std::string_view kUnlitFragment = R"(
#ifndef UNTEXTURED
in vec2 v_UV;
uniform sampler2D u_MainTex;
#endif
in vec4 v_Tint;
void main() {
#ifdef UNTEXTURED
    vec4 c = v_Tint;
#else
    vec4 c = texture(u_MainTex, v_UV) * v_Tint;
#endif
    o_Color = vec4(ApplyFog(c.rgb), c.a);
}
)";

// What lit surfaces share: the tint lit per vertex, ready to multiply, for the front face and,
// TWO_SIDED (slides, seen from inside and out), for the back face; each pixel takes the one of
// the face it shows. A surface drawn one-sided never shows its back, so it carries no back light.
constexpr std::string_view kLitVertexCommon = R"(
out vec4 v_Front;  // rgb: tint x light, a: the tint's alpha
#ifdef TWO_SIDED
out vec3 v_Back;
#endif
void LightFaces(vec4 tint, vec3 n) {
    v_Front = vec4(tint.rgb * Light(n), tint.a);
#ifdef TWO_SIDED
    v_Back = tint.rgb * Light(-n);
#endif
}
)";

constexpr std::string_view kLitFragmentCommon = R"(
in vec4 v_Front;
#ifdef TWO_SIDED
in vec3 v_Back;
#endif
vec4 FaceColor() {
#ifdef TWO_SIDED
    return vec4(gl_FrontFacing ? v_Front.rgb : v_Back, v_Front.a);
#else
    return v_Front;
#endif
}
)";

constexpr std::string_view kLitVertex = R"(
uniform vec4 u_Color;
uniform vec4 u_MainTex_ST;
#ifndef UNTEXTURED
out vec2 v_UV;
#endif
void main() {
    PlaceVertex();
#ifndef UNTEXTURED
    v_UV = a_UV * u_MainTex_ST.xy + u_MainTex_ST.zw;
#endif
    LightFaces(u_Color * a_Color, WorldNormal());
}
)";

constexpr std::string_view kLitFragment = R"(
#ifndef UNTEXTURED
in vec2 v_UV;
uniform sampler2D u_MainTex;
#endif
void main() {
#ifdef UNTEXTURED
    vec4 c = FaceColor();
#else
    vec4 c = texture(u_MainTex, v_UV) * FaceColor();
#endif
    o_Color = vec4(ApplyFog(c.rgb), c.a);
}
)";

// The water: the panning ripples tinted by the look's colour, lit, with a bright rim where it is
// seen edge-on. A look blend (LOOK_BLEND) fades from the first look to the second along the block
// and is the only form that reads a second texture; the cheap look (PLAIN_WATER) reads none.
constexpr std::string_view kWaterVertex = R"(
uniform vec4 u_ColorFirst;
uniform vec4 u_ColorSecond;
uniform vec4 u_Panner;
uniform vec4 u_Tex_ST;
uniform float u_BlendStart;
uniform float u_BlendLength;
uniform float u_FresnelScale;
uniform float u_FresnelPower;
out vec2 v_UV;
out vec2 v_Rim;  // of the front face and of the back one
#ifdef LOOK_BLEND
out float v_Blend;
#endif
float Rim(vec3 n, vec3 toEye) {
    return u_FresnelScale * pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), max(u_FresnelPower, 0.01));
}
void main() {
    PlaceVertex();
    v_UV = a_UV * u_Tex_ST.xy + u_Tex_ST.zw + u_Panner.xy * u_Time;
#ifdef LOOK_BLEND
    v_Blend = LookBlend(u_BlendStart, u_BlendLength);
    vec4 tint = mix(u_ColorFirst, u_ColorSecond, v_Blend) * a_Color;
#else
    vec4 tint = u_ColorFirst * a_Color;
#endif
    vec3 n = WorldNormal();
    vec3 toEye = normalize(u_CameraPos - g_World);
    LightFaces(tint, n);
    v_Rim = vec2(Rim(n, toEye), Rim(-n, toEye));
}
)";

constexpr std::string_view kWaterFragment = R"(
in vec2 v_UV;
in vec2 v_Rim;
#if defined(LOOK_BLEND) && !defined(PLAIN_WATER)
in float v_Blend;
uniform sampler2D u_TexSecond;
#endif
uniform sampler2D u_TexFirst;
void main() {
#ifdef PLAIN_WATER
    // The ripples' average: the water keeps its tone without them.
    vec4 tex = vec4(0.885, 0.903, 0.919, 1.0);
#else
    vec4 tex = texture(u_TexFirst, v_UV);
#ifdef LOOK_BLEND
    tex = mix(tex, texture(u_TexSecond, v_UV), v_Blend);
#endif
#endif
    vec4 face = FaceColor();
    // The rim is light off the surface, added after the tint rather than through it.
#ifdef TWO_SIDED
    float rim = gl_FrontFacing ? v_Rim.x : v_Rim.y;
#else
    float rim = v_Rim.x;
#endif
    o_Color = vec4(ApplyFog(tex.rgb * face.rgb + rim), tex.a * face.a);
}
)";

constexpr std::string_view kSlideVertex = R"(
uniform vec4 u_Color;
uniform vec4 u_Tex_ST;
uniform float u_BlendStart;
uniform float u_BlendLength;
out vec2 v_UV;
#ifdef LOOK_BLEND
out float v_Blend;
#endif
void main() {
    PlaceVertex();
    v_UV = a_UV * u_Tex_ST.xy + u_Tex_ST.zw;
#ifdef LOOK_BLEND
    v_Blend = LookBlend(u_BlendStart, u_BlendLength);
#endif
    LightFaces(u_Color * a_Color, WorldNormal());
}
)";

constexpr std::string_view kSlideFragment = R"(
in vec2 v_UV;
#ifdef LOOK_BLEND
in float v_Blend;
uniform sampler2D u_TexSecond;
#endif
uniform sampler2D u_TexFirst;
void main() {
    vec4 c = texture(u_TexFirst, v_UV);
#ifdef LOOK_BLEND
    c = mix(c, texture(u_TexSecond, v_UV), v_Blend);
#endif
    c *= FaceColor();
    o_Color = vec4(ApplyFog(c.rgb), c.a);
}
)";

// Vertex colour (1,0,0) marks the shoes, (0,1,0) the pants; white shows the body's own texture.
constexpr std::string_view kCharacterVertex = R"(
uniform vec4 u_Color;
out vec2 v_UV;
out vec2 v_Mask;
void main() {
    PlaceVertex();
    v_UV = a_UV;
    v_Mask = a_Color.rg * (1.0 - a_Color.b);
    LightFaces(u_Color, WorldNormal());
}
)";

constexpr std::string_view kCharacterFragment = R"(
in vec2 v_UV;
in vec2 v_Mask;
uniform sampler2D u_MainTex;
uniform sampler2D u_Shoes;
uniform sampler2D u_Pants;
void main() {
    vec4 c = texture(u_MainTex, v_UV);
    c = mix(c, texture(u_Shoes, v_UV), v_Mask.x);
    c = mix(c, texture(u_Pants, v_UV), v_Mask.y);
    c *= FaceColor();
    o_Color = vec4(ApplyFog(c.rgb), c.a);
}
)";

// Particles fade into the fog instead of taking its colour.
constexpr std::string_view kParticleVertex = R"(
out vec2 v_UV;
out vec4 v_Color;
void main() {
    PlaceVertex();
    v_UV = a_UV;
    v_Color = a_Color;
}
)";

constexpr std::string_view kParticleFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_MainTex;
void main() {
    vec4 c = texture(u_MainTex, v_UV) * v_Color;
    o_Color = vec4(c.rgb, c.a * v_Fog);
}
)";

// The sky sits on the far plane wherever its mesh is, and is never bent. Its gradient goes by the
// height of the direction from the eye, worked out per vertex: the sky's sphere has rings close
// enough for the colour to run smoothly between them.
constexpr std::string_view kSkyVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec4 u_TopColor;
uniform vec4 u_BottomColor;
uniform vec4 u_TopColor2;
uniform vec4 u_BottomColor2;
uniform float u_Progression;
out vec3 v_Color;
void main() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    float h = normalize(world.xyz - u_CameraPos).y;
    float g = smoothstep(-0.05, 0.6, h);
    vec4 first = mix(u_BottomColor, u_TopColor, g);
    vec4 second = mix(u_BottomColor2, u_TopColor2, g);
    v_Color = mix(first, second, clamp(u_Progression, 0.0, 1.0)).rgb;
    vec4 clip = u_ViewProj * world;
    gl_Position = clip.xyww;
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec3 v_Color;
layout(location = 0) out vec4 o_Color;
void main() {
    o_Color = vec4(v_Color, 1.0);
}
)";

constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Shape;
layout(location = 4) in vec4 a_Params;
uniform vec2 u_Screen;
out vec2 v_UV;
out vec4 v_Color;
out vec4 v_Shape;
out vec4 v_Params;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    v_Shape = a_Shape;
    v_Params = a_Params;
    gl_Position = vec4(a_Position / u_Screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// UI_SHADE is the one UiShade of every vertex of a batch (0 pictures, 1 rounded shapes, 2 text),
// or 3 for a batch that mixes them: a software rasteriser runs both sides of a branch, so each
// batch gets the form that does only its own work. UNTEXTURED: plain panels, nothing to read.
constexpr std::string_view kUiFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_Shape;
in vec4 v_Params;
layout(location = 0) out vec4 o_Color;
uniform sampler2D u_Tex;
vec4 Glyph(vec4 tex) {
    float w = max(fwidth(tex.a), 0.0001) * 0.7;
    float a = smoothstep(v_Params.z - w, v_Params.z + w, tex.a);
    return vec4(v_Color.rgb, v_Color.a * a);
}
vec4 Rounded(vec4 c) {
    vec2 q = abs(v_Shape.xy) - v_Shape.zw + vec2(v_Params.x);
    float dist = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - v_Params.x;
    float aa = max(fwidth(dist), 0.0001);
    c.a *= clamp(0.5 - dist / aa, 0.0, 1.0);
    return c;
}
void main() {
#ifdef UNTEXTURED
    vec4 tex = vec4(1.0);
#else
    vec4 tex = texture(u_Tex, v_UV);
#endif
#if UI_SHADE == 0
    o_Color = tex * v_Color;
#elif UI_SHADE == 1
    o_Color = Rounded(tex * v_Color);
#elif UI_SHADE == 2
    o_Color = Glyph(tex);
#else
    if (v_Params.y > 1.5) {
        o_Color = Glyph(tex);
    } else if (v_Params.y > 0.5) {
        o_Color = Rounded(tex * v_Color);
    } else {
        o_Color = tex * v_Color;
    }
#endif
}
)";

std::string Compose(GlslDialect d, std::string_view defines, std::string_view a,
                    std::string_view b = {}) {
    std::string s(VersionLine(d));
    s += "precision highp float;\nprecision highp int;\n";
    s += defines;
    s += a;
    s += b;
    return s;
}

std::string Defines(std::string_view shader, const ShaderForm& form) {
    std::string d;
    if (form.lookBlend) d += "#define LOOK_BLEND 1\n";
    if (form.plainWater) d += "#define PLAIN_WATER 1\n";
    if (form.untextured) d += "#define UNTEXTURED 1\n";
    if (form.twoSided) d += "#define TWO_SIDED 1\n";
    if (shader == "ui")
        d += "#define UI_SHADE " + std::to_string(form.uiShade < 0 ? 3 : form.uiShade) + "\n";
    return d;
}

struct WorldStages {
    std::string_view name, vertex, fragment;
    bool lit;  // lit per vertex, by face
};

constexpr WorldStages kWorld[] = {
    {"unlit", kUnlitVertex, kUnlitFragment, false},
    {"lit", kLitVertex, kLitFragment, true},
    {"water", kWaterVertex, kWaterFragment, true},
    {"slide", kSlideVertex, kSlideFragment, true},
    {"character", kCharacterVertex, kCharacterFragment, true},
    {"particle", kParticleVertex, kParticleFragment, false},
};

}  // namespace

std::string_view VersionLine(GlslDialect dialect) {
    return dialect == GlslDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
}

std::vector<ShaderForm> FormsOf(std::string_view shader) {
    // Which choices each shader has; its forms are every combination of them.
    const bool blends = shader == "water" || shader == "slide";
    const bool water = shader == "water";
    const bool maybeUntextured = shader == "unlit" || shader == "lit" || shader == "ui";
    const bool sided =
        shader == "lit" || shader == "water" || shader == "slide" || shader == "character";
    const bool ui = shader == "ui";
    std::vector<ShaderForm> forms;
    for (int shade : ui ? std::vector<int>{-1, 0, 1, 2} : std::vector<int>{-1})
        for (bool untextured : {false, true})
            for (bool twoSided : {false, true})
                for (bool lookBlend : {false, true})
                    for (bool plainWater : {false, true}) {
                        if ((untextured && !maybeUntextured) || (twoSided && !sided) ||
                            (lookBlend && !blends) || (plainWater && !water))
                            continue;
                        // Text always reads its atlas.
                        if (untextured && shade == 2) continue;
                        forms.push_back({lookBlend, plainWater, shade, untextured, twoSided});
                    }
    return forms;
}

ShaderSource SourceFor(std::string_view shader, GlslDialect d, const ShaderForm& form) {
    const std::vector<ShaderForm> forms = FormsOf(shader);
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) return {};
    const std::string defines = Defines(shader, form);
    if (shader == "ui") return {Compose(d, defines, kUiVertex), Compose(d, defines, kUiFragment)};
    if (shader == "sky")
        return {Compose(d, defines, kSkyVertex), Compose(d, defines, kSkyFragment)};
    for (const WorldStages& w : kWorld) {
        if (w.name != shader) continue;
        std::string vertex(kWorldVertexCommon), fragment(kWorldFragmentCommon);
        if (w.lit) {
            vertex += kLitVertexCommon;
            fragment += kLitFragmentCommon;
        }
        return {Compose(d, defines, vertex, w.vertex), Compose(d, defines, fragment, w.fragment)};
    }
    return {};
}

}  // namespace engine::gl
