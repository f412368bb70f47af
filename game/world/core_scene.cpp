// "Core": the boot object with every manager below it in boot order, the boot screen, and the
// parts of the scene manager (its transition overlay and the loading screen's template).

#include "engine/anim/animator.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/content/audio_content.hpp"
#include "game/content/run_rules_file.hpp"
#include "game/content/scenes_loader.hpp"
#include "game/core/managers_init.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/score_manager.hpp"
#include "game/spawning/spawner_manager.hpp"
#include "game/core/state_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/world/ad_overlay.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/flying_object_templates.hpp"
#include "game/world/scene_builders.hpp"
#include "game/world/spawn_templates.hpp"
#include "game/world/transition_overlay.hpp"
#include "game/world/world_content.hpp"

namespace world {

namespace ui = engine::ui;
using engine::Color;

namespace {

engine::AnimationTrack Track(std::string path, std::string property,
                             std::vector<engine::AnimationKey> keys) {
    return {std::move(path), std::move(property), std::move(keys)};
}

// The title breathing on the loading screen.
std::shared_ptr<engine::AnimatorController> LoaderController() {
    // The path finds its target by name: its first part has to match the title panel's name,
    // kLoaderTitleImage, and its second the label inside it. The first and last keys are equal, so
    // a repeat carries on without a jump.
    engine::AnimatorLayerDef layer;
    layer.defaultState = "TitleSizeUp";
    layer.states.push_back(
        {"TitleSizeUp",
         1.6f,
         true,
         1,
         {Track("Title/Label", "localScale",
                {{0, {1, 1, 1, 0}}, {0.8f, {1.06f, 1.06f, 1, 0}}, {1.6f, {1, 1, 1, 0}}})},
         {}});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->layers.push_back(std::move(layer));
    return controller;
}

// Builds the boot canvas and hands its bar and text line to the boot component, which can then
// show progress on them. The text starts empty.
void BuildBootScreen(Floatwell::Utils::ManagersInit& boot) {
    auto* canvas = ui::MakeCanvas("BootScreen", 10);
    engine::GameObject* root = &canvas->gameObject();
    ui::MakePanel(root, "Background", art::palette::kWater);
    auto* title = ui::MakeText(root, "Title", "Floatwell", 170, engine::TextAnchor::MiddleCenter,
                               art::palette::kFoam);
    title->bold = true;
    ui::Rect(title)->Place({0.5f, 0.5f}, {0, 260}, {1000, 260});
    auto* tagline = ui::MakeText(root, "Tagline", "Slide to the music", 56,
                                 engine::TextAnchor::MiddleCenter, art::palette::kFoam);
    ui::Rect(tagline)->Place({0.5f, 0.5f}, {0, 80}, {1000, 100});
    auto* bar = ui::MakeProgressBar(root, "BootProgress", {1, 1, 1, 0.35f}, art::palette::kSun);
    ui::Rect(bar)->Place({0.5f, 0.f}, {0, 330}, {720, 40});
    auto* text = ui::MakeText(root, "BootText", "", 34, engine::TextAnchor::MiddleCenter,
                              art::palette::kFoam);
    ui::Rect(text)->Place({0.5f, 0.f}, {0, 180}, {1000, 80});
    // Plain pointers into the canvas made above, which is not a child of the boot object; they
    // hold only as long as that canvas exists.
    boot.slider = bar;
    boot.text = text;
}

template <class T>
T* Manager(engine::GameObject* boot, const char* name) {
    // Each manager gets its own child of the boot object, so the order of the calls below is the
    // order of the children. Fields are filled in after AddComponent returns, so a manager cannot
    // count on them while it is being added.
    return engine::GameObject::Create(name, boot)->AddComponent<T>();
}

}  // namespace

engine::GameObject* BuildLoaderTemplate() {
    auto* canvas = ui::MakeCanvas("LoaderScreen", 50);
    engine::GameObject* root = &canvas->gameObject();
    ui::MakePanel(root, "Background", art::palette::kWater);
    // The title panel, the bar and the text take their names from the scene manager's constants,
    // so both sides refer to these parts by the same strings. Renaming one here by hand would
    // break that link.
    auto* title = ui::MakePanel(root, Floatwell::Core::ScenesTransitionsManager::kLoaderTitleImage,
                                art::palette::kCard, 60);
    ui::Rect(title)->Place({0.5f, 0.5f}, {0, 240}, {860, 300});
    // A child of the title panel, so it moves with the panel, while the animation scales only the
    // lettering.
    auto* label = ui::MakeText(&title->gameObject(), "Label", "Floatwell", 150,
                               engine::TextAnchor::MiddleCenter, art::palette::kDeep);
    label->bold = true;
    auto* wave = ui::MakePanel(root, "Wave", art::palette::kDeep, 0);
    ui::Rect(wave)->StretchToParent(0, 0, 0, 1500);
    auto* bar =
        ui::MakeProgressBar(root, Floatwell::Core::ScenesTransitionsManager::kLoaderProgress,
                            {1, 1, 1, 0.35f}, art::palette::kSun);
    ui::Rect(bar)->Place({0.5f, 0.f}, {0, 330}, {720, 40});
    auto* text = ui::MakeText(root, Floatwell::Core::ScenesTransitionsManager::kLoaderTitleText, "",
                              34, engine::TextAnchor::MiddleCenter, art::palette::kFoam);
    ui::Rect(text)->Place({0.5f, 0.f}, {0, 180}, {1000, 80});
    root->AddComponent<engine::Animator>()->SetController(LoaderController());
    // Left inactive so that building it shows nothing; its user has to activate it.
    root->SetActive(false);
    return root;
}

// Puts the start-up objects together and fills in their data. The scene argument is not used. The
// loader template comes first because the scene manager is given a pointer to it further down.
void BuildCoreScene(engine::Scene&) {
    engine::GameObject* loaderTemplate = BuildLoaderTemplate();

    engine::GameObject* bootObject = engine::GameObject::Create("ManagersInit");
    auto* boot = bootObject->AddComponent<Floatwell::Utils::ManagersInit>();

    // Boot order: the audio manager before the save, whose Init reads the song list.
    auto* audio = Manager<AudioManager>(bootObject, "AudioManager");
    audio->soundsAsset = content::CurrentAudioContent().sounds;
    audio->musicAsset = content::CurrentAudioContent().music;
    // Set before the save manager is even created, so the list is ready whichever of its steps
    // reads it.
    audio->songKeys = SongKeys();
    Manager<SaveDataManager>(bootObject, "SaveDataManager");
    auto* scenes =
        Manager<Floatwell::Core::ScenesTransitionsManager>(bootObject, "ScenesTransitionsManager");
    scenes->scenesLoadingConfig = content::CurrentScenes();
    // The template is a canvas of its own, outside the boot object, and the scene manager only
    // gets a pointer to it.
    scenes->loaderScreenObject = loaderTemplate;
    // The overlay is given the scene manager's own object to attach to, so this has to follow that
    // manager's creation.
    MakeTransitionOverlay(&scenes->gameObject());
    Manager<AnalyticsManager>(bootObject, "AnalyticsManager");
    // The manager and its content are arguments of one call, and C++ does not fix which is
    // evaluated first, so SpawningContent must not depend on the manager being there.
    InstallSpawning(*Manager<SpawnerManager>(bootObject, "SpawnerManager"), SpawningContent());
    auto* score = Manager<Floatwell::Core::ScoreManager>(bootObject, "ScoreManager");
    score->coinsData = content::CurrentRunRules().coins;
    // Levels and flying objects are installed into this one manager.
    auto* levels = Manager<BlockLevelsManager>(bootObject, "BlockLevelsManager");
    InstallLevels(*levels);
    InstallFlyingObjects(*levels);
    auto* states = Manager<Floatwell::Core::StateManager>(bootObject, "StateManager");
    // Power-ups and coins are both taken from the current run rules, so the score and state
    // managers work from the same source.
    states->powerUpsData = content::CurrentRunRules().powerUps;

    // The ad manager is not booted: it is made once the scene manager is up, to follow its loads.
    bootObject->AddComponent<AdsStarter>();

    // Comes last and takes the boot component by reference, so the bar and text end up on the very
    // component made above.
    BuildBootScreen(*boot);
}

}  // namespace world
