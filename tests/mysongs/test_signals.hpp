#pragma once
// Small generated recordings for the import's tests: a drum loop whose tempo drifts, silence,
// noise and a pad with no beat. Each is mono at the game's rate unless said otherwise, seeded so
// every run hears the same sound.

#include <cstdint>
#include <string>
#include <vector>

namespace mysongstest {

inline constexpr int kRate = 44100;

struct DrumLoop {
    double seconds = 40.0;
    double startBpm = 120.0;
    double endBpm = 120.0;  // the tempo drifts evenly from start to end
    double firstBeat = 0.5;
    // Beats louder than the rest (a whole bar louder from this beat on) make a chorus.
    int loudFromBeat = -1;
    int loudToBeat = -1;
    // A break: the beats from this one on play nothing.
    int breakFromBeat = -1;
    int breakToBeat = -1;
    int rate = kRate;
};

// Kick on beats 1 and 3, snare on 2 and 4, a hat on every half beat, and a bass note under each
// bar; `beats` receives the moment of every beat.
std::vector<float> MakeDrumLoop(const DrumLoop& loop, std::vector<double>* beats = nullptr);
std::vector<float> Silence(double seconds);
std::vector<float> Noise(double seconds, float level, uint32_t seed);
// Slow chords that swell and fade, four seconds each: music without a pulse.
std::vector<float> Pad(double seconds);

// Writes `mono` as a FLAC file whose title tag is `title`, at the game's rate.
void WriteFlacFile(const std::string& path, const std::vector<float>& mono,
                   const std::string& title);

// Writes `mono` as a 16-bit WAV file (stereo when `stereo`), at `rate`.
void WriteWavFile(const std::string& path, const std::vector<float>& mono, int rate = kRate,
                  bool stereo = false);

}  // namespace mysongstest
