/*
 * Turns game time and pickups into the run's score and coins, held in memory. AfterManagersInit
 * builds the table of worths from coinsData, so it has to run before AddCoins can find a pickup.
 * Update feeds AddScore only while the player can move.
 */
#include "game/core/score_manager.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "game/core/money.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/level/block_levels_manager.hpp"

namespace Floatwell::Core {

void ScoreManager::AfterManagersInit() {
    scoreDatasDictionary.clear();
    // When a name occurs twice, the later amount wins.
    for (const CoinsData& c : coinsData) scoreDatasDictionary[c.name] = c.amount;
}

void ScoreManager::Update() {
    const RunHooks& run = run_().Hooks();
    if (!run.PlayerCanMove()) return;
    AddScore(engine::Time::deltaTime(), run.PlayerComboNumber());
}

void ScoreManager::AddScore(float gameSeconds, int comboNumber) {
    // The unrounded total is kept, so frames too short to add a whole point still count.
    scoreToDisplay += gameSeconds * static_cast<float>(comboNumber + 1);
    // Halves go to the even neighbour.
    CurrentScore = static_cast<int>(std::nearbyint(scoreToDisplay));
}

void ScoreManager::AddCoins(const std::string& itemTagName) {
    auto it = scoreDatasDictionary.find(itemTagName);
    if (it == scoreDatasDictionary.end()) return;
    int multiplier = 1;
    if (auto* levels = BlockLevelsManager::Instance()) {
        if (BlockLevel* level = levels->CurrentBlockLevel()) {
            switch (level->blockDifficulty) {
                case BlockDifficulty::HARD:
                    multiplier = 3;
                    break;
                case BlockDifficulty::MEDIUM:
                    multiplier = 2;
                    break;
                case BlockDifficulty::EASY:
                    multiplier = 1;
                    break;
            }
        }
    }
    // An amount of 5 on HARD adds 15; with no current level the multiplier stays 1.
    CurrentCoins = Floatwell::Core::AddCoins(CurrentCoins, MultiplyCoins(it->second, multiplier));
}

int ScoreManager::GetRecordScorePerLevel(int levelIndex) const {
    return SaveDataManager::GetLevelScore(levelIndex);
}

}  // namespace Floatwell::Core
