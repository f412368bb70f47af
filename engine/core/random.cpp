/*
 * Produces repeatable random numbers from a seed. Every draw goes through NextU32, which advances
 * the state by one step, so the same seed and the same calls give the same results. The functions
 * in Random share one process-wide source.
 */
#include "engine/core/random.hpp"

namespace engine {

// PCG32 (O'Neill): small state, good statistics, and fully specified output.
RandomSource::RandomSource(uint64_t seed) { Seed(seed); }

void RandomSource::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t RandomSource::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomSource::Range(int a, int b) {
    // b itself is excluded; an empty or reversed range returns a without using a draw.
    if (b <= a) return a;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Lemire's multiply-shift with rejection: unbiased for every span.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span. For span 6 it is 4, so draws whose low half is 0 to 3 are
        // repeated.
        auto threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

// Keeps the top 24 bits, which a float holds exactly; the result runs from 0 to 1, both included.
float RandomSource::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF); }

float RandomSource::Range(float a, float b) { return a + (b - a) * Value(); }

namespace Random {
RandomSource& Shared() {
    static RandomSource source;
    return source;
}
void Seed(uint64_t seed) { Shared().Seed(seed); }
int Range(int a, int b) { return Shared().Range(a, b); }
float Range(float a, float b) { return Shared().Range(a, b); }
float Value() { return Shared().Value(); }
}  // namespace Random

}  // namespace engine
