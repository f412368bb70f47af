/*
 * Indexes the holder's direct children by their world positions at the moment Init runs. Children
 * added or moved afterwards are not picked up until Init runs again and rebuilds both lists.
 */
#include "game/spawning/items_keeper.hpp"

#include <algorithm>

#include "game/spawning/block.hpp"

void ItemsKeeper::Init() {
    engine::GameObject* parent = gameObject().parent();
    block = parent ? parent->GetComponent<Block>() : nullptr;
    items.clear();
    itemsByZ.clear();
    for (const auto& child : gameObject().children()) items.push_back(child.get());
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(), [](engine::GameObject* a, engine::GameObject* b) {
        return a->transform().position().z < b->transform().position().z;
    });
    // The cast cuts towards zero: z 12.9 goes to group 12, while -0.5 and 0.5 share group 0.
    for (engine::GameObject* item : items)
        itemsByZ[static_cast<int32_t>(item->transform().position().z)].push_back(item);
    for (auto& [z, group] : itemsByZ)
        std::stable_sort(group.begin(), group.end(),
                         [](engine::GameObject* a, engine::GameObject* b) {
                             return a->transform().position().x < b->transform().position().x;
                         });
}

void ItemsKeeper::OnCloned(const engine::CloneMap& map) {
    block = map.Remap(block);
    for (auto& item : items) item = map.Remap(item);
    // Only the pointers change; the keys remain the whole z values of the object copied from.
    for (auto& [z, group] : itemsByZ)
        for (auto& item : group) item = map.Remap(item);
}
