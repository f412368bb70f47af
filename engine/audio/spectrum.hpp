#pragma once
// The magnitude spectrum of a stretch of output, for displays that move with the music.

#include <cstdint>
#include <vector>

namespace engine {

enum class FFTWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

class SpectrumAnalyser {
public:
    static constexpr int kMinBands = 64;
    static constexpr int kMaxBands = 8192;

    SpectrumAnalyser();

    // `samples` holds `bands` samples, oldest first; `out` gets `bands` magnitudes from 0 Hz up
    // to half the sample rate. The windowed samples are zero-padded to twice their length, so
    // each band is half a bin of the plain transform wide. A full-scale sine reads about 1 in its
    // band. False (and `out` untouched) unless `bands` is a power of two in [64, 8192].
    bool Analyse(const float* samples, int bands, FFTWindow window, float* out);

private:
    void PrepareWindow(int bands, FFTWindow window);

    // Real and imaginary parts apart: the butterflies then stay in registers.
    std::vector<float> re_, im_;
    std::vector<float> cos_, sin_;  // twiddles of the largest transform; smaller ones stride
    std::vector<float> window_;
    std::vector<uint16_t> reverse_;  // bit-reversed positions for the transform of 2 × windowBands_
    int windowBands_ = 0;
    FFTWindow windowKind_ = FFTWindow::Rectangular;
    float windowSum_ = 0;
};

}  // namespace engine
