#pragma once
// ADSR envelope: linear attack, exponential decay and release, as analogue envelopes sound.

#include <algorithm>
#include <cmath>

#include "tools/songsynth/core/audio.hpp"

namespace songsynth {

struct AdsrParams {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.2f;     // seconds to fall (about 60 dB of the way) to sustain
    float sustain = 0.7f;   // level held while the key is down
    float release = 0.15f;  // seconds to fall to silence after the key is up
};

class Adsr {
public:
    void Start(const AdsrParams& params) {
        params_ = params;
        stage_ = Stage::Attack;
        level_ = 0.0f;
        attackStep_ = 1.0f / std::max(1.0f, params.attack * kSampleRateF);
        decayCoef_ = Coefficient(params.decay);
        releaseCoef_ = Coefficient(params.release);
    }

    void Release() {
        if (stage_ != Stage::Idle) stage_ = Stage::Release;
    }

    bool Done() const { return stage_ == Stage::Idle; }
    float Level() const { return level_; }

    float Next() {
        switch (stage_) {
            case Stage::Attack:
                level_ += attackStep_;
                if (level_ >= 1.0f) {
                    level_ = 1.0f;
                    stage_ = Stage::Decay;
                }
                break;
            case Stage::Decay:
                level_ = params_.sustain + (level_ - params_.sustain) * decayCoef_;
                if (params_.sustain <= 0.0f && level_ < 1e-4f) stage_ = Stage::Idle;
                break;
            case Stage::Release:
                level_ *= releaseCoef_;
                if (level_ < 1e-4f) {
                    level_ = 0.0f;
                    stage_ = Stage::Idle;
                }
                break;
            case Stage::Idle:
                level_ = 0.0f;
                break;
        }
        return level_;
    }

private:
    enum class Stage { Attack, Decay, Release, Idle };

    static float Coefficient(float seconds) {
        return std::exp(-6.9f / std::max(1.0f, seconds * kSampleRateF));
    }

    AdsrParams params_;
    Stage stage_ = Stage::Idle;
    float level_ = 0.0f;
    float attackStep_ = 1.0f;
    float decayCoef_ = 0.0f;
    float releaseCoef_ = 0.0f;
};

}  // namespace songsynth
