/*
 * Scrambles a stepped 64-bit state into repeatable numbers, and seeds a case directly without
 * running the ones before it.
 */
#include "mutation.hpp"

namespace drill {

uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t CaseSeed(uint64_t seed, uint64_t index) {
    Rng rng(seed ^ (index * 0xd1342543de82ef95ull));
    return rng.Next();
}

}  // namespace drill
