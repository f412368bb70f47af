/*
 * Assembles both scenes in code, from looks and textures fetched by name and meshes built on the
 * spot. The menu is laid out by anchor, offset and size under one canvas; the run hangs blocks and
 * items under a world object, with the camera and the player beside it. Positions set here come
 * from constants and loop indices, with no random numbers, so the layout is the same on each
 * build. The returned structs carry plain pointers and counts and own nothing.
 */
#include "game/world/art/showcase.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/world_bend.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/jelbo.hpp"

namespace art {

namespace ui = engine::ui;
using engine::GameObject;
using engine::TextAnchor;

namespace {

// The water's surface in the showcase's slide channel.
constexpr float kWaterLine = -5.5f;

engine::MeshRenderer* AddRenderer(GameObject* o, engine::MeshPtr mesh,
                                  engine::MaterialPtr material) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

GameObject* Prop(const std::string& name, GameObject* parent, glm::vec3 at, engine::MeshPtr mesh,
                 engine::MaterialPtr material) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    AddRenderer(o, std::move(mesh), std::move(material));
    return o;
}

}  // namespace

MenuShowcase BuildMenuShowcase() {
    // Install runs before the first sprite, texture or button style is asked for.
    Install();
    MenuShowcase out;
    out.canvas = ui::MakeCanvas("Menu Canvas");
    GameObject* root = &out.canvas->gameObject();
    engine::Image* bg = ui::MakePanel(root, "Background", engine::Color::White());
    bg->sprite = engine::MakeSprite(GetTexture("menu_background"));

    // Top bar: settings on the left, the coin balance on the right.
    engine::Button* gear = ui::MakeButton(root, "SettingsButton", "", {}, ButtonStyle("white"));
    ui::Rect(gear)->Place({0.f, 1.f}, {40, -40}, {130, 130});
    engine::Image* gearIcon =
        ui::MakeImage(&gear->gameObject(), "Icon", GetSprite("settings"), palette::kInk);
    ui::Rect(gearIcon)->sizeDelta = {80, 80};
    GameObject* coins = ui::MakeObject(root, "Coins");
    ui::Rect(coins)->Place({1.f, 1.f}, {-40, -50}, {380, 110});
    auto* coinsBack = coins->AddComponent<engine::Image>();
    coinsBack->sprite = GetSprite("panel_dark");
    coinsBack->type = engine::Image::Type::Sliced;
    ui::MakeText(coins, "CoinsText", "1250 <sprite=0>", 64, TextAnchor::MiddleCenter,
                 engine::Color::White());

    engine::Image* logo = ui::MakeImage(root, "Logo", engine::MakeSprite(GetTexture("logo_game")));
    ui::Rect(logo)->Place({0.5f, 1.f}, {0, -170}, {380, 380});
    out.title =
        ui::MakeText(root, "Title", "Floatwell", 150, TextAnchor::MiddleCenter, palette::kInk);
    ui::Rect(out.title)->Place({0.5f, 1.f}, {0, -560}, {1000, 190});

    const char* labels[] = {"PLAY", "SONGS", "STYLE"};
    const char* faces[] = {"green", "orange", "blue"};
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = ui::MakeButton(root, std::string(labels[i]) + "Button", labels[i], {},
                                           ButtonStyle(faces[i]));
        // Buttons step down 165 for a height of 140, leaving gaps of 25: the offsets are -780,
        // -945 and -1110.
        ui::Rect(b)->Place({0.5f, 1.f}, {0, -780 - i * 165.f}, {600, 140});
    }

    // The song list: rows with a face, a title, a best score and a price, clipped by the view.
    engine::ScrollRect* list = ui::MakeScrollView(root, "Songs");
    ui::Rect(list)->Place({0.5f, 0.f}, {0, 230}, {940, 450});
    GameObject* content = &list->content->gameObject();
    // Relies on MakeScrollView putting a LayoutGroup on the content, since the result is
    // dereferenced directly.
    content->GetComponent<engine::LayoutGroup>()->spacing = 14;
    const char* songs[] = {"Lagoon Drift", "Coral Rush", "Candy Tide",
                           "Neon Splash",  "Lava Chute", "Glacier Glide"};
    // Only row 0 looks playable: green, a play icon and no price. The rest are orange with a lock,
    // odd rows priced with sprite 1 alone and even ones at 500, so both kinds of price text get
    // drawn.
    for (int i = 0; i < 6; ++i) {
        engine::Button* row = ui::MakeButton(content, "Row" + std::to_string(i), "", {},
                                             ButtonStyle(i == 0 ? "green" : "orange"));
        ui::Rect(row)->sizeDelta = {0, 140};
        engine::Image* icon =
            ui::MakeImage(&row->gameObject(), "Icon_song", GetSprite(i == 0 ? "play" : "lock"));
        ui::Rect(icon)->Place({0.f, 0.5f}, {36, 4}, {80, 80});
        engine::Text* name =
            ui::MakeText(&row->gameObject(), "SongTitle", songs[i], 52, TextAnchor::MiddleLeft);
        ui::Rect(name)->StretchToParent(140, 40, 300, 20);
        engine::Text* record = ui::MakeText(&row->gameObject(), "Record Text",
                                            std::to_string(1200 * i + 380) + "<sprite=2>", 36,
                                            TextAnchor::MiddleLeft, engine::Color(1, 1, 1, 0.85f));
        ui::Rect(record)->StretchToParent(140, 12, 300, 80);
        engine::Text* price = ui::MakeText(&row->gameObject(), "Price Text",
                                           i == 0  ? ""
                                           : i % 2 ? "<sprite=1>"
                                                   : "500 <sprite=0>",
                                           52, TextAnchor::MiddleRight);
        ui::Rect(price)->StretchToParent(600, 20, 40, 20);
    }

    // Settings: two switches, and a progress bar under them.
    const char* icons[] = {"music", "sound"};
    // Each pass places an icon and its switch 140 apart, and the second pair sits 420 further
    // right: icons at -380 and 40, switches at -240 and 180. Only the music switch gets true, so
    // the two states show side by side.
    for (int i = 0; i < 2; ++i) {
        engine::Image* icon =
            ui::MakeImage(root, icons[i], GetSprite(icons[i]), engine::Color::White());
        ui::Rect(icon)->Place({0.5f, 0.f}, {-380 + i * 420.f, 140}, {90, 90});
        engine::Toggle* sw = ui::MakeSwitch(root, std::string(icons[i]) + "Switch", i == 0);
        ui::Rect(sw)->Place({0.5f, 0.f}, {-240 + i * 420.f, 143}, {160, 84});
    }
    engine::Slider* bar = ui::MakeProgressBar(root, "Progress", {1, 1, 1, 0.45f}, palette::kGreen);
    ui::Rect(bar)->Place({0.5f, 0.f}, {0, 70}, {800, 40});
    bar->value = 0.65f;
    // The value is assigned directly, so the visuals are refreshed by hand to show 65 percent.
    bar->UpdateVisuals();
    return out;
}

RunShowcase BuildRunShowcase() {
    RunShowcase out;
    // This is a reference to the current settings, so the fog written here stays in force after
    // the function returns.
    engine::RenderSettings& rs = engine::RenderSettings::Current();
    rs.fogColor = FogColorFor("sky_noon");
    // The camera at z -74 is about 1214 from the slide's far end at 1140, which therefore falls
    // inside the fog's range.
    rs.fogStartDistance = 600.f;
    rs.fogEndDistance = 1500.f;

    GameObject* world = GameObject::Create("World");
    world->AddComponent<engine::WorldBendController>()->SetBend({4.f, -2.f, 0.f});

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition({0, kWaterLine + 85, -74});
    camObj->transform().SetEulerAngles({17.3f, 0, 0});
    out.camera = camObj->AddComponent<engine::Camera>();
    out.camera->fieldOfView = 65.f;
    out.camera->backgroundColor = rs.fogColor;

    Prop("Sky", world, {0, 0, 0}, engine::meshes::SkySphere(2500.f), GetMaterial("sky_noon"));

    // Blocks 300 long from z = -60, with a look change (a blend) on the third.
    engine::meshes::StripSpec spec;
    // One strip mesh, modelled from z 0 to 300, serves all four blocks; so do the water plane and
    // the pillar.
    spec.path = engine::meshes::StraightPath({0, 0, 0}, {0, 0, 300}, 24);
    spec.width = 40.f;
    spec.depth = 7.f;
    engine::MeshPtr slide = engine::meshes::CurvedStrip(spec);
    engine::MeshPtr water = engine::meshes::Plane(28.f, 300.f, 1, 24);
    engine::MeshPtr pillar = engine::meshes::Cylinder(2.5f, 60.f, 12);
    // Slots are written only on the two materials from MakeMaterial; those from GetMaterial are
    // just read, so the plain looks on the other blocks stay as they are.
    engine::MaterialPtr blendSlide = MakeMaterial("blend_slide");
    blendSlide->SetTexture("_TextureSample0", GetMaterial("slide_sunny")->GetTexture("_Sky2"));
    blendSlide->SetTexture("_TextureSample1", GetMaterial("slide_candy")->GetTexture("_Sky2"));
    engine::MaterialPtr blendWater = MakeMaterial("blend_water");
    // The texture slots are numbered the other way round from the slide's: lagoon, the look before
    // the blend, goes into sample 1 and tropical into sample 0, while the colours keep 0 for
    // lagoon and 1 for tropical.
    blendWater->SetTexture("_TextureSample1", GetMaterial("water_lagoon")->GetTexture("_Texture1"));
    blendWater->SetTexture("_TextureSample0",
                           GetMaterial("water_tropical")->GetTexture("_Texture1"));
    blendWater->SetColor("_Color0", GetMaterial("water_lagoon")->GetColor("_Color0"));
    blendWater->SetColor("_Color1", GetMaterial("water_tropical")->GetColor("_Color0"));
    blendWater->SetVector("_SpeedPanner1", GetMaterial("water_lagoon")->GetVector("_SpeedPanner"));
    for (int b = 0; b < 4; ++b) {
        GameObject* block = GameObject::Create("Block" + std::to_string(b), world);
        // Block origins fall at -60, 240, 540 and 840, so the slide starts behind the player at z
        // 0 and ends at 1140.
        block->transform().SetLocalPosition({0, 0, -60.f + 300.f * b});
        engine::MaterialPtr s = b < 2    ? GetMaterial("slide_sunny")
                                : b == 2 ? blendSlide
                                         : GetMaterial("slide_candy");
        engine::MaterialPtr w = b < 2    ? GetMaterial("water_lagoon")
                                : b == 2 ? blendWater
                                         : GetMaterial("water_tropical");
        Prop("Slide", block, {0, 0, 0}, slide, s);
        Prop("Water", block, {0, kWaterLine, 0}, water, w);
        // Pillars stand at local z 50, 150 and 250, so the spacing stays 100 across a block joint.
        // At x 24 with radius 2.5 they clear the slide's half width of 20 by 1.5.
        for (int k = 0; k < 3; ++k) {
            Prop("PillarL", block, {-24, -37, 50.f + 100.f * k}, pillar, GetMaterial("default"));
            Prop("PillarR", block, {24, -37, 50.f + 100.f * k}, pillar, GetMaterial("default"));
        }
        ++out.blocks;
    }

    engine::MeshPtr coin = engine::meshes::Cylinder(3.2f, 0.9f, 20);
    engine::MeshPtr buoy = engine::meshes::Sphere(4.f, 14, 10);
    engine::MeshPtr ring = engine::meshes::Torus(4.2f, 1.1f, 18, 8);
    engine::MeshPtr power = engine::meshes::Box({5, 5, 5});
    const float lanes[5] = {-12, -6, 0, 6, 12};
    GameObject* items = GameObject::Create("items", world);
    for (int i = 0; i < 120; ++i) {
        int line = i / 5, lane = i % 5;
        glm::vec3 at{lanes[lane], -1.f, 20.f + 8.f * line * 2.f};
        int kind = (line * 7 + lane * 3) % 12;
        if (kind < 8) {
            GameObject* c = Prop("COIN", items, at + glm::vec3(0, 3, 0), coin, GetMaterial("coin"));
            // The cylinder mesh stands upright, as the pillars do; a quarter turn about x points
            // the coin's flat face along the track.
            c->transform().SetLocalEulerAngles({90, 0, 0});
        } else if (kind < 11) {
            Prop("Obstacle", items, at + glm::vec3(0, 2, 0), buoy, GetMaterial("obstacle"));
            GameObject* r = Prop("Stripe", items, at + glm::vec3(0, 2, 0), ring,
                                 GetMaterial("obstacle_stripe"));
            r->transform().SetLocalEulerAngles({0, 0, 0});
        } else {
            GameObject* p =
                Prop("Power_Up", items, at + glm::vec3(0, 4, 0), power, GetMaterial("powerup"));
            p->transform().SetLocalEulerAngles({45, 45, 0});
        }
        // Counts once per pass, so an obstacle's ball and ring are one item and the total is 120.
        ++out.items;
    }

    // Jelbo rides the water in the channel, with the camera where a run keeps it.
    GameObject* player = GameObject::Create("Player");
    player->transform().SetPosition({0, kWaterLine, 0});
    world::BuildJelbo(*player);
    out.jelbo = player;

    GameObject* splash = GameObject::Create("Splash", player);
    // Parented to the player, so the splash moves with it, just behind and above its origin.
    splash->transform().SetLocalPosition({0, 0.3f, -1.6f});
    auto* ps = splash->AddComponent<engine::ParticleSystem>();
    ps->main.startColor = {0.8f, 0.95f, 1.f, 0.9f};
    ps->main.loop = true;
    ps->main.startLifetime = 0.6f;
    ps->main.startSpeed = 12.f;
    ps->main.startSize = 2.5f;
    // With a lifetime of 0.6 seconds, 40 a second means about 24 particles alive once the splash
    // settles.
    ps->emissionRate = 40.f;
    ps->spreadAngle = 50.f;
    ps->Play();
    return out;
}

}  // namespace art
