#pragma once
// The settings panel: music and sound switches, the steering sensitivity, the audio offset with
// its calibration, the app's version and the terms-and-conditions link. One panel serves the
// whole app: the first one made survives scene unloads, and a panel in a scene loaded later
// removes itself.
//
// Every setting is kept in the save (PlayerSettings), so a player who mutes stays muted. The
// panel wires its own widgets when it is created.

#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/scenes/audio_offset_calibration.hpp"

class Options : public engine::Component {
public:
    FLOATWELL_COPYABLE(Options)

    // The animator states Open and Close play.
    static constexpr std::string_view kOpenState = "Options_Open";
    static constexpr std::string_view kCloseState = "Options_Close";

    static inline engine::Ref<Options> instance;

    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Text> versionText;
    // Tenths of the sensitivity (5 to 20), and its "1.0x".
    engine::Ref<engine::Slider> steeringSlider;
    engine::Ref<engine::Text> steeringText;
    // The stored offset ("+80 ms"), and the calibration its button opens.
    engine::Ref<engine::Text> audioOffsetText;
    engine::Ref<AudioOffsetCalibration> calibration;
    // Taken from the panel's own object on its first frame.
    engine::Ref<engine::Animator> anim;

    static void Open();
    static void Close();
    // The panel's first child is active (false without a panel).
    static bool IsOpen();
    // The panel, or null after the error line "Error: Options is null".
    static Options* GetInstance();

    void OnMusicToggleChange();
    void OnSoundToggleChange();
    void OnSteeringChange();
    void ShowAudioOffset();
    void OpenCalibration();
    // Opens the terms-and-conditions page (the "termsUrl" setting) in the browser.
    void Disclaimer();

    void Awake() override;
    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    static void PlayState(std::string_view state);
};
