#include "tools/songsynth/render.hpp"

#include <fmt/format.h>

#include "tools/songsynth/compose/composer.hpp"
#include "tools/songsynth/core/denormals.hpp"
#include "tools/songsynth/mix/mixer.hpp"
#include "tools/songsynth/sfx/sound_effects.hpp"

namespace songsynth {

size_t SongFrames(const SongSpec& song) {
    return static_cast<size_t>(std::max(0, SecondsToFrames(song.ExactSeconds())));
}

bool RenderSong(const SongSpec& song, double maxSeconds, StereoBuffer& out, std::string& error,
                Score* scoreOut) {
    FlushDenormals fast;
    Score score;
    if (!Compose(song, score, error)) return false;
    // The mix draws its noise from a source of its own, so changing a melody does not change
    // every hi-hat.
    out = RenderScore(score, SeedFromName(song.id) ^ 0x6d697865ULL, maxSeconds);
    if (scoreOut) *scoreOut = std::move(score);
    return true;
}

bool RenderSound(const SoundSpec& sound, StereoBuffer& out, std::string& error) {
    FlushDenormals fast;
    if (!RenderSoundEffect(sound.id, out)) {
        error = fmt::format("no sound effect has the id \"{}\"", sound.id);
        return false;
    }
    return true;
}

}  // namespace songsynth
