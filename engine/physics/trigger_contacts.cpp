#include "engine/physics/trigger_contacts.hpp"

#include <algorithm>

namespace engine {

uint64_t TriggerContacts::Key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

void TriggerContacts::BeginStep() {
    next_.clear();
    enters_.clear();
    colliderStart_ = 0;
}

bool TriggerContacts::WasTouching(uint32_t idA, uint32_t idB) const {
    return std::binary_search(touching_.begin(), touching_.end(), Key(idA, idB));
}

void TriggerContacts::Met(int slotA, uint32_t idA, int slotB, uint32_t idB, float fraction) {
    if (WasTouching(idA, idB)) return;
    const uint64_t key = Key(idA, idB);
    // Two bodies meet each other from both sides; the pair is entered once.
    for (const TriggerEnter& e : enters_)
        if (Key(e.idA, e.idB) == key) return;
    enters_.push_back({slotA, idA, slotB, idB, fraction});
}

void TriggerContacts::Touching(uint32_t idA, uint32_t idB) {
    next_.push_back(Key(idA, idB));
}

void TriggerContacts::EndBodyCollider() {
    // Insertion sort: a handful of entries and no buffer. Equal fractions (two volumes met at
    // once, or overlaps found where the body now is) go in the order the colliders were enabled.
    auto before = [](const TriggerEnter& x, const TriggerEnter& y) {
        return x.fraction < y.fraction || (x.fraction == y.fraction && x.idB < y.idB);
    };
    for (size_t i = colliderStart_ + 1; i < enters_.size(); ++i) {
        TriggerEnter e = enters_[i];
        size_t j = i;
        while (j > colliderStart_ && before(e, enters_[j - 1])) {
            enters_[j] = enters_[j - 1];
            --j;
        }
        enters_[j] = e;
    }
    colliderStart_ = enters_.size();
}

void TriggerContacts::EndStep() {
    std::sort(next_.begin(), next_.end());
    next_.erase(std::unique(next_.begin(), next_.end()), next_.end());
    touching_.swap(next_);
}

}  // namespace engine
