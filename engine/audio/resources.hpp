#pragma once
// Built resources (clips and art) found by path under the resources folder, the way the game asks
// for them: "Audio/Songs/sunny_splash", without an extension.

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace engine::Resources {

// The folder resources are read from; engine::paths::DefaultResourcesDir() until set.
void SetResourcesDir(std::string dir);
const std::string& ResourcesDir();

// The file a resource path names under the resources folder, with `extension` (".ogg") added.
// Nothing for a path that could leave the folder: absolute, with a ".." part, empty parts,
// backslashes or control characters; `error` says why.
std::optional<std::string> ResolvePath(std::string_view path, std::string_view extension,
                                       std::string& error);

// Tries PATH.ogg, then PATH.wav. Null, with one error line naming the path and the reason, when
// neither exists or the file is not playable audio.
AudioClipPtr LoadAudioClip(std::string_view path);

// A clip from a file outside the resources folder (a player's own song, an .ogg or a .wav by its
// extension). Null, with one error line, when it cannot be read or played.
AudioClipPtr LoadAudioFile(const std::string& file);

}  // namespace engine::Resources
