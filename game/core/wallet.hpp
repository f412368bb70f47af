#pragma once
// Every change of the coin balance goes through here. The new balance and what it pays for (or
// what pays it) go to the save in one commit with the balance's analytics event, so a crash at
// any moment leaves either the whole purchase or none of it, never coins gone and the song or
// item still locked. Balances saturate at kMaxCoins (money.hpp).

#include <string>

#include "game/core/save_batch.hpp"
#include "game/services/analytics_manager.hpp"

namespace Floatwell::Core::Wallet {

// Spends `price` coins and writes `grant` in the same commit. False, with nothing written, when
// the balance is short of the price (or the price is negative) or the save refused the write.
bool Spend(int price, const std::string& reason, const SaveBatch& grant = {});

// Pays `amount` coins into the balance, with `extra` parameters on the event when given.
// Returns the new balance.
int Earn(int amount, const std::string& reason,
         const AnalyticsManager::ParameterList* extra = nullptr);

}  // namespace Floatwell::Core::Wallet
