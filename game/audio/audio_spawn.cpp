/*
 * Start sizes the buffer and the line once; each Update then fills the buffer with the current
 * spectrum and moves the line's points, spread around x = 0.
 */
#include "game/audio/audio_spawn.hpp"

#include <algorithm>

#include "engine/audio/audio_system.hpp"

int AudioSpawn::Points() const {
    return std::clamp(cutoffSample, 0, kBands);
}

void AudioSpawn::Start() {
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
    samples.resize(kBands);
    stepSize = Points() > 0 ? size / static_cast<float>(Points()) : 0.f;
    if (lineRenderer) lineRenderer->SetPositionCount(Points());
}

void AudioSpawn::Update() {
    engine::AudioSystem::Of(engine::Runtime::Current())
        .GetOutputSpectrum(samples.data(), kBands, 0, fFTWindow);
    if (!lineRenderer) return;
    // The line keeps the point count it was given in Start, so a cutoffSample raised later cannot
    // index past its end.
    const int points = std::min(Points(), lineRenderer->positionCount());
    for (int i = 0; i < points; ++i)
        lineRenderer->SetPosition(i, {stepSize * static_cast<float>(i) - size * 0.5f,
                                      samples[static_cast<size_t>(i)] * amplitude, 0.f});
}

void AudioSpawn::OnCloned(const engine::CloneMap& map) {
    lineRenderer = map.Remap(lineRenderer);
}
