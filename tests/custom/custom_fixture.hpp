/*
 * Runs the customisation screen without a window loop: time moves only when a case asks for
 * frames. SetUp installs the catalogues and registers the scenes before it boots the managers. A
 * case then seeds the save, calls Open, presses buttons through the helpers and reads back what
 * the screen shows. The helpers reach the controller through the pointer that Open stores, so Open
 * must have succeeded first.
 */
#pragma once
// The customisation scene as the game builds it, over a fresh save, the shipped dressing
// catalogues, a silent audio manager, analytics, the scene manager and an ad manager whose
// rewarded video a case makes available and watches by hand.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/content/dressing_file.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/services/ads_manager.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/services/local_ad_service.hpp"
#include "game/ui/customization_controller.hpp"
#include "game/world/art/art.hpp"
#include "game/world/dressing_catalogues.hpp"
#include "game/world/scene_builders.hpp"
#include "tests/support/boot_managers.hpp"
#include "tests/support/customization_controller_test_api.hpp"

namespace custom_test {

using Floatwell::Core::ScenesTransitionsManager;
// Fixed step for every frame, so results don't depend on the machine's speed.
inline constexpr float kFrame = 1.f / 60.f;

class CustomFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        rt.app().screenWidth = 540;
        rt.app().screenHeight = 960;
        engine::InstallAudio(rt, engine::AudioOutputKind::Null);
        art::Install();
        world::SetDressingCatalogues(
            content::LoadDressing(FLOATWELL_SOURCE_DIR "/content", world::DressingLookNames()));
        rt.scenes().RegisterScene(
            "MainMenu", [](engine::Scene&) { engine::GameObject::Create("MainMenuRoot"); });
        rt.scenes().RegisterScene("Customization", world::BuildCustomizationScene);
        managers = boot.root();
        boot.Audio();
        boot.Analytics();
        save = boot.Save();
        scenes = boot.Scenes({"MainMenu", "Customization"});
        // adService goes in null and is filled by this call; WatchVideo and CloseVideoEarly answer
        // through it.
        ads = boot.Ads(adService);
        Frames(1);
    }
    void TearDown() override { save->Clear(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kFrame);
    }
    // Adding a half rounds to the nearest frame, so 0.1 s gives 6 frames even if the division
    // lands just below 6.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // Opens the screen (after `prepare` has seeded the save) and runs its first frames.
    CustomizationController* Open() {
        rt.scenes().LoadScene("Customization", engine::LoadSceneMode::Single);
        engine::GameObject* canvas = nullptr;
        // Waits up to 240 frames, 4 seconds of game time, and stops as soon as the canvas exists.
        // If it never does, Open returns null.
        for (int i = 0; i < 240 && !canvas; ++i) {
            rt.Frame(kFrame);
            canvas = engine::GameObject::Find("CustomizationCanvas");
        }
        Frames(2);
        screen = canvas ? canvas->GetComponent<CustomizationController>() : nullptr;
        return screen;
    }

    // Dereferences screen unchecked, so it is valid only after Open has returned a controller.
    const CustomizationController::Parts& Parts() const {
        return CustomizationControllerTestApi::Parts(*screen);
    }
    std::string Price() const { return Parts().priceText->text; }
    std::string Name() const { return Parts().nameText->text; }
    // Compares the sprite itself, not a colour.
    bool GreenFace() const {
        return Parts().purchaseButton->GetComponent<engine::Image>()->sprite ==
               Parts().greenButtonSprite;
    }
    void Right(int times = 1) {
        // No frame runs between presses, so they all land in the same frame.
        for (int i = 0; i < times; ++i) Parts().rightButton->Press();
    }
    void Left(int times = 1) {
        for (int i = 0; i < times; ++i) Parts().leftButton->Press();
    }
    void Buy() { Parts().purchaseButton->Press(); }
    // The video shown by the last purchase, watched to its end and closed.
    void WatchVideo() {
        // The answer is given first, then two frames let its result reach the screen.
        adService->Answer("reward");
        Frames(2);
    }
    void CloseVideoEarly() {
        adService->Answer("close");
        Frames(2);
    }
    // A price of 250 gives "250 <sprite=0>", the text Price() is compared with.
    static std::string PriceLabel(const Floatwell::Configs::JelboDressingScriptable& c, int i) {
        return std::to_string(c.info[i].price) + " <sprite=0>";
    }

    // Declared first, so it is built before the members below and destroyed after them.
    engine::Runtime rt;
    test_support::BootManagers boot;
    engine::LogCapture log;
    engine::events::Capture events;
    engine::GameObject* managers = nullptr;
    SaveDataManager* save = nullptr;
    ScenesTransitionsManager* scenes = nullptr;
    AdsManager* ads = nullptr;
    LocalAdService* adService = nullptr;
    CustomizationController* screen = nullptr;
};

}  // namespace custom_test
