/*
 * Sets the indices and maxima to zero, then stops each step at either end, without wrapping.
 */
#include "game/ui/customization.hpp"

#include <algorithm>

void Customization::Start() {
    hatIndex = floatIndex = pantIndex = shoesIndex = 0;
    maxHatIndex = maxFloatIndex = maxPantIndex = maxShoesIndex = 0;
}

void Customization::Step(int& index, int max, int by) {
    index = std::clamp(index + by, 0, std::max(max, 0));
}
