#pragma once
// A scripted fade: step i fades to colors[i] over durations[i], then waits waits[i].

#include <vector>

#include "engine/render/material.hpp"

namespace Floatwell::Utils {

struct FadeData {
    std::vector<engine::Color> colors;
    std::vector<float> durations;
    std::vector<float> waits;

    // The whole sequence's length: every step's fade and wait.
    float Duration() const {
        float total = 0;
        for (size_t i = 0; i < durations.size(); ++i) total += durations[i] + (i < waits.size() ? waits[i] : 0.f);
        return total;
    }
};

}  // namespace Floatwell::Utils
