/*
 * Computes a magnitude spectrum with an in-place radix-2 Fourier transform. The constructor fills
 * the twiddle tables once for the largest transform; each analysis then refreshes the window and
 * bit-reversal tables if the band count or window changed, loads the samples, runs the butterflies
 * and scales the result. The work buffers and tables are members overwritten by each call, so one
 * analyser must not be used by two threads at once.
 */
#include "engine/audio/spectrum.hpp"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// 16384 points, so the largest bit-reversed position is 16383 and fits the uint16_t table.
constexpr int kMaxSize = 2 * SpectrumAnalyser::kMaxBands;

float WindowValue(FFTWindow window, int i, int n) {
    // Runs from 0 at the first sample to 1 at the last. Analyse admits no n below 64, so the
    // divisor is not zero.
    const double x = static_cast<double>(i) / (n - 1);
    const double tau = 2 * std::numbers::pi;
    switch (window) {
        case FFTWindow::Rectangular:
            return 1.f;
        case FFTWindow::Triangle:
            return static_cast<float>(1 - std::abs(2 * x - 1));
        case FFTWindow::Hamming:
            return static_cast<float>(0.54 - 0.46 * std::cos(tau * x));
        case FFTWindow::Hanning:
            return static_cast<float>(0.5 - 0.5 * std::cos(tau * x));
        case FFTWindow::Blackman:
            return static_cast<float>(0.42 - 0.5 * std::cos(tau * x) +
                                      0.08 * std::cos(2 * tau * x));
        case FFTWindow::BlackmanHarris:
            return static_cast<float>(0.35875 - 0.48829 * std::cos(tau * x) +
                                      0.14128 * std::cos(2 * tau * x) -
                                      0.01168 * std::cos(3 * tau * x));
    }
    return 1.f;
}
}  // namespace

SpectrumAnalyser::SpectrumAnalyser()
    : re_(kMaxSize),
      im_(kMaxSize),
      cos_(kMaxSize / 2),
      sin_(kMaxSize / 2),
      window_(kMaxBands),
      reverse_(kMaxSize) {
    for (int k = 0; k < kMaxSize / 2; ++k) {
        const double angle = -2 * std::numbers::pi * k / kMaxSize;
        cos_[static_cast<size_t>(k)] = static_cast<float>(std::cos(angle));
        sin_[static_cast<size_t>(k)] = static_cast<float>(std::sin(angle));
    }
}

void SpectrumAnalyser::PrepareWindow(int bands, FFTWindow window) {
    // windowBands_ starts at 0, which Analyse refuses as a band count, so the first call gets past
    // this and builds the tables.
    if (bands == windowBands_ && window == windowKind_) return;
    windowSum_ = 0;
    for (int i = 0; i < bands; ++i) {
        window_[static_cast<size_t>(i)] = WindowValue(window, i, bands);
        windowSum_ += window_[static_cast<size_t>(i)];
    }
    const int n = 2 * bands;
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    for (int i = 0; i < n; ++i) {
        int r = 0;
        // Mirrors the low bits of i: with 64 bands, n is 128 and bits is 7, so 1 goes to 64 and 3
        // goes to 96.
        for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
        reverse_[static_cast<size_t>(i)] = static_cast<uint16_t>(r);
    }
    windowBands_ = bands;
    windowKind_ = window;
}

bool SpectrumAnalyser::Analyse(const float* samples, int bands, FFTWindow window, float* out) {
    if (bands < kMinBands || bands > kMaxBands || (bands & (bands - 1)) != 0) return false;
    PrepareWindow(bands, window);
    const int n = 2 * bands;
    // Load in bit-reversed order, zero-padded.
    float* re = re_.data();
    float* im = im_.data();
    for (int i = 0; i < n; ++i) {
        const int r = reverse_[static_cast<size_t>(i)];
        // The reversed positions cover each of the n slots once, so nothing from the previous call
        // remains.
        re[r] = i < bands ? samples[i] * window_[static_cast<size_t>(i)] : 0.f;
        im[r] = 0.f;
    }
    for (int size = 2; size <= n; size <<= 1) {
        const int half = size / 2;
        // Steps through the largest transform's table: at size 4 the stride is 4096, so k = 1
        // reads the angle of minus a quarter turn.
        const int stride = kMaxSize / size;
        for (int start = 0; start < n; start += size) {
            for (int k = 0; k < half; ++k) {
                const float wr = cos_[static_cast<size_t>(k * stride)];
                const float wi = sin_[static_cast<size_t>(k * stride)];
                const int a = start + k;
                const int b = a + half;
                const float tr = wr * re[b] - wi * im[b];
                const float ti = wr * im[b] + wi * re[b];
                // The b half is written first because it needs the old value of a.
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
        }
    }
    // A sine of amplitude 1 splits between a positive and a negative frequency, each peaking at
    // half the window's sum. With 1024 rectangular samples that peak is 512, and 512 * 2 / 1024
    // gives 1.
    const float scale = windowSum_ > 0 ? 2.f / windowSum_ : 0.f;
    for (int k = 0; k < bands; ++k) out[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]) * scale;
    return true;
}

}  // namespace engine
