/*
 * Shows a combo count as a badge: a cross and digits, a graded word in its colour, and particle
 * bursts that add up with the grade. PlayCombo sets itself up if needed, stops the running bursts,
 * fills in the digits and picks the grade by range. The grade's method then colours and starts its
 * bursts and passes word, colour and grade index to Present, which restarts the pop-up.
 */
#include "game/player/combo.hpp"

#include <algorithm>
#include <charconv>

#include "engine/anim/animator.hpp"
#include "engine/core/input.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/image.hpp"

namespace {
constexpr const char* kPopUpState = "Combo_texto";

void StopIfPlaying(engine::ParticleSystem* burst) {
    if (burst && burst->isPlaying()) burst->Stop(true);
}
void PlayBurst(engine::ParticleSystem* burst) {
    if (burst) burst->Play(true);
}
void SetActive(engine::Image* element, bool active) {
    if (element && element->gameObject().activeSelf() != active)
        element->gameObject().SetActive(active);
}
}  // namespace

void Combo::Start() {
    if (!initialized) Init();
}

void Combo::Init() {
    // These point into the particle systems themselves, so a colour set through them reaches the
    // system. They are taken only here: a system assigned after Init is not picked up.
    mainModule = perfectParticleSystem ? &perfectParticleSystem->main : nullptr;
    epicModule = epicParticleSystem ? &epicParticleSystem->main : nullptr;
    legendaryModule = legendaryParticleSystem ? &legendaryParticleSystem->main : nullptr;
    // The badge rests on the pop-up's last frame until the first coin.
    if (anim) anim->Play(kPopUpState, 0, 1.f);
    initialized = true;
}

// Both ends count as inside, and the bounds may come in either order.
bool Combo::Between(int number1, int number2, int _value) {
    return _value >= std::min(number1, number2) && _value <= std::max(number1, number2);
}

void Combo::PlayCombo(int _combo) {
    // A count may arrive before Start. Start then skips Init, which would otherwise jump the
    // running pop-up to its last frame.
    if (!initialized) Init();
    // Stopping all the bursts first keeps a higher grade's burst from running on under a lower
    // count.
    StopIfPlaying(perfectParticleSystem);
    StopIfPlaying(epicParticleSystem);
    StopIfPlaying(legendaryParticleSystem);

    char digits[16];
    // to_chars writes no terminator, so the length comes from the end pointer. For 27 it is 2:
    // elements 1 and 2 show the digits and later ones are hidden.
    const auto written = std::to_chars(digits, digits + sizeof digits, _combo);
    const int length = static_cast<int>(written.ptr - digits);
    for (int i = 1; i < static_cast<int>(comboLetters.size()); ++i) {
        const int k = i - 1;
        engine::Image* element = comboLetters[i];
        if (k >= length) {
            SetActive(element, false);
            continue;
        }
        const int digit = digits[k] - '0';
        // A minus sign has no digit sprite: its element stays empty rather than reading past
        // the digit list.
        if (digit < 0 || digit >= static_cast<int>(numbers.size())) {
            SetActive(element, false);
            continue;
        }
        // Element 0 holds the cross and is switched on only along with a digit. Reaching this line
        // means the list has at least two entries, so index 0 exists.
        SetActive(comboLetters[0], true);
        SetActive(element, true);
        if (comboLetters[0]) comboLetters[0]->sprite = crossSymbol;
        if (element) element->sprite = numbers[digit];
    }

    // The ranges meet without gaps: 20 is still perfect, 21 is epic. A count outside them all,
    // such as a negative one, leaves the word, colour and pop-up as they were.
    if (Between(0, 10, _combo))
        PlayCoolCombo();
    else if (Between(11, 20, _combo))
        PlayPerfectCombo();
    else if (Between(21, 30, _combo))
        PlayEpicCombo();
    else if (Between(31, 100000000, _combo))
        PlayLegendaryCombo();
}

void Combo::PlayCoolCombo() {
    if (mainModule) mainModule->startColor = coolColor;
    Present(coolWord, coolColor, 0);
}

void Combo::PlayPerfectCombo() {
    if (mainModule) mainModule->startColor = perfectColor;
    PlayBurst(perfectParticleSystem);
    Present(perfectWord, perfectColor, 1);
}

void Combo::PlayEpicCombo() {
    // PlayCoolCombo recolours this same system, so the colour is set again before the burst plays;
    // otherwise it could come out in the cool colour.
    if (mainModule) mainModule->startColor = perfectColor;
    if (epicModule) epicModule->startColor = epicColor;
    PlayBurst(perfectParticleSystem);
    PlayBurst(epicParticleSystem);
    Present(epicWord, epicColor, 2);
}

void Combo::PlayLegendaryCombo() {
    if (mainModule) mainModule->startColor = perfectColor;
    if (epicModule) epicModule->startColor = epicColor;
    if (legendaryModule) legendaryModule->startColor = legendaryColor;
    PlayBurst(perfectParticleSystem);
    PlayBurst(epicParticleSystem);
    PlayBurst(legendaryParticleSystem);
    Present(legendaryWord, legendaryColor, 3);
}

// `grade` indexes `gradePopScales` unchecked, so that list needs an entry for each of 0 to 3.
// Starting the state at time 0 replays the pop-up even when the grade has not changed.
void Combo::Present(const engine::SpritePtr& gradeWord, const engine::Color& color, int grade) {
    if (word) word->sprite = gradeWord;
    if (mat) mat->SetColor("_Color", color);
    if (gradeScaleRoot) gradeScaleRoot->SetLocalScale(glm::vec3(gradePopScales[grade]));
    if (anim) anim->Play(kPopUpState, 0, 0.f);
}

void Combo::Update() {
    // Developer keys: try the badge's grades without playing a run.
    if (engine::Input::GetKeyDown("Space")) PlayCombo(++combo);
    // This resets the count without redrawing the badge; the next Space shows 1.
    if (engine::Input::GetKeyDown("A")) combo = 0;
}
