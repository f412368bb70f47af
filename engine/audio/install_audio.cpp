/*
 * Opens the output that `kind` asks for, falls back to the null output when there is none, and
 * hands the result to the runtime's audio system.
 */
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_output.hpp"
#include "engine/backends/openal/openal_output.hpp"
#include "engine/core/log.hpp"

namespace engine {

AudioSystem& InstallAudio(Runtime& runtime, AudioOutputKind kind, const std::string& wavePath) {
    std::unique_ptr<AudioOutput> output;
    std::string error;
    if (kind == AudioOutputKind::Device) {
        output = OpenOpenALDeviceOutput(error);
        if (!output) Log::Warning("Playing without sound: " + error);
    } else if (kind == AudioOutputKind::Wave) {
        output = OpenOpenALWaveOutput(wavePath, error);
        if (!output) Log::Error("Error: no audio is written to " + wavePath + ": " + error);
    }
    if (!output) {
        output = std::make_unique<NullAudioOutput>();
        kind = AudioOutputKind::Null;
    }
    // A system already installed is kept and only its output exchanged, so references to it and
    // the sources registered with it stay valid.
    if (auto* system = runtime.GetSystem<AudioSystem>()) {
        system->SetOutput(std::move(output), kind);
        return *system;
    }
    return runtime.AddSystem<AudioSystem>(std::move(output), kind);
}

}  // namespace engine
