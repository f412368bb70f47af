#pragma once
// Dynamics of the master bus: a gentle glue compressor and the final look-ahead limiter that
// guarantees no sample ever reaches full scale.

#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

struct CompressorParams {
    float thresholdDb = -18.0f;
    float ratio = 2.5f;
    float attackMs = 10.0f;
    float releaseMs = 160.0f;
    float kneeDb = 6.0f;
};

// Stereo-linked feed-forward compression in place; no make-up gain (loudness is set later).
void Compress(StereoBuffer& buffer, const CompressorParams& params);

// Peak limiting in place so that |sample| <= ceiling everywhere, with a look-ahead attack so
// transients are turned down before they arrive rather than clipped.
void Limit(StereoBuffer& buffer, float ceiling, float lookaheadMs = 1.5f, float releaseMs = 80.0f);

}  // namespace songsynth
