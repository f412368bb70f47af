#pragma once
// The one shared random source of the game. Seedable so that every random choice of a run can
// be replayed; the mapping from bits to ranges is our own, so a seed gives the same run on every
// compiler and standard library.

#include <cstdint>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x5eed);
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Integers in [a, b); a when b <= a.
    int Range(int a, int b);
    // Floats in [a, b] (both ends reachable, as game code expects of a float range).
    float Range(float a, float b);
    // In [0, 1].
    float Value();

private:
    uint64_t state_;
    uint64_t inc_;
};

namespace Random {
RandomSource& Shared();
void Seed(uint64_t seed);
int Range(int a, int b);
float Range(float a, float b);
float Value();
}  // namespace Random

}  // namespace engine
