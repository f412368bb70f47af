#pragma once
// The coins and the score of the current run. Coins are worth an authored amount per kind of
// collectable times the song's difficulty; the score grows with game time and the combo while
// the player can move. Nothing here is persisted: the finish state banks it.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/initializable.hpp"
#include "game/core/run_owner.hpp"

namespace Floatwell::Core {

struct CoinsData {
    std::string name;  // the spawn identifier of a collectable kind
    int amount = 1;
};

class ScoreManager : public Utils::InitializableSingleton<ScoreManager> {
public:
    static constexpr std::string_view kTypeName = "Floatwell.Core.ScoreManager";

    int CurrentCoins = 0;
    int CurrentScore = 0;
    float scoreToDisplay = 0;
    int coinsToDisplay = 0;
    // How far the run had got (0 to 1) when an obstacle ended it; none while it runs and after
    // a song played to its end. The finish screen tells the player so.
    std::optional<float> crashProgress;
    std::vector<CoinsData> coinsData;
    std::map<std::string, int> scoreDatasDictionary;

    void AfterManagersInit() override;
    void Update() override;

    void AddCoins(const std::string& itemTagName);
    int GetRecordScorePerLevel(int levelIndex) const;
    // Adds one frame's score: game time × (combo + 1), shown as the nearest integer.
    void AddScore(float gameSeconds, int comboNumber);

private:
    // Who is running: the player tells the score whether it may grow.
    RunLink run_;
};

}  // namespace Floatwell::Core
