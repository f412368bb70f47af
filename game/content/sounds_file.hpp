#pragma once
// content/sounds.json: the sound list, each entry a SoundID and the clip's file under
// "Audio/Sounds" ({"sounds":[{"id":"UI_CLICK","fileName":"ui_click"}, ...]}).

#include <memory>
#include <string>
#include <string_view>

#include "game/audio/audio_assets.hpp"
#include "game/content/level_content_problem.hpp"

inline constexpr std::string_view kSoundListFileName = "sounds.json";

// Problems are appended (file "sounds.json", the field, the reason) for an unknown sound, a bad
// file name, a sound listed twice and a sound the list leaves out, and what can still be used
// goes on to the audio manager, which reports the rest as it loads: an unknown sound stays in its
// place as an empty entry, a second entry of a sound is kept (the first one wins), and a clip that
// cannot be loaded is left empty. Null (with a problem) when the file is missing or is not a sound
// list at all. With `loadClips` false the clips are not read (for checking the file alone).
std::shared_ptr<ScriptableSounds> LoadSoundList(const std::string& contentDir,
                                                LevelContentProblems& problems,
                                                bool loadClips = true);
