#pragma once
// A spectrum display: the first `cutoffSample` bands of the audio output's spectrum drawn as a
// line `size` units wide, each band's height its magnitude × `amplitude`.

#include <vector>

#include "engine/audio/spectrum.hpp"
#include "engine/core/component.hpp"
#include "engine/render/line_renderer.hpp"

class AudioSpawn : public engine::Component {
public:
    FLOATWELL_COPYABLE(AudioSpawn)

    static constexpr int kBands = 1024;

    float size = 10;
    float amplitude = 1;
    int cutoffSample = 128;  // at most kBands
    engine::FFTWindow fFTWindow = engine::FFTWindow::Hanning;
    std::vector<float> samples = std::vector<float>(kBands);
    // The line drawn; the one on this object when none is set.
    engine::Ref<engine::LineRenderer> lineRenderer;
    float stepSize = 0;

    void Start() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    int Points() const;
};
