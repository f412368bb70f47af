/*
 * Adds a track's notes to its line, reusing an earlier rendering when pitch, velocity step,
 * rounded length and take agree, and otherwise rendering the note and perhaps keeping it. The
 * patch is not part of the key, so a cache must serve one patch only.
 */
#include "tools/songsynth/mix/note_cache.hpp"

#include <algorithm>
#include <cmath>

namespace songsynth {

namespace {
void Add(const std::vector<float>& note, float gain, int start, std::vector<float>& out) {
    float* dst = out.data() + start;
    const size_t n = std::min(note.size(), out.size() - static_cast<size_t>(start));
    for (size_t i = 0; i < n; ++i) dst[i] += note[i] * gain;
}
}  // namespace

void NoteCache::Play(const NoteEvent& note, int start, int gate, std::vector<float>& out) {
    const int room = static_cast<int>(out.size()) - start;
    if (room <= 0) return;
    // Past one and a half release times an envelope is far below hearing.
    const int tail = static_cast<int>((1.5f * patch_.amp.release + 0.05f) * kSampleRateF);
    const int length = std::min(room, gate + tail);
    // Velocity 0.7 gives 8.4, so step 8 is rendered at 0.667 and played with gain 1.05. The lower
    // limit of 1 keeps the divisor above zero.
    const int step = std::clamp(static_cast<int>(std::lround(note.velocity * kVelocitySteps)), 1,
                                kVelocitySteps);
    const float stepVelocity = static_cast<float>(step) / kVelocitySteps;
    const float gain = note.velocity / stepVelocity;
    Key key{static_cast<int>(std::lround(note.midi * 100.0f)), step, (gate + 16) / 32, 0};
    // The counter is looked up while take is still 0, so both takes share it and alternate.
    key.take = takes_[key]++ % 2;

    auto it = entries_.find(key);
    // A cached take cut short by the end of the song cannot stand in for a whole note.
    if (it != entries_.end() && static_cast<int>(it->second.size()) <= length) {
        Add(it->second, gain, start, out);
        return;
    }
    std::vector<float> rendered(static_cast<size_t>(length), 0.0f);
    NoteRequest request{note.midi, stepVelocity, gate, start};
    rendered.resize(
        static_cast<size_t>(RenderNote(patch_, request, rendered.data(), length, rng_)));
    Add(rendered, gain, start, out);
    // Nothing is ever evicted; once the budget is reached, new notes are simply rendered each
    // time.
    if (it == entries_.end() && rendered.size() <= kLongestCached && stored_ < kBudget) {
        stored_ += rendered.size();
        entries_.emplace(key, std::move(rendered));
    }
}

}  // namespace songsynth
