#pragma once
// Several entries of the save written in one commit: whatever happens to the game meanwhile, the
// save then holds all of them or none. A purchase builds one with what it grants, so coins never
// leave without what they bought (see wallet.hpp).

#include <utility>
#include <vector>

#include "game/core/save_keys.hpp"

class SaveBatch {
public:
    SaveBatch& Set(INT_Data id, int value) {
        integers_.emplace_back(id, value);
        return *this;
    }
    SaveBatch& Set(BOOL_Data id, bool value) {
        booleans_.emplace_back(id, value);
        return *this;
    }
    // The unlock of the level at `index` of the song list.
    SaveBatch& SetLevelPurchased(int index, bool value) {
        levels_.emplace_back(index, value);
        return *this;
    }
    // Everything of `more`, after what this batch holds.
    SaveBatch& Add(const SaveBatch& more) {
        integers_.insert(integers_.end(), more.integers_.begin(), more.integers_.end());
        booleans_.insert(booleans_.end(), more.booleans_.begin(), more.booleans_.end());
        levels_.insert(levels_.end(), more.levels_.begin(), more.levels_.end());
        return *this;
    }

private:
    friend class SaveDataManager;
    std::vector<std::pair<INT_Data, int>> integers_;
    std::vector<std::pair<BOOL_Data, bool>> booleans_;
    std::vector<std::pair<int, bool>> levels_;
};
