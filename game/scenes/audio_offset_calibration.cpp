/*
 * Times each tap against the last click heard and gathers the results in a TapCalibration, which
 * exists only once Open has run; before that Tap and Save do nothing. ShowProgress evaluates the
 * taps again after every change and sets the labels and the Save button from them. The stored
 * offset itself lives in PlayerSettings.
 */
#include "game/scenes/audio_offset_calibration.hpp"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/log.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/player_settings.hpp"

namespace {
// Wireless headphones add their own delay: the offset is only right for the sound it was taken
// with.
constexpr const char* kPrompt = "Listen with what you play with";
}  // namespace

std::string AudioOffsetCalibration::OffsetLabel(int ms) {
    return ms > 0 ? fmt::format("+{} ms", ms) : fmt::format("{} ms", ms);
}

void AudioOffsetCalibration::Open() {
    AudioManager* audio = AudioManager::Instance();
    gameObject().SetActive(true);
    // Replaces any earlier calibration, so taps from a previous opening don't count.
    calibration_.emplace(audio ? audio->ClickTrackBeatSeconds() : 0.0);
    if (audio) audio->PlayClickTrack();
    if (resultText) resultText->text = kPrompt;
    ShowProgress();
}

void AudioOffsetCalibration::Close() {
    // Deactivating the object leads to OnDisable, which stops the clicks however the panel gets
    // hidden.
    gameObject().SetActive(false);
}

void AudioOffsetCalibration::OnDisable() {
    if (AudioManager* audio = AudioManager::Instance()) audio->StopClickTrack();
}

void AudioOffsetCalibration::Tap() {
    AudioManager* audio = AudioManager::Instance();
    const std::optional<double> since = audio ? audio->SecondsSinceHeardClick() : std::nullopt;
    // Without a heard click to measure from, the tap is dropped and not counted.
    if (!calibration_ || !since) return;
    calibration_->AddTap(*since);
    ShowProgress();
}

void AudioOffsetCalibration::ShowProgress() {
    const int taps = calibration_ ? calibration_->Taps() : 0;
    if (tapCountText)
        tapCountText->text = taps < TapCalibration::kLeastTaps
                                 ? fmt::format("Taps: {} of {}", taps, TapCalibration::kLeastTaps)
                                 : fmt::format("Taps: {}", taps);
    const auto result = calibration_ ? calibration_->Evaluate() : std::nullopt;
    // Uneven taps enable the button too: pressing it then clears them for a new try.
    if (saveButton) saveButton->interactable = result.has_value();
    // With no result the text is left alone, so the prompt from Open stays until there are enough
    // taps.
    if (!result || !resultText) return;
    resultText->text =
        result->steady
            ? "Offset: " + OffsetLabel(static_cast<int>(std::lround(result->offsetSeconds * 1000)))
            : std::string(kTooUneven);
}

void AudioOffsetCalibration::Save() {
    const auto result = calibration_ ? calibration_->Evaluate() : std::nullopt;
    if (!result) return;
    if (!result->steady) {
        engine::Log::Info(std::string(kTooUneven));
        calibration_->Clear();
        ShowProgress();
        // Written after ShowProgress, which may set the same text.
        if (resultText) resultText->text = kTooUneven;
        return;
    }
    // Rounded to the nearest millisecond: 0.0806 s becomes 81.
    const int ms = static_cast<int>(std::lround(result->offsetSeconds * 1000));
    PlayerSettings::SetAudioOffsetMs(ms);
    // Read back from the settings, so the label shows what they now hold.
    engine::Log::Info("Audio offset saved: " + OffsetLabel(PlayerSettings::AudioOffsetMs()));
    calibration_->Clear();
    ShowProgress();
    if (resultText) resultText->text = "Saved: " + OffsetLabel(PlayerSettings::AudioOffsetMs());
    if (onOffsetStored) onOffsetStored();
}

void AudioOffsetCalibration::Reset() {
    PlayerSettings::SetAudioOffsetMs(0);
    engine::Log::Info("Audio offset reset to 0 ms");
    if (calibration_) calibration_->Clear();
    ShowProgress();
    if (resultText) resultText->text = "Reset to 0 ms";
    if (onOffsetStored) onOffsetStored();
}
