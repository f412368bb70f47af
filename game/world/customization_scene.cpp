// "Customization": Jelbo on display in a little pool-side changing room (tiled floor, a sky
// blue wall with a spare float hung on it), the coin balance and the way back at the top, and
// below the item's name between the arrows, the purchase button and the four kind tabs.
// Canvas units are the 1080 x 1920 reference screen.

#include "engine/anim/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/ui/customization.hpp"
#include "game/ui/customization_controller.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/banner_clearance.hpp"
#include "game/world/dressing_catalogues.hpp"
#include "game/world/jelbo.hpp"
#include "game/world/jelbo_animations.hpp"
#include "game/world/jelbo_meshes.hpp"
#include "game/world/scene_builders.hpp"

namespace world {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
namespace palette = art::palette;

namespace {

constexpr Color kWall{0.62f, 0.86f, 0.97f, 1.f};
constexpr Color kWallBand{0.98f, 0.98f, 1.f, 1.f};
constexpr Color kBench{0.93f, 0.62f, 0.36f, 1.f};
constexpr Color kFloor{0.97f, 0.91f, 0.80f, 1.f};

engine::MaterialPtr Lit(const char* name, Color c) {
    auto m = std::make_shared<engine::Material>("lit", name);
    m->SetColor("_Color", c);
    return m;
}

engine::MeshRenderer* Solid(GameObject* o, engine::MeshPtr mesh, engine::MaterialPtr material) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

GameObject* Placed(const char* name, GameObject* parent, glm::vec3 at, glm::vec3 euler = {},
                   glm::vec3 scale = glm::vec3(1.f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    return o;
}

void BuildRoom(CustomizationController& screen) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 40.f;
    camera->backgroundColor = kWall;
    // Low and close, aimed at the character's feet so that, standing or seated, it stays between
    // the top buttons and the bottom panel.
    cameraObject->transform().SetPosition({0, 8, -40});
    cameraObject->transform().LookAt({0, 1.2f, 0});

    GameObject* room = GameObject::Create("Room");
    Solid(Placed("Floor", room, {0, 0, -60}), engine::meshes::Plane(160, 120, 1, 1),
          Lit("room_floor", kFloor));
    Solid(Placed("Wall", room, {0, 30, 18}), engine::meshes::Quad(160, 60),
          Lit("room_wall", kWall));
    Solid(Placed("WallBand", room, {0, 2.5f, 17.8f}), engine::meshes::Quad(160, 5),
          Lit("room_band", kWallBand));
    Solid(Placed("Bench", room, {13, 1.5f, 12}), engine::meshes::Box({10, 3, 4}),
          Lit("room_bench", kBench));

    // The spare float on the wall always shows the float worn.
    GameObject* wallFloat =
        Placed("WallFloat", room, {-9, 10.5f, 17.2f}, {90, 0, 0}, glm::vec3(1.7f));
    screen.wallFloatRenderer =
        Solid(wallFloat, engine::meshes::Torus(1.2f, 0.5f), art::GetMaterial("float_red"));

    GameObject* jelbo = GameObject::Create("Jelbo");
    const JelboParts parts = BuildJelbo(*jelbo);
    jelbo->transform().SetEulerAngles({0, 180, 0});  // facing the camera
    parts.animatedParent->SetController(jelbo_animations::Showcase());
    screen.jelboAnimator = parts.animatedParent;
    screen.jelboMaterial = parts.bodyMaterial;
    screen.floatRenderer = parts.floatRenderer;
    screen.jelboHeadPlacerObj =
        parts.accessoryAnchor ? &parts.accessoryAnchor->gameObject() : nullptr;

    // The float carried on the back while the clothes are shown: a ring standing behind him.
    GameObject* back = Placed("JelboBackFloat", &parts.flyingBody->gameObject(), {0, 1.45f, -0.62f},
                              {75, 0, 0}, glm::vec3(0.62f));
    Solid(back,
          engine::meshes::Torus(jelbo_meshes::kFloatMajorRadius, jelbo_meshes::kFloatMinorRadius),
          art::GetMaterial("float_red"));
    screen.jelboBackFloat = back;

    screen.shoesPartInfo = &ShoesCatalogue();
    screen.pantsPartInfo = &PantsCatalogue();
    screen.floatsPartInfo = &FloatCatalogue();
    screen.accessoryInfo = &AccessoryCatalogue();
}

engine::Text* Label(GameObject* parent, const char* name, std::string text, float size,
                    Color colour = palette::kDeep) {
    auto* label =
        ui::MakeText(parent, name, std::move(text), size, TextAnchor::MiddleCenter, colour);
    label->bold = true;
    label->raycastTarget = false;
    return label;
}

engine::Button* IconButton(GameObject* parent, const char* name, const char* colour,
                           const char* icon, glm::vec2 anchor, glm::vec2 at, float size) {
    ui::ButtonStyle style = art::ButtonStyle(colour);
    style.size = {size, size};
    auto* button = ui::MakeButton(parent, name, "", {}, style);
    ui::Rect(button)->Place(anchor, at, style.size);
    auto* image =
        ui::MakeImage(&button->gameObject(), "Icon", art::GetSprite(icon),
                      std::string_view(colour) == "white" ? palette::kDeep : Color::White());
    image->raycastTarget = false;
    ui::Rect(image)->Place({0.5f, 0.5f}, {0, 6}, {size * 0.55f, size * 0.55f});
    return button;
}

void BuildInterface(GameObject* root, CustomizationController& screen) {
    CustomizationController* s = &screen;
    auto* back = IconButton(root, "backButton", "white", "home", {0.f, 1.f}, {40, -45}, 150);
    back->onClick.AddListener([s] { s->LoadMainMenu(); });

    auto* coinsCard = ui::MakeImage(root, "Coins", art::GetSprite("panel_dark"));
    ui::Rect(coinsCard)->Place({1.f, 1.f}, {-40, -60}, {380, 124});
    auto* coin = ui::MakeImage(&coinsCard->gameObject(), "CoinIcon", art::GetSprite("coin"));
    ui::Rect(coin)->Place({0.f, 0.5f}, {20, 0}, {90, 90});
    screen.coinsText = Label(&coinsCard->gameObject(), "coinsText", "0", 62, Color::White());
    ui::Rect(screen.coinsText.Get())->Place({1.f, 0.5f}, {-24, 0}, {240, 110});

    // The panel stands on the banner's clearance, as the finish screen's cards do, so the tabs
    // at its foot are never under an ad.
    auto* card = ui::MakeImage(root, "Panel", art::GetSprite("panel_white"));
    card->type = engine::Image::Type::Sliced;
    ui::Rect(card)->Place({0.5f, 0.f}, {0, kBannerClearance}, {1040, 620});
    GameObject* c = &card->gameObject();

    screen.nameText = Label(c, "nameText", "", 78);
    screen.nameText->minFontSize = 48;  // a long name in any language stays on its line
    ui::Rect(screen.nameText.Get())->Place({0.5f, 1.f}, {0, -36}, {700, 110});
    screen.leftButton =
        IconButton(c, "leftButton", "blue", "arrow_left", {0.f, 1.f}, {34, -120}, 170);
    screen.rightButton =
        IconButton(c, "rightButton", "blue", "arrow_right", {1.f, 1.f}, {-34, -120}, 170);

    ui::ButtonStyle buy = art::ButtonStyle("orange");
    buy.size = {480, 170};
    screen.purchaseButton = ui::MakeButton(c, "purchaseButton", "", {}, buy);
    ui::Rect(screen.purchaseButton.Get())->Place({0.5f, 1.f}, {0, -160}, buy.size);
    screen.priceText =
        Label(&screen.purchaseButton->gameObject(), "priceText", "OK", 70, Color::White());
    ui::Rect(screen.priceText.Get())->Place({0.5f, 0.5f}, {0, 6}, {440, 140});
    screen.defaultButtonSprite = art::GetSprite("button_orange");
    screen.greenButtonSprite = art::GetSprite("button_green");
    screen.panelButtonDefaultSprite = art::GetSprite("button_white");
    screen.panelButtonSelectedSprite = art::GetSprite("button_yellow");

    struct Tab {
        const char* name;
        const char* label;
        void (CustomizationController::*select)();
        engine::Ref<engine::Button> CustomizationController::*field;
    };
    const Tab tabs[] = {
        {"shoesButton", "SHOES", &CustomizationController::SelectShoesPart,
         &CustomizationController::shoesButton},
        {"pantsButton", "PANTS", &CustomizationController::SelectPantsPart,
         &CustomizationController::pantsButton},
        {"floatsButton", "FLOATS", &CustomizationController::SelectFloatsPart,
         &CustomizationController::floatsButton},
        {"accesoryButton", "HATS", &CustomizationController::SelectAccessory,
         &CustomizationController::accessoryButton},
    };
    for (int i = 0; i < 4; ++i) {
        ui::ButtonStyle style = art::ButtonStyle("white");
        style.size = {235, 150};
        style.fontSize = 46;
        auto select = tabs[i].select;
        auto* tab = ui::MakeButton(
            c, tabs[i].name, tabs[i].label, [s, select] { (s->*select)(); }, style);
        ui::Rect(tab)->Place({0.5f, 0.f}, {-378.f + 252.f * i, 40}, style.size);
        screen.*(tabs[i].field) = tab;
    }
}

}  // namespace

void BuildCustomizationScene(engine::Scene&) {
    auto* canvas = ui::MakeCanvas("CustomizationCanvas", 0);
    GameObject* root = &canvas->gameObject();
    root->AddComponent<Customization>();
    auto* screen = root->AddComponent<CustomizationController>();
    BuildRoom(*screen);
    BuildInterface(root, *screen);
}

}  // namespace world
