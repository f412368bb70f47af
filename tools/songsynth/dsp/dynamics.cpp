/*
 * Lowers the level of a stereo buffer in place, with one gain for both channels so the image does
 * not shift. Compress makes a single forward pass, smoothing the level in decibels and turning the
 * excess into gain. Limit needs the whole signal at once: it finds a gain target per frame, scans
 * backwards for the lowest upcoming target, then applies the gain forwards.
 */
#include "tools/songsynth/dsp/dynamics.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

namespace songsynth {

void Compress(StereoBuffer& buffer, const CompressorParams& params) {
    const float attack = std::exp(-1.0f / (params.attackMs * 0.001f * kSampleRateF));
    const float release = std::exp(-1.0f / (params.releaseMs * 0.001f * kSampleRateF));
    const float slope = 1.0f - 1.0f / params.ratio;
    const float halfKnee = params.kneeDb * 0.5f;
    float envDb = -120.0f;
    for (size_t n = 0; n < buffer.Frames(); ++n) {
        float peak = std::max(std::fabs(buffer.left[n]), std::fabs(buffer.right[n]));
        float levelDb = GainToDb(peak);
        float coef = levelDb > envDb ? attack : release;
        envDb = levelDb + (envDb - levelDb) * coef;
        float over = envDb - params.thresholdDb;
        float reductionDb = 0.0f;
        // Above the knee the reduction is proportional: ratio 2.5 gives a slope of 0.6, so 10 dB
        // over takes off 6 dB. With a zero knee the branch below is never entered, which avoids
        // dividing by kneeDb.
        if (over >= halfKnee) {
            reductionDb = slope * over;
        } else if (over > -halfKnee) {
            // The curve meets the straight line at the knee's upper edge: x = kneeDb gives slope *
            // kneeDb / 2, equal to slope * halfKnee.
            float x = over + halfKnee;
            reductionDb = slope * x * x / (2.0f * params.kneeDb);
        }
        if (reductionDb > 0.0f) {
            float gain = DbToGain(-reductionDb);
            buffer.left[n] *= gain;
            buffer.right[n] *= gain;
        }
    }
}

void Limit(StereoBuffer& buffer, float ceiling, float lookaheadMs, float releaseMs) {
    const size_t frames = buffer.Frames();
    if (frames == 0) return;
    const size_t window =
        std::max<size_t>(1, static_cast<size_t>(lookaheadMs * 0.001f * kSampleRateF));
    std::vector<float> target(frames);
    for (size_t n = 0; n < frames; ++n) {
        float peak = std::max(std::fabs(buffer.left[n]), std::fabs(buffer.right[n]));
        target[n] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    // Lowest target over the coming window, so the gain is already down when a peak arrives.
    std::vector<float> ahead(frames);
    std::deque<size_t> mins;
    // Going backwards, mins holds frame indices whose targets increase from front to back, so the
    // front is the minimum over i to i + window. Each index enters and leaves at most once,
    // keeping the scan linear.
    for (size_t i = frames; i-- > 0;) {
        while (!mins.empty() && target[mins.back()] >= target[i]) mins.pop_back();
        mins.push_back(i);
        while (mins.front() > i + window) mins.pop_front();
        ahead[i] = target[mins.front()];
    }
    // A moving average over the window turns the steps into ramps without ever exceeding a
    // target inside it; the release only ever lets the gain rise slowly.
    const float release = 1.0f - std::exp(-1.0f / (releaseMs * 0.001f * kSampleRateF));
    double sum = 0.0;
    float gain = 1.0f;
    for (size_t n = 0; n < frames; ++n) {
        sum += ahead[n];
        if (n >= window) sum -= ahead[n - window];
        // The first frames have fewer than window values behind them, so the average divides by
        // the number actually summed.
        size_t count = std::min(n + 1, window);
        float smooth = static_cast<float>(sum / static_cast<double>(count));
        gain = std::min(smooth, gain + (1.0f - gain) * release);
        gain = std::min(gain, ahead[n]);
        buffer.left[n] = std::clamp(buffer.left[n] * gain, -ceiling, ceiling);
        buffer.right[n] = std::clamp(buffer.right[n] * gain, -ceiling, ceiling);
    }
}

}  // namespace songsynth
