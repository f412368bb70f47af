#pragma once
// Changing the sample rate of decoded sound: a player's song is brought to the game's own rate
// once, when it is imported, so it plays at the pitch the game sets without converting again.

#include <string>
#include <vector>

namespace engine {

// `samples` interleaved with `channels` channels at `fromRate`, as the same sound at `toRate`.
// False, with the reason, when the converter refuses.
bool Resample(const std::vector<float>& samples, int channels, int fromRate, int toRate,
              std::vector<float>& out, std::string& error);

}  // namespace engine
