// "PrivacyScene": the notice the boot waits on until the player accepts it.

#include "engine/ui/ui_builder.hpp"
#include "game/content/settings.hpp"
#include "game/scenes/link_finder.hpp"
#include "game/scenes/privacy_scene.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/scene_builders.hpp"

namespace world {

namespace ui = engine::ui;

namespace {
// Addresses come from our settings file; quotes would end the link tag early, so they are cut.
std::string Link(const std::string& url, const std::string& label) {
    // Angle brackets are cut as well, since they too would be read as markup: an address of a"b>c
    // goes in as abc. An empty address still gives a whole tag, only with nothing between its
    // quotes.
    std::string safe;
    for (char c : url)
        if (c != '"' && c != '<' && c != '>') safe += c;
    // The label goes in as it is, so callers must pass fixed text that holds no markup.
    return "<link=\"" + safe + "\"><color=#1f8fd6><b>" + label + "</b></color></link>";
}
}  // namespace

void BuildPrivacyScene(engine::Scene&) {
    // The addresses are copied into the notice's text while the scene is built, so later changes
    // to the settings show only when it is built again.
    const auto& settings = content::CurrentSettings();
    auto* canvas = ui::MakeCanvas("PrivacyCanvas", 20);
    engine::GameObject* root = &canvas->gameObject();
    auto* privacy = root->AddComponent<PrivacyScene>();

    ui::MakePanel(root, "Shade", art::palette::kShade);
    auto* card = ui::MakePanel(root, "Card", art::palette::kCard, 56);
    ui::Rect(card)->Place({0.5f, 0.5f}, {0, 0}, {920, 1180});
    engine::GameObject* c = &card->gameObject();

    auto* title = ui::MakeText(c, "Title", "Before you dive in", 72,
                               engine::TextAnchor::MiddleCenter, art::palette::kDeep);
    title->bold = true;
    ui::Rect(title)->Place({0.5f, 1.f}, {0, -60}, {820, 120});

    auto* notice = ui::MakeText(c, "Notice",
                                "Floatwell keeps your coins, songs and outfits on this device, and "
                                "sends anonymous game events "
                                "(which screens you open, runs started and finished, coins earned "
                                "and spent) to help us make the "
                                "game better. Ads may be shown between runs.\n\nPlease read our " +
                                    Link(settings.privacyPolicyUrl, "privacy policy") +
                                    " and our " + Link(settings.termsUrl, "terms of use") +
                                    ". By tapping Accept you agree to them.",
                                44, engine::TextAnchor::UpperLeft, art::palette::kInk);
    // The links are part of the text and have no objects of their own, so the text itself has to
    // catch the taps.
    notice->raycastTarget = true;
    // The margins run left, bottom, right, top. The 260 at the bottom clears the Accept button,
    // which is 150 high and set 70 up; the 200 at the top clears the title.
    ui::Rect(notice)->StretchToParent(70, 260, 70, 200);
    notice->gameObject().AddComponent<LinkFinder>();

    engine::ui::ButtonStyle style;
    style.faceColor = art::palette::kCoral;
    style.labelColor = engine::Color::White();
    style.size = {520, 150};
    auto* accept = ui::MakeButton(c, "AcceptButton", "Accept", {}, style);
    ui::Rect(accept)->Place({0.5f, 0.f}, {0, 70}, style.size);
    // The listener keeps a checked reference, so a tap that comes after the component is gone does
    // nothing.
    engine::Ref<PrivacyScene> target = privacy;
    accept->onClick.AddListener([target] {
        if (target) target->AcceptPrivacyPolicy();
    });
}

}  // namespace world
