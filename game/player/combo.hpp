#pragma once
// The combo badge: "x" and the combo number in sprite digits, a word that grades the combo, the
// grade's colour on the badge material, from the second grade on one to three bursts, and the
// pop-up animation "Combo_texto" replayed on each coin, bigger the higher the grade.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite.hpp"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class Combo : public engine::Behaviour {
public:
    engine::Animator* anim = nullptr;
    // Element 0 shows the cross sign; the others the digits, most significant first.
    std::vector<engine::Image*> comboLetters;
    engine::SpritePtr crossSymbol;
    std::vector<engine::SpritePtr> numbers;  // 10 digit sprites, index = digit value
    engine::Image* word = nullptr;
    engine::SpritePtr coolWord, perfectWord, epicWord, legendaryWord;
    engine::Color coolColor, perfectColor, epicColor, legendaryColor;
    engine::MaterialPtr mat;  // "_Color" takes the grade colour
    engine::ParticleSystem* perfectParticleSystem = nullptr;
    engine::ParticleSystem* epicParticleSystem = nullptr;
    engine::ParticleSystem* legendaryParticleSystem = nullptr;
    float speed = 0;
    // The pop-up's size per grade (cool, perfect, epic, legendary), set on `gradeScaleRoot` (the
    // badge's parent: the pop-up itself animates the badge's own scale).
    engine::Transform* gradeScaleRoot = nullptr;
    float gradePopScales[4] = {1.f, 1.f, 1.f, 1.f};

    bool initialized = false;
    // The bursts' main settings (of the perfect, epic and legendary bursts), for their colours.
    engine::ParticleSystem::MainModule* mainModule = nullptr;
    engine::ParticleSystem::MainModule* epicModule = nullptr;
    engine::ParticleSystem::MainModule* legendaryModule = nullptr;
    int combo = 0;  // the developer keys' own counter

    void Init();
    void PlayCombo(int _combo);
    void PlayCoolCombo();
    void PlayPerfectCombo();
    void PlayEpicCombo();
    void PlayLegendaryCombo();
    static bool Between(int number1, int number2, int _value);

    void Start() override;
    void Update() override;

private:
    void Present(const engine::SpritePtr& gradeWord, const engine::Color& color, int grade);
};
