// Sample-rate conversion through libsamplerate (Secret Rabbit Code).

#include <samplerate.h>

#include <cmath>

#include "engine/audio/resample.hpp"

namespace engine {

// Samples are interleaved. `out` must not be the same vector as `samples`, which is still read
// after `out` has been refilled. After a converter failure `out` keeps its oversized buffer, so
// use it only when the result is true.
bool Resample(const std::vector<float>& samples, int channels, int fromRate, int toRate,
              std::vector<float>& out, std::string& error) {
    if (channels < 1 || fromRate <= 0 || toRate <= 0) {
        error = "cannot convert sound without channels or a rate";
        return false;
    }
    if (fromRate == toRate) {
        out = samples;
        return true;
    }
    const double ratio = static_cast<double>(toRate) / fromRate;
    const long frames = static_cast<long>(samples.size() / static_cast<size_t>(channels));
    // Rounds up and adds 16 spare frames per channel: 1000 frames from 48000 to 44100 Hz give
    // 918.75, so 919 + 16 = 935.
    out.assign(static_cast<size_t>(std::ceil(frames * ratio) + 16) * static_cast<size_t>(channels),
               0.f);
    SRC_DATA data{};
    data.data_in = samples.data();
    data.input_frames = frames;
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size() / static_cast<size_t>(channels));
    data.src_ratio = ratio;
    // The fastest band-limited converter: inaudible losses, and a 4-minute song in well under a
    // second.
    if (const int failed = src_simple(&data, SRC_SINC_FASTEST, channels)) {
        error = std::string("the sample-rate converter failed: ") + src_strerror(failed);
        return false;
    }
    // Cuts the spare room down to the frames the converter really produced.
    out.resize(static_cast<size_t>(data.output_frames_gen) * static_cast<size_t>(channels));
    return true;
}

}  // namespace engine
