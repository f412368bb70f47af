/*
 * Builds the combo badge in code and wires it to a Combo component, which gets pointers to the
 * letters, word, animator, material and bursts along with the sprites, colours and scales of the
 * four grades. The pop-up's animation finds its targets by object name, so the names given while
 * building and the paths in the tracks must match. Two scales work together: the animation drives
 * the badge's own, and the ComboGrade parent multiplies it by the grade's size.
 */
#include "game/world/combo_badge.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/player/combo.hpp"
#include "game/world/art/combo_sprites.hpp"
#include "game/world/art/palette.hpp"

namespace world {

namespace ui = engine::ui;

namespace {

constexpr int kSortingOrder = 5;  // above the slide, below the HUD's panels
constexpr float kPopUpLength = 1.2f;
// Larger than the step between letters, so neighbouring image boxes overlap by 36 units.
constexpr float kLetterSize = 120.f;
constexpr float kLetterStep = 84.f;
// Cool, perfect, epic, legendary: a long combo's badge pops bigger.
constexpr float kGradePopScales[4] = {1.f, 1.15f, 1.3f, 1.5f};

// Fully visible until 0.75 s, then a fade that reaches 0 at the state's end. A shorter
// kPopUpLength has to stay above 0.75 or the keys fall out of order.
engine::AnimationTrack Alpha(std::string path) {
    return {std::move(path),
            "alpha",
            {{0.f, glm::vec4(1)}, {0.75f, glm::vec4(1)}, {kPopUpLength, glm::vec4(0)}}};
}

// The pop-up: a bounce in, a moment held, a fade out; its last frame shows nothing.
engine::AnimatorControllerPtr PopUpController(int letters) {
    engine::AnimatorStateDef pop;
    pop.name = "Combo_texto";
    pop.length = kPopUpLength;
    // The empty path means the badge itself, which carries the animator; the other paths are
    // relative to it.
    pop.tracks.push_back({"",
                          "localScale",
                          {{0.f, glm::vec4(0.4f)},
                           {0.12f, glm::vec4(1.18f)},
                           {0.24f, glm::vec4(1.f)},
                           {kPopUpLength, glm::vec4(1.f)}}});
    pop.tracks.push_back(Alpha("Word"));
    // One fade per letter, since each image has its own alpha. The count must match the letters
    // built below.
    for (int i = 0; i < letters; ++i)
        pop.tracks.push_back(Alpha("Letters/Letter" + std::to_string(i)));
    engine::AnimatorLayerDef layer;
    // Copies the name before the next line moves the state away; swapping the two would read a
    // moved-from string.
    layer.defaultState = pop.name;
    layer.states.push_back(std::move(pop));
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->layers.push_back(std::move(layer));
    return controller;
}

// Makes a one-shot burst: `count` particles at time 0, no loop. It sits 3 units above the parent's
// origin and moves along with the parent.
engine::ParticleSystem* MakeBurst(engine::GameObject* parent, const char* name, int count,
                                  float speed) {
    auto* object = engine::GameObject::Create(name, parent);
    object->transform().SetLocalPosition({0.f, 3.f, 0.f});
    auto* burst = object->AddComponent<engine::ParticleSystem>();
    burst->main.startLifetime = 0.7f;
    burst->main.startSpeed = speed;
    burst->main.startSize = 3.f;
    burst->main.duration = 0.3f;
    burst->main.loop = false;
    burst->main.gravity = 40.f;
    burst->bursts = {{0.f, count}};
    burst->spreadAngle = 70.f;
    burst->shapeRadius = 2.f;
    return burst;
}

}  // namespace

Combo* BuildComboBadge(engine::GameObject* burstParent) {
    const art::ComboSprites& sprites = art::GetComboSprites();
    auto* canvas = ui::MakeCanvas("ComboCanvas", kSortingOrder);
    // The grade sizes the pop-up from outside: the pop-up animates the badge's own scale.
    engine::GameObject* grade = ui::MakeObject(&canvas->gameObject(), "ComboGrade");
    ui::Rect(grade)->Place({0.5f, 0.74f}, {0, 0}, {520, 300});
    engine::GameObject* badge = ui::MakeObject(grade, "ComboBadge");
    ui::Rect(badge)->StretchToParent();
    auto* combo = badge->AddComponent<Combo>();
    combo->gradeScaleRoot = &grade->transform();
    // Copies one scale per grade, in the order cool, perfect, epic, legendary.
    for (int g = 0; g < 4; ++g) combo->gradePopScales[g] = kGradePopScales[g];

    // Every letter and the word share the badge material, whose "_Color" is the grade colour.
    combo->mat = std::make_shared<engine::Material>("unlit", "combo badge");
    combo->mat->SetColor("_Color", engine::Color::White());

    engine::GameObject* letters = ui::MakeObject(badge, "Letters");
    ui::Rect(letters)->Place({0.5f, 1.f}, {0, 0}, {520, 150});
    // The cross plus the digit places, four images in all.
    const int count = 1 + kComboDigitPlaces;
    // Centres the row: with four letters the first sits at -0.5 * 84 * 3 = -126, then -42, 42 and
    // 126.
    const float left = -0.5f * kLetterStep * (count - 1);
    for (int i = 0; i < count; ++i) {
        // Only the cross has its picture from the start; the digit places begin without a sprite.
        auto* letter =
            ui::MakeImage(letters, "Letter" + std::to_string(i), i == 0 ? sprites.cross : nullptr);
        letter->raycastTarget = false;
        letter->preserveAspect = true;
        letter->material = combo->mat;
        ui::Rect(letter)->Place({0.5f, 0.5f}, {left + kLetterStep * i, 0},
                                {kLetterSize, kLetterSize});
        // Starts inactive, so no empty digit box shows before a combo exists.
        letter->gameObject().SetActive(false);
        combo->comboLetters.push_back(letter);
    }
    auto* word = ui::MakeImage(badge, "Word", sprites.cool);
    word->raycastTarget = false;
    word->preserveAspect = true;
    word->material = combo->mat;
    word->color.a = 0.f;  // hidden until the first coin
    ui::Rect(word)->Place({0.5f, 0.f}, {0, 10}, {480, 120});
    combo->word = word;

    combo->crossSymbol = sprites.cross;
    combo->numbers.assign(sprites.digits.begin(), sprites.digits.end());
    combo->coolWord = sprites.cool;
    combo->perfectWord = sprites.perfect;
    combo->epicWord = sprites.epic;
    combo->legendaryWord = sprites.legendary;
    combo->coolColor = engine::Color::White();
    combo->perfectColor = art::palette::kYellow;
    combo->epicColor = art::palette::kOrange;
    combo->legendaryColor = art::palette::kPink;

    auto* anim = badge->AddComponent<engine::Animator>();
    // The controller is made for the same `count` as the letters above, so their fade tracks line
    // up.
    anim->SetController(PopUpController(count));
    combo->anim = anim;

    // Without a parent no burst is made and the three pointers keep whatever Combo gives them. The
    // cool grade has no burst of its own.
    if (burstParent) {
        combo->perfectParticleSystem = MakeBurst(burstParent, "PerfectBurst", 24, 30.f);
        combo->epicParticleSystem = MakeBurst(burstParent, "EpicBurst", 36, 42.f);
        combo->legendaryParticleSystem = MakeBurst(burstParent, "LegendaryBurst", 50, 55.f);
    }
    return combo;
}

}  // namespace world
