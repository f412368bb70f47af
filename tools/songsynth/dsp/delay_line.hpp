#pragma once
// A circular delay line with integer and fractional reads; the building block of the reverb,
// the echo and the chorus.

#include <cmath>
#include <vector>

namespace songsynth {

class DelayLine {
public:
    void Allocate(int maxDelay) {
        size_ = 1;
        while (size_ < maxDelay + 2) size_ <<= 1;
        buffer_.assign(static_cast<size_t>(size_), 0.0f);
        mask_ = size_ - 1;
        write_ = 0;
    }

    void Write(float value) {
        buffer_[static_cast<size_t>(write_)] = value;
        write_ = (write_ + 1) & mask_;
    }

    // The sample written `delay` writes ago (1 = the last one).
    float Read(int delay) const { return buffer_[static_cast<size_t>((write_ - delay) & mask_)]; }

    float ReadFractional(float delay) const {
        int whole = static_cast<int>(delay);
        float frac = delay - static_cast<float>(whole);
        float a = Read(whole);
        float b = Read(whole + 1);
        return a + (b - a) * frac;
    }

private:
    std::vector<float> buffer_;
    int size_ = 0;
    int mask_ = 0;
    int write_ = 0;
};

}  // namespace songsynth
