/*
 * Encodes both channels as OGG Vorbis inside the callback that ReplaceFile runs with an open
 * stream. The serial comes from the caller's tags, so nothing here varies between renders of the
 * same audio.
 */
#include "engine/audio/ogg_encoder.hpp"
#include "engine/platform/replace_file.hpp"
#include "tools/songsynth/io/audio_files.hpp"

namespace songsynth {

bool WriteOgg(const std::filesystem::path& file, const StereoBuffer& audio, const OggTags& tags,
              float quality, std::string& error) {
    const engine::OggTags written{tags.title, "Floatwell", tags.serial};
    return engine::ReplaceFile(
        file,
        [&](std::FILE* out, std::string& err) {
            return engine::EncodeOggVorbis(out, audio.left.data(), audio.right.data(),
                                           audio.Frames(), kSampleRate, written, quality, err);
        },
        error);
}

}  // namespace songsynth
