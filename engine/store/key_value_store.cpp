/*
 * Implements the in-memory store and the Prefs functions, which pass each call to the runtime's
 * current store. Writes and deletes made through Prefs also emit store events; calling the store
 * directly bypasses that.
 */
#include "engine/store/key_value_store.hpp"

#include "engine/core/event_log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

std::optional<int> MemoryStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

WriteOutcome MemoryStore::SetAll(std::span<const KeyValue> entries) {
    // Entries go in order, so the last value of a repeated key wins. The key is copied into a
    // string because the entry only views its text.
    for (const KeyValue& e : entries) values_.insert_or_assign(std::string(e.key), e.value);
    return WriteOutcome::Committed;
}

bool MemoryStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

bool MemoryStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

namespace Prefs {
KeyValueStore& Store() { return Runtime::Current().store(); }
int GetInt(std::string_view key, int fallback) { return Store().GetInt(key, fallback); }
bool SetInt(std::string_view key, int value) {
    const KeyValue entry{key, value};
    return SetInts({&entry, 1}) == WriteOutcome::Committed;
}
WriteOutcome SetInts(std::span<const KeyValue> entries) {
    const WriteOutcome outcome = Store().SetAll(entries);
    // One event per entry, so a key given twice is reported twice.
    for (const KeyValue& e : entries)
        events::Event(events::EventKind::STORE).Field("key", e.key).Field("value", e.value).Emit();
    return outcome;
}
bool HasKey(std::string_view key) { return Store().Has(key); }
bool DeleteKey(std::string_view key) {
    bool existed = Store().Delete(key);
    // Deleting an absent key reports nothing; a null value marks a removal.
    if (existed)
        events::Event(events::EventKind::STORE).Field("key", key).Field("value", nullptr).Emit();
    return existed;
}
}  // namespace Prefs

}  // namespace engine
