#pragma once
// A current index per kind of clothes, each moved down or up by one within 0 and its maximum.
// The customisation scene carries it; the screen's controller keeps its own indices.

#include "engine/core/component.hpp"

class Customization : public engine::Behaviour {
public:
    enum class ClothesType { ACCESSORY = 0, FLOAT = 1, PANT = 2, SHOES = 3 };

    int hatIndex = 0, floatIndex = 0, pantIndex = 0, shoesIndex = 0;
    int maxHatIndex = 0, maxFloatIndex = 0, maxPantIndex = 0, maxShoesIndex = 0;

    void Start() override;

    void NextHat() { Step(hatIndex, maxHatIndex, 1); }
    void PreviousHat() { Step(hatIndex, maxHatIndex, -1); }
    void NextFloat() { Step(floatIndex, maxFloatIndex, 1); }
    void PreviousFloat() { Step(floatIndex, maxFloatIndex, -1); }
    void NextPant() { Step(pantIndex, maxPantIndex, 1); }
    void PreviousPant() { Step(pantIndex, maxPantIndex, -1); }
    void NextShoes() { Step(shoesIndex, maxShoesIndex, 1); }
    void PreviousShoes() { Step(shoesIndex, maxShoesIndex, -1); }

private:
    static void Step(int& index, int max, int by);
};
