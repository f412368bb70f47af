/*
 * Changes the stored coin balance: reads it, works out the new amount and writes it through
 * SaveDataManager.
 */
#include "game/core/wallet.hpp"

#include "game/core/money.hpp"
#include "game/core/save_data_manager.hpp"

namespace Floatwell::Core::Wallet {

bool Spend(int price, const std::string& reason, const SaveBatch& grant) {
    const int have = SaveDataManager::GetData(INT_Data::COINS);
    // A negative price would raise the balance, so it is refused.
    if (price < 0 || have < price) return false;
    SaveBatch purchase;
    purchase.Set(INT_Data::COINS, ClampCoins(int64_t{have} - price)).Add(grant);
    return SaveDataManager::Commit(purchase, reason, false, nullptr);
}

int Earn(int amount, const std::string& reason, const AnalyticsManager::ParameterList* extra) {
    const int balance = AddCoins(SaveDataManager::GetData(INT_Data::COINS), amount);
    SaveDataManager::SetData(INT_Data::COINS, balance, reason, extra != nullptr, extra);
    // Reads the balance back, so the caller gets what the save holds.
    return SaveDataManager::GetData(INT_Data::COINS);
}

}  // namespace Floatwell::Core::Wallet
