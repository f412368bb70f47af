#include "engine/backends/gl/gl_shader_sources.hpp"

namespace engine::gl {

namespace {

// Every world shader shares this vertex stage: instances carry their model matrix, and the world
// ahead of the camera is bent by the square of its distance.
constexpr std::string_view kWorldVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_CameraForward;
uniform vec3 u_Bend;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out float v_Depth;
out vec3 v_LocalPos;
void main() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    float ahead = dot(world.xyz - u_CameraPos, u_CameraForward);
    float k = max(ahead, 0.0) * 0.01;
    world.xyz += u_Bend * (k * k);
    v_WorldPos = world.xyz;
    v_Normal = mat3(a_Model) * a_Normal;
    v_UV = a_UV;
    v_Color = a_Color;
    v_Depth = ahead;
    v_LocalPos = a_Position;
    gl_Position = u_ViewProj * world;
}
)";

// The sky sits on the far plane wherever its mesh is, and is never bent.
constexpr std::string_view kSkyVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
out vec3 v_WorldPos;
void main() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    vec4 clip = u_ViewProj * world;
    gl_Position = clip.xyww;
}
)";

constexpr std::string_view kWorldFragmentCommon = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in float v_Depth;
in vec3 v_LocalPos;
layout(location = 0) out vec4 o_Color;
uniform vec3 u_CameraPos;
uniform vec4 u_Fog;  // enabled, mode (0 linear, 1 exp, 2 exp squared), density, unused
uniform vec2 u_FogRange;
uniform vec3 u_FogColor;
uniform vec3 u_Ambient;
uniform vec3 u_SunColor;
uniform vec3 u_SunDir;
uniform float u_Time;
float FogFactor(float d) {
    if (u_Fog.x < 0.5) return 1.0;
    d = max(d, 0.0);
    if (u_Fog.y < 0.5) return clamp((u_FogRange.y - d) / max(u_FogRange.y - u_FogRange.x, 0.001), 0.0, 1.0);
    float e = u_Fog.z * d;
    if (u_Fog.y < 1.5) return clamp(exp(-e), 0.0, 1.0);
    return clamp(exp(-e * e), 0.0, 1.0);
}
vec3 ApplyFog(vec3 c) { return mix(u_FogColor, c, FogFactor(v_Depth)); }
vec3 SurfaceNormal() {
    vec3 n = normalize(v_Normal);
    return gl_FrontFacing ? n : -n;
}
vec3 Light(vec3 n) { return u_Ambient + u_SunColor * max(dot(n, -normalize(u_SunDir)), 0.0); }
)";

constexpr std::string_view kUnlitFragment = R"(
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
uniform vec4 u_MainTex_ST;
void main() {
    vec4 c = texture(u_MainTex, v_UV * u_MainTex_ST.xy + u_MainTex_ST.zw) * u_Color * v_Color;
    o_Color = vec4(ApplyFog(c.rgb), c.a);
}
)";

constexpr std::string_view kLitFragment = R"(
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
uniform vec4 u_MainTex_ST;
void main() {
    vec4 c = texture(u_MainTex, v_UV * u_MainTex_ST.xy + u_MainTex_ST.zw) * u_Color * v_Color;
    o_Color = vec4(ApplyFog(c.rgb * Light(SurfaceNormal())), c.a);
}
)";

constexpr std::string_view kWaterFragment = R"(
uniform sampler2D u_TexFirst;
uniform sampler2D u_TexSecond;
uniform vec4 u_ColorFirst;
uniform vec4 u_ColorSecond;
uniform vec4 u_Panner;
uniform vec4 u_Tex_ST;
uniform float u_Blend;
uniform float u_BlendStart;
uniform float u_BlendLength;
uniform float u_FresnelScale;
uniform float u_FresnelPower;
void main() {
    vec2 uv = v_UV * u_Tex_ST.xy + u_Tex_ST.zw + u_Panner.xy * u_Time;
    float t = u_Blend > 0.5 ? clamp((v_LocalPos.z - u_BlendStart) / max(u_BlendLength, 0.001), 0.0, 1.0) : 0.0;
    vec4 tex = mix(texture(u_TexFirst, uv), texture(u_TexSecond, uv), t);
    vec4 base = tex * mix(u_ColorFirst, u_ColorSecond, t) * v_Color;
    vec3 n = SurfaceNormal();
    vec3 toEye = normalize(u_CameraPos - v_WorldPos);
    float rim = u_FresnelScale * pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), max(u_FresnelPower, 0.01));
    o_Color = vec4(ApplyFog(base.rgb * Light(n) + vec3(rim)), base.a);
}
)";

constexpr std::string_view kSlideFragment = R"(
uniform sampler2D u_TexFirst;
uniform sampler2D u_TexSecond;
uniform vec4 u_Color;
uniform vec4 u_Tex_ST;
uniform float u_Blend;
uniform float u_BlendStart;
uniform float u_BlendLength;
void main() {
    vec2 uv = v_UV * u_Tex_ST.xy + u_Tex_ST.zw;
    float t = u_Blend > 0.5 ? clamp((v_LocalPos.z - u_BlendStart) / max(u_BlendLength, 0.001), 0.0, 1.0) : 0.0;
    vec4 c = mix(texture(u_TexFirst, uv), texture(u_TexSecond, uv), t) * u_Color * v_Color;
    o_Color = vec4(ApplyFog(c.rgb * Light(SurfaceNormal())), c.a);
}
)";

constexpr std::string_view kCharacterFragment = R"(
uniform sampler2D u_MainTex;
uniform sampler2D u_Shoes;
uniform sampler2D u_Pants;
uniform vec4 u_Color;
void main() {
    vec2 mask = v_Color.rg * (1.0 - v_Color.b);
    vec4 c = texture(u_MainTex, v_UV);
    c = mix(c, texture(u_Shoes, v_UV), mask.x);
    c = mix(c, texture(u_Pants, v_UV), mask.y);
    c *= u_Color;
    o_Color = vec4(ApplyFog(c.rgb * Light(SurfaceNormal())), c.a);
}
)";

constexpr std::string_view kParticleFragment = R"(
uniform sampler2D u_MainTex;
void main() {
    vec4 c = texture(u_MainTex, v_UV) * v_Color;
    o_Color = vec4(c.rgb, c.a * FogFactor(v_Depth));
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec3 v_WorldPos;
layout(location = 0) out vec4 o_Color;
uniform vec3 u_CameraPos;
uniform vec4 u_TopColor;
uniform vec4 u_BottomColor;
uniform vec4 u_TopColor2;
uniform vec4 u_BottomColor2;
uniform float u_Progression;
void main() {
    float h = normalize(v_WorldPos - u_CameraPos).y;
    float g = smoothstep(-0.05, 0.6, h);
    vec4 first = mix(u_BottomColor, u_TopColor, g);
    vec4 second = mix(u_BottomColor2, u_TopColor2, g);
    o_Color = vec4(mix(first, second, clamp(u_Progression, 0.0, 1.0)).rgb, 1.0);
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

constexpr std::string_view kUiFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_Shape;
in vec4 v_Params;
layout(location = 0) out vec4 o_Color;
uniform sampler2D u_Tex;
void main() {
    vec4 tex = texture(u_Tex, v_UV);
    if (v_Params.y > 1.5) {
        float w = max(fwidth(tex.a), 0.0001) * 0.7;
        float a = smoothstep(v_Params.z - w, v_Params.z + w, tex.a);
        o_Color = vec4(v_Color.rgb, v_Color.a * a);
        return;
    }
    vec4 c = tex * v_Color;
    if (v_Params.y > 0.5) {
        vec2 q = abs(v_Shape.xy) - v_Shape.zw + vec2(v_Params.x);
        float dist = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - v_Params.x;
        float aa = max(fwidth(dist), 0.0001);
        c.a *= clamp(0.5 - dist / aa, 0.0, 1.0);
    }
    o_Color = c;
}
)";

std::string Compose(GlslDialect d, std::string_view a, std::string_view b = {}) {
    std::string s(VersionLine(d));
    s += "precision highp float;\nprecision highp int;\n";
    s += a;
    s += b;
    return s;
}

}  // namespace

std::string_view VersionLine(GlslDialect dialect) {
    return dialect == GlslDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
}

ShaderSource SourceFor(std::string_view shader, GlslDialect d) {
    if (shader == "ui") return {Compose(d, kUiVertex), Compose(d, kUiFragment)};
    if (shader == "sky") return {Compose(d, kSkyVertex), Compose(d, kSkyFragment)};
    std::string_view fragment;
    if (shader == "unlit") fragment = kUnlitFragment;
    if (shader == "lit") fragment = kLitFragment;
    if (shader == "water") fragment = kWaterFragment;
    if (shader == "slide") fragment = kSlideFragment;
    if (shader == "character") fragment = kCharacterFragment;
    if (shader == "particle") fragment = kParticleFragment;
    if (fragment.empty()) return {};
    return {Compose(d, kWorldVertex), Compose(d, kWorldFragmentCommon, fragment)};
}

}  // namespace engine::gl
