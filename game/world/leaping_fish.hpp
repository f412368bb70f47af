#pragma once
// A fish that leaps to and fro between its two markers beside the slide, resting a moment in the
// water between leaps. It drives the JumpToObject on the same object.

#include "engine/core/component.hpp"

class JumpToObject;

class LeapingFish : public engine::Behaviour {
public:
    FLOATWELL_COPYABLE(LeapingFish)

    JumpToObject* leap = nullptr;
    float rest = 1.2f;  // seconds in the water between leaps

    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    float resting_ = 0.f;
};
