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
#include "game/world/layout_slot.hpp"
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

void BuildRoom(CustomizationController::Parts& screen) {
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

// The interface's layout: home and the balance at the top, the panel above the banner with the
// item's name between the arrows, the purchase button and its price, and the four tabs along
// its foot.
namespace layout {
constexpr Slot kBackButton = Square({0.f, 1.f}, {40, -45}, 150);
constexpr Slot kCoinsCard{{1.f, 1.f}, {-40, -60}, {380, 124}};
constexpr Slot kCoinsCoin = Square({0.f, 0.5f}, {20, 0}, 90);
constexpr Slot kCoinsText{{1.f, 0.5f}, {-24, 0}, {240, 110}};
// The panel stands on the banner's clearance, as the finish screen's cards do, so the tabs at its
// foot are never under an ad.
constexpr Slot kPanel{{0.5f, 0.f}, {0, kBannerClearance}, {1040, 620}};
constexpr Slot kName{{0.5f, 1.f}, {0, -36}, {700, 110}};
constexpr Slot kLeftButton = Square({0.f, 1.f}, {34, -120}, 170);
constexpr Slot kRightButton = Square({1.f, 1.f}, {-34, -120}, 170);
constexpr Slot kPurchaseButton{{0.5f, 1.f}, {0, -160}, {480, 170}};
constexpr Slot kPrice{{0.5f, 0.5f}, {0, 6}, {440, 140}};
// Tab `i` of the four, left to right.
constexpr Slot Tab(int i) {
    return {{0.5f, 0.f}, {-378.f + 252.f * static_cast<float>(i), 40}, {235, 150}};
}
}  // namespace layout

engine::Text* Label(GameObject* parent, const char* name, std::string text, float size,
                    Color colour = palette::kDeep) {
    auto* label =
        ui::MakeText(parent, name, std::move(text), size, TextAnchor::MiddleCenter, colour);
    label->bold = true;
    label->raycastTarget = false;
    return label;
}

engine::Button* IconButton(GameObject* parent, const char* name, const char* colour,
                           const char* icon, const Slot& slot) {
    const float size = slot.size.x;
    ui::ButtonStyle style = art::ButtonStyle(colour);
    style.size = slot.size;
    auto* button = ui::MakeButton(parent, name, "", {}, style);
    Put(ui::Rect(button), slot);
    auto* image =
        ui::MakeImage(&button->gameObject(), "Icon", art::GetSprite(icon),
                      std::string_view(colour) == "white" ? palette::kDeep : Color::White());
    image->raycastTarget = false;
    ui::Rect(image)->Place({0.5f, 0.5f}, {0, 6}, {size * 0.55f, size * 0.55f});
    return button;
}

void BuildInterface(GameObject* root, CustomizationController::Parts& screen) {
    screen.backButton = IconButton(root, "backButton", "white", "home", layout::kBackButton);

    auto* coinsCard = ui::MakeImage(root, "Coins", art::GetSprite("panel_dark"));
    Put(ui::Rect(coinsCard), layout::kCoinsCard);
    auto* coin = ui::MakeImage(&coinsCard->gameObject(), "CoinIcon", art::GetSprite("coin"));
    Put(ui::Rect(coin), layout::kCoinsCoin);
    screen.coinsText = Label(&coinsCard->gameObject(), "coinsText", "0", 62, Color::White());
    Put(ui::Rect(screen.coinsText.Get()), layout::kCoinsText);

    auto* card = ui::MakeImage(root, "Panel", art::GetSprite("panel_white"));
    card->type = engine::Image::Type::Sliced;
    Put(ui::Rect(card), layout::kPanel);
    GameObject* c = &card->gameObject();

    screen.nameText = Label(c, "nameText", "", 78);
    screen.nameText->minFontSize = 48;  // a long name in any language stays on its line
    Put(ui::Rect(screen.nameText.Get()), layout::kName);
    screen.leftButton = IconButton(c, "leftButton", "blue", "arrow_left", layout::kLeftButton);
    screen.rightButton = IconButton(c, "rightButton", "blue", "arrow_right", layout::kRightButton);

    ui::ButtonStyle buy = art::ButtonStyle("orange");
    buy.size = layout::kPurchaseButton.size;
    screen.purchaseButton = ui::MakeButton(c, "purchaseButton", "", {}, buy);
    Put(ui::Rect(screen.purchaseButton.Get()), layout::kPurchaseButton);
    screen.priceText =
        Label(&screen.purchaseButton->gameObject(), "priceText", "OK", 70, Color::White());
    Put(ui::Rect(screen.priceText.Get()), layout::kPrice);
    screen.defaultButtonSprite = art::GetSprite("button_orange");
    screen.greenButtonSprite = art::GetSprite("button_green");
    screen.panelButtonDefaultSprite = art::GetSprite("button_white");
    screen.panelButtonSelectedSprite = art::GetSprite("button_yellow");

    struct Tab {
        const char* name;
        const char* label;
        engine::Ref<engine::Button> CustomizationController::Parts::*field;
    };
    using Parts = CustomizationController::Parts;
    const Tab tabs[] = {
        {"shoesButton", "SHOES", &Parts::shoesButton},
        {"pantsButton", "PANTS", &Parts::pantsButton},
        {"floatsButton", "FLOATS", &Parts::floatsButton},
        {"accesoryButton", "HATS", &Parts::accessoryButton},
    };
    for (int i = 0; i < 4; ++i) {
        ui::ButtonStyle style = art::ButtonStyle("white");
        style.size = layout::Tab(i).size;
        style.fontSize = 46;
        auto* tab = ui::MakeButton(c, tabs[i].name, tabs[i].label, {}, style);
        Put(ui::Rect(tab), layout::Tab(i));
        screen.*(tabs[i].field) = tab;
    }
}

}  // namespace

void BuildCustomizationScene(engine::Scene&) {
    auto* canvas = ui::MakeCanvas("CustomizationCanvas", 0);
    GameObject* root = &canvas->gameObject();
    root->AddComponent<Customization>();
    CustomizationController::Parts parts;
    BuildRoom(parts);
    BuildInterface(root, parts);
    root->AddComponent<CustomizationController>(std::move(parts));
}

}  // namespace world
