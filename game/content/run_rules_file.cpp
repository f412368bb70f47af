#include "game/content/run_rules_file.hpp"

#include <set>

#include "engine/core/message_text.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/json_file.hpp"

namespace content {

using Floatwell::Core::CoinsData;
using Floatwell::Core::PowerUpType;
using Floatwell::Core::StateManager;
using Floatwell::Core::StatePowerUp;

namespace {
RunRules g_rules;

int NonNegative(const Fields& e, std::string_view key) {
    const int v = e.Int(key);
    if (v < 0) e.Fail(key, "must be 0 or more, not " + std::to_string(v));
    return v;
}

// A run adds a coin's amount, times up to 3 for the hard levels, once per coin taken: kept far
// enough below the int limit that no run's total can wrap.
constexpr int kMostCoinAmount = 1000;
}  // namespace

std::vector<CoinsData> LoadCoins(const std::string& contentDir) {
    const std::string file = engine::paths::JoinPath(contentDir, "coins.json");
    auto doc = LoadJsonFile(file);
    Fields list = Fields(doc, file).Array("coinsData");
    std::vector<CoinsData> out;
    std::set<std::string> seen;
    for (size_t i = 0; i < list.Size(); ++i) {
        Fields e = list.At(i);
        CoinsData c;
        c.name = e.String("name");
        if (c.name.empty())
            e.Fail("name", "is empty; it must be a collectable's spawn name such as \"COIN\"");
        // The score looks coins up by name: a second entry would silently lose to the first.
        if (!seen.insert(c.name).second)
            e.Fail("name", "\"" + engine::Excerpt(c.name) + "\" is listed twice");
        c.amount = NonNegative(e, "amount");
        if (c.amount > kMostCoinAmount)
            e.Fail("amount", "must be at most " + std::to_string(kMostCoinAmount) + ", not " +
                                 std::to_string(c.amount));
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<StatePowerUp::PowerUpData> LoadPowerUps(const std::string& contentDir) {
    const std::string file = engine::paths::JoinPath(contentDir, "power_ups.json");
    auto doc = LoadJsonFile(file);
    Fields list = Fields(doc, file).Array("powerUpsData");
    // Each entry owns one stored stock and one stored flag, and there are four of each.
    if (list.Size() > StateManager::kMaxPowerUps)
        list.FailHere("lists " + std::to_string(list.Size()) +
                      " power-ups; the save keeps the stock of at most " +
                      std::to_string(StateManager::kMaxPowerUps));
    std::vector<StatePowerUp::PowerUpData> out;
    std::set<PowerUpType> seen;
    for (size_t i = 0; i < list.Size(); ++i) {
        Fields e = list.At(i);
        StatePowerUp::PowerUpData d;
        auto type = Floatwell::Core::ParsePowerUpType(e.String("powerUpType"));
        if (!type || *type == PowerUpType::NONE) e.Fail("powerUpType", "expected DESTROY_OBJECTS");
        if (!seen.insert(*type).second)
            e.Fail("powerUpType",
                   "\"" + engine::Excerpt(e.String("powerUpType")) + "\" is listed twice");
        d.powerUpType = *type;
        d.timeToDisable = NonNegative(e, "timeToDisable");
        d.powerUpSprite = e.String("powerUpSprite");
        d.initialAmount = NonNegative(e, "initialAmount");
        d.buyPrice = NonNegative(e, "buyPrice");
        out.push_back(std::move(d));
    }
    return out;
}

const RunRules& CurrentRunRules() {
    return g_rules;
}
void SetCurrentRunRules(RunRules rules) {
    g_rules = std::move(rules);
}

}  // namespace content
