// Our generated art: every name resolves, and unknown names get a stand-in, not a crash.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "game/world/art/art.hpp"

namespace {

// Counts the pixels with alpha above 100 inside the sprite's own rectangle. Scanning the whole
// texture would count its neighbours too, since the sprites share one page.
int OpaquePixels(const engine::Sprite& s) {
    int n = 0;
    for (int y = static_cast<int>(s.rect.y); y < static_cast<int>(s.rect.y + s.rect.height); ++y)
        for (int x = static_cast<int>(s.rect.x); x < static_cast<int>(s.rect.x + s.rect.width); ++x)
            n += s.texture->GetPixel(x, y).a > 100;
    return n;
}

}  // namespace

TEST(Art, EverySpriteIsPaintedAndSharesTheAtlas) {
    std::vector<std::string> names = art::KnownSpriteNames();
    for (const char* required : {"coin", "video", "star", "lock", "pause", "play", "home",
                                 "settings", "music", "sound", "button_green", "panel_white"}) {
        EXPECT_TRUE(art::IsKnownSprite(required)) << required;
    }
    // Compared by pointer below: a sprite with a texture of its own fails even if its pixels are
    // right.
    engine::TexturePtr page = art::GetTexture("ui_atlas");
    for (const std::string& name : names) {
        engine::SpritePtr s = art::GetSprite(name);
        EXPECT_EQ(s->texture, page) << name;
        // The threshold catches a sprite whose rectangle is blank or nearly so; it says nothing
        // about what is drawn.
        EXPECT_GT(OpaquePixels(*s), 200) << name << " looks empty";
    }
    EXPECT_TRUE(art::GetSprite("button_blue")->HasBorder()) << "faces stretch as nine slices";
}

TEST(Art, LooksOfTheLevelVocabularyUseTheirShaders) {
    struct Case {
        const char* name;
        const char* shader;
        // Null where no texture is checked; the loop then tests just the name and the shader.
        const char* property;
    };
    const Case cases[] = {
        {"water_lagoon", "water", "_Texture1"}, {"water_glacier", "water", "_Texture1"},
        {"slide_candy", "slide", "_Sky2"},      {"slide_lava", "slide", "_Sky2"},
        {"sky_noon", "sky", nullptr},           {"sky_night", "sky", nullptr},
        {"blend_water", "water", nullptr},      {"blend_slide", "slide", nullptr},
        {"blend_sky", "sky", nullptr},          {"character_body", "character", "_Shoes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(art::IsKnownMaterial(c.name));
        engine::MaterialPtr m = art::GetMaterial(c.name);
        EXPECT_EQ(m->Shader(), c.shader);
        if (c.property) {
            EXPECT_TRUE(m->HasTexture(c.property));
        }
    }
    EXPECT_TRUE(art::GetMaterial("sky_sunset")->HasFloat("_Progression"));
    // Shared materials mean that a change to one shows wherever it is used. Code that wants to
    // alter a look takes its own from MakeMaterial, as the next check shows.
    EXPECT_EQ(art::GetMaterial("water_reef"), art::GetMaterial("water_reef"))
        << "shared, so renderers batch";
    EXPECT_NE(art::MakeMaterial("water_reef"), art::GetMaterial("water_reef"))
        << "a fresh one to change";
}

TEST(Art, UnknownNamesWarnOnceAndGetAStandInOfTheirKind) {
    // Must be listening before the first request, because a name is reported once and a later
    // capture would have nothing to count.
    engine::LogCapture log;
    engine::MaterialPtr m = art::GetMaterial("water_mystery");
    // A second request for the same name through the other function, so the count of one below
    // covers both.
    art::MakeMaterial("water_mystery");
    EXPECT_EQ(m->Shader(), "water");
    EXPECT_EQ(art::GetMaterial("slide_mystery")->Shader(), "slide");
    EXPECT_EQ(art::GetMaterial("sky_mystery")->Shader(), "sky");
    // No known prefix to go by, so the fallback is the plain lit shader.
    EXPECT_EQ(art::GetMaterial("teapot")->Shader(), "lit");
    EXPECT_EQ(log.Count("No material named \"water_mystery\" in the game's art; using a stand-in "
                        "in the style of its name"),
              1);
    EXPECT_EQ(art::GetSprite("no_such_icon"), art::GetSprite("circle"));
    EXPECT_EQ(art::GetTexture("no_such_texture"), art::GetTexture("checker"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "No sprite named \"no_such_icon\" in the game's art; using a plain circle"));
    EXPECT_FALSE(art::IsKnownMaterial("water_mystery"));
}

TEST(Art, InstallGivesTextsTheirInlineCoinVideoAndStar) {
    art::Install();
    const engine::InlineSpriteSetPtr& set = engine::Text::DefaultSpriteSet();
    // Asserted rather than expected, as is the size, because the lines below dereference the set
    // and index into it.
    ASSERT_TRUE(set);
    ASSERT_EQ(set->sprites.size(), 3u);
    // The order is part of the contract: texts can refer to inline sprites by index, so swapping
    // two entries would change the pictures and raise no error.
    EXPECT_EQ(set->sprites[0], art::GetSprite("coin"));
    EXPECT_EQ(set->sprites[1], art::GetSprite("video"));
    EXPECT_EQ(set->sprites[2], art::GetSprite("star"));
}
