#pragma once
// Decaying tails (reverb, filters and envelopes on silence) shrink into denormal floats, which
// the CPU handles dozens of times slower. A render runs with them flushed to zero; the guard
// restores the caller's setting.

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace songsynth {

class FlushDenormals {
public:
#if defined(__SSE__)
    FlushDenormals() : saved_(_mm_getcsr()) {
        _mm_setcsr(saved_ | 0x8040u);
    }  // FTZ | DAZ
    ~FlushDenormals() {
        _mm_setcsr(saved_);
    }

private:
    unsigned int saved_;
#endif

public:
    FlushDenormals(const FlushDenormals&) = delete;
    FlushDenormals& operator=(const FlushDenormals&) = delete;
};

}  // namespace songsynth
