#pragma once
// OpenAL Soft outputs. Only this folder includes the OpenAL headers.

#include <memory>
#include <string>

#include "engine/audio/audio_output.hpp"

namespace engine {

// The default playback device. Null, with `error` set, when there is none.
std::unique_ptr<AudioOutput> OpenOpenALDeviceOutput(std::string& error);

// A loopback device (ALC_SOFT_loopback) that mixes exactly each frame's samples (the frame's time
// × 44100, the fraction carried to the next frame) and writes them into a 16-bit stereo WAV file,
// so a render runs as fast as the machine allows and repeats exactly. Null, with `error` set,
// when the loopback device or the file cannot be made.
std::unique_ptr<AudioOutput> OpenOpenALWaveOutput(const std::string& wavePath, std::string& error);

}  // namespace engine
