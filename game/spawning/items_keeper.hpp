#pragma once
// The component on a block's "items" child: the parent of the items laid out on the block. It
// can also index authored anchor objects under it by line (world z) and lane (world x).

#include <map>
#include <vector>

#include "engine/core/component.hpp"

class Block;

class ItemsKeeper : public engine::Component {
public:
    FLOATWELL_COPYABLE(ItemsKeeper)

    std::vector<engine::GameObject*> items;
    std::map<int32_t, std::vector<engine::GameObject*>> itemsByZ;
    Block* block = nullptr;

    // Indexes the holder's children: sorted by world z, grouped by whole z, each group by x.
    void Init();
    void OnCloned(const engine::CloneMap& map) override;
};
