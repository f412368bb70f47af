#pragma once
// The authored rules of a run that sit on the managers: what each collectable is worth
// (content/coins.json) and the power-ups with their duration, icon, starting stock and price
// (content/power_ups.json). Loaded once at start-up; a bad entry stops start-up with a line that
// names the file and the field.

#include <string>
#include <vector>

#include "game/core/score_manager.hpp"
#include "game/core/state_manager.hpp"

namespace content {

// Throw ContentError naming the file and the field.
std::vector<Floatwell::Core::CoinsData> LoadCoins(const std::string& contentDir);
std::vector<Floatwell::Core::StatePowerUp::PowerUpData> LoadPowerUps(const std::string& contentDir);

struct RunRules {
    std::vector<Floatwell::Core::CoinsData> coins;
    std::vector<Floatwell::Core::StatePowerUp::PowerUpData> powerUps;
};
const RunRules& CurrentRunRules();
void SetCurrentRunRules(RunRules rules);

}  // namespace content
