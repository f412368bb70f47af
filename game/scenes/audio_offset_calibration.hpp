#pragma once
// The audio offset calibration, opened from the settings panel: a steady click track, a big pad
// the player taps on every click heard, the count of taps and, from the twelfth on, the offset
// they give. Save stores it (PlayerSettings); taps too uneven to trust store nothing and start
// the count over; Reset stores 0.
//
// Nothing on the screen moves with the clicks: the player must tap to what they hear, or the
// calibration would measure the screen instead of the sound.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/tap_calibration.hpp"

class AudioOffsetCalibration : public engine::Component {
public:
    static constexpr std::string_view kTooUneven = "Try again: the taps were too uneven";

    engine::Ref<engine::Text> tapCountText;
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::Button> saveButton;
    // Told whenever the stored offset changes (the settings panel shows it).
    std::function<void()> onOffsetStored;

    // "+80 ms", "0 ms", "-40 ms".
    static std::string OffsetLabel(int ms);

    // Shows the panel with no taps yet and starts the click track.
    void Open();
    // Stops the click track and hides the panel.
    void Close();
    void Tap();
    void Save();
    void Reset();

    void OnDisable() override;

private:
    void ShowProgress();
    std::optional<TapCalibration> calibration_;
};
