// What a material puts in front of its shader: the renderer-side uniform table.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"
#include "engine/render/shader_table.hpp"
#include "engine/render/texture.hpp"

using namespace engine;

namespace {

// Each call makes a new object, so comparing pointers shows which texture reached a sampler,
// whatever its name or size.
TexturePtr Tex(const char* name) {
    return std::make_shared<Texture>(4, 4, name);
}

// A uniform that is absent from the table reads as -1 in all four components. No test expects that
// value, so a missing name fails the comparison instead of dereferencing null.
glm::vec4 Vec(const UniformTable& t, std::string_view u) {
    const UniformValue* v = t.Find(u);
    return v ? v->value : glm::vec4(-1);
}

// Null stands for two cases, no such uniform or a uniform without a texture. The pointer is
// borrowed from the table and serves here for identity checks.
const Texture* TexOf(const UniformTable& t, std::string_view u) {
    const UniformValue* v = t.Find(u);
    return v ? v->texture.get() : nullptr;
}

}  // namespace

TEST(UniformTable, PlainWaterUsesItsOneLookOnBothEnds) {
    // The first argument picks the shader and the second names the material.
    Material water("water", "water_lagoon");
    auto ripples = Tex("ripples");
    water.SetTexture("_Texture1", ripples);
    water.SetColor("_Color0", {0.2f, 0.7f, 0.8f, 1});
    water.SetVector("_SpeedPanner", {0.1f, 0.3f, 0, 0});
    water.SetFloat("_FresnelScale", 0.4f);
    water.SetFloat("_FresnelPower", 2.f);
    UniformTable t;
    BuildUniformTable(water, t);
    EXPECT_EQ(t.shader->name, "water");
    EXPECT_EQ(TexOf(t, "u_TexFirst"), ripples.get());
    // The material sets one texture and one colour, and the table repeats them in the second
    // slots.
    EXPECT_EQ(TexOf(t, "u_TexSecond"), ripples.get());
    EXPECT_EQ(Vec(t, "u_ColorFirst"), glm::vec4(0.2f, 0.7f, 0.8f, 1));
    EXPECT_EQ(Vec(t, "u_ColorSecond"), glm::vec4(0.2f, 0.7f, 0.8f, 1));
    EXPECT_EQ(Vec(t, "u_Panner"), glm::vec4(0.1f, 0.3f, 0, 0));
    EXPECT_FLOAT_EQ(Vec(t, "u_FresnelScale").x, 0.4f);
    EXPECT_FLOAT_EQ(Vec(t, "u_FresnelPower").x, 2.f);
    // Both ends hold the same texture here, so the flag, not an empty second slot, is what tells
    // one look from two.
    EXPECT_FALSE(t.lookBlend) << "one look: the shader form without a second texture";
}

TEST(UniformTable, WaterBlendGoesFromTheFirstLookToTheSecond) {
    // How the block levels manager fills a blend: sample 1 is the first look, sample 0 the second.
    Material blend("water", "blend_water");
    auto first = Tex("first"), second = Tex("second");
    blend.SetTexture("_TextureSample1", first);
    blend.SetTexture("_TextureSample0", second);
    blend.SetColor("_Color0", {1, 0, 0, 1});
    blend.SetColor("_Color1", {0, 0, 1, 1});
    // The blend's panner comes from _SpeedPanner1, while plain water reads _SpeedPanner. Both end
    // up in u_Panner.
    blend.SetVector("_SpeedPanner1", {0, 0.5f, 0, 0});
    UniformTable t;
    BuildUniformTable(blend, t);
    EXPECT_EQ(TexOf(t, "u_TexFirst"), first.get());
    EXPECT_EQ(TexOf(t, "u_TexSecond"), second.get());
    EXPECT_EQ(Vec(t, "u_ColorFirst"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Vec(t, "u_ColorSecond"), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(Vec(t, "u_Panner"), glm::vec4(0, 0.5f, 0, 0));
    EXPECT_TRUE(t.lookBlend);
    // The material sets no length, so 300 is the default the table supplies.
    EXPECT_FLOAT_EQ(Vec(t, "u_BlendLength").x, 300.f);
}

TEST(UniformTable, SlideSkyCharacterAndOffsetsReachTheirUniforms) {
    Material slide("slide");
    auto sky2 = Tex("stripes");
    slide.SetTexture("_Sky2", sky2);
    slide.SetTextureOffset("_Sky2", {0.25f, 0.5f});
    // One table serves all the materials in this test, so each build has to replace what the
    // previous one left, flags included.
    UniformTable t;
    BuildUniformTable(slide, t);
    EXPECT_EQ(TexOf(t, "u_TexFirst"), sky2.get());
    // The first two components are the scale, 1 when unset, and the last two the offset.
    EXPECT_EQ(Vec(t, "u_Tex_ST"), glm::vec4(1, 1, 0.25f, 0.5f));
    EXPECT_TRUE(t.twoSided) << "a slide channel is seen from inside and out";

    Material slideBlend("slide");
    auto a = Tex("a"), b = Tex("b");
    slideBlend.SetTexture("_TextureSample0", a);
    slideBlend.SetTexture("_TextureSample1", b);
    BuildUniformTable(slideBlend, t);
    // Slide takes sample 0 as the first look, the reverse of the water blend, where sample 1 comes
    // first.
    EXPECT_EQ(TexOf(t, "u_TexFirst"), a.get());
    EXPECT_EQ(TexOf(t, "u_TexSecond"), b.get());

    Material sky("sky");
    sky.SetColor("_TopColor", {0, 0, 1, 1});
    sky.SetFloat("_Progression", 0.75f);
    BuildUniformTable(sky, t);
    EXPECT_EQ(t.shader->stage, ShaderStage::Sky);
    EXPECT_FLOAT_EQ(Vec(t, "u_Progression").x, 0.75f);
    // _TopColor is the one colour set, and it fills the second gradient's top as well.
    EXPECT_EQ(Vec(t, "u_TopColor2"), glm::vec4(0, 0, 1, 1)) << "one gradient serves both ends";

    Material body("character");
    auto skin = Tex("skin"), shoes = Tex("shoes");
    body.SetTexture("_MainTex", skin);
    body.SetTexture("_Shoes", shoes);
    BuildUniformTable(body, t);
    EXPECT_EQ(TexOf(t, "u_Shoes"), shoes.get());
    EXPECT_EQ(TexOf(t, "u_Pants"), skin.get()) << "no pants texture: the body shows through";
    // Three samplers on three units.
    EXPECT_EQ(t.Find("u_MainTex")->unit, 0);
    EXPECT_EQ(t.Find("u_Shoes")->unit, 1);
    // Pants falls back to the same skin texture as u_MainTex, yet keeps a unit of its own.
    EXPECT_EQ(t.Find("u_Pants")->unit, 2);

    Material gradient("unlit");
    // The offset is set while there is no texture, and it still has to reach u_MainTex_ST.
    gradient.SetTextureOffset("_MainTex", {0.6f, 0});
    BuildUniformTable(gradient, t);
    EXPECT_EQ(Vec(t, "u_MainTex_ST"), glm::vec4(1, 1, 0.6f, 0));
    EXPECT_EQ(TexOf(t, "u_MainTex"), Texture::White().get()) << "a missing texture samples white";
    EXPECT_TRUE(t.untextured) << "so the shader need not read it";
    gradient.SetTexture("_MainTex", Tex("gradient"));
    BuildUniformTable(gradient, t);
    // The flag was true after the build before, so this also checks that a rebuild clears it.
    EXPECT_FALSE(t.untextured);
}

TEST(UniformTable, UnknownShadersDrawUnlitAndSayItOnce) {
    // The capture must exist before the first build, since that is the build that logs the
    // message.
    LogCapture log;
    Material odd("hologram", "odd");
    odd.SetColor("_Color", {1, 0, 1, 1});
    odd.SetFloat("_Transparent", 1);
    UniformTable t;
    BuildUniformTable(odd, t);
    // The second build of the same material must add no further line, which keeps the count below
    // at 1.
    BuildUniformTable(odd, t);
    EXPECT_EQ(t.shader->name, "unlit");
    // The fallback still reads the material's own properties: its colour arrives, and _Transparent
    // at 1 turns blending on.
    EXPECT_EQ(Vec(t, "u_Color"), glm::vec4(1, 0, 1, 1));
    EXPECT_TRUE(t.blended);
    EXPECT_EQ(log.Count("No shader named \"hologram\" (material odd); drawing it unlit"), 1);
}
