#pragma once
// The persistent key-value store of integers under text keys. A write returns only once it is
// committed, so whatever a setter stored survives a crash right after it returns.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// One entry of a write.
struct KeyValue {
    std::string_view key;
    int value;
};

// What became of a write.
enum class WriteOutcome {
    Committed,       // the store holds it for good
    KeptForSession,  // the store cannot write its file; it holds the values until the app ends
    Failed,          // nothing of it was written (an error line says why)
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<int> Get(std::string_view key) const = 0;
    // Every entry in one commit: a crash at any moment leaves all of them or none of them, so
    // coins spent and what they bought are never split. A key given twice keeps its last value.
    virtual WriteOutcome SetAll(std::span<const KeyValue> entries) = 0;
    virtual bool Has(std::string_view key) const = 0;
    virtual bool Delete(std::string_view key) = 0;
    // Every entry, in key order (tools and tests).
    virtual std::map<std::string, int> All() const = 0;

    // True once the value is committed.
    bool Set(std::string_view key, int value) {
        const KeyValue entry{key, value};
        return SetAll({&entry, 1}) == WriteOutcome::Committed;
    }
    int GetInt(std::string_view key, int fallback = 0) const { return Get(key).value_or(fallback); }
};

// Keeps everything in memory: tests, and the fallback when no save file can be used.
class MemoryStore : public KeyValueStore {
public:
    std::optional<int> Get(std::string_view key) const override;
    WriteOutcome SetAll(std::span<const KeyValue> entries) override;
    bool Has(std::string_view key) const override;
    bool Delete(std::string_view key) override;
    std::map<std::string, int> All() const override { return {values_.begin(), values_.end()}; }

private:
    std::map<std::string, int, std::less<>> values_;
};

// The game's view of the store: the store the runtime holds, with every change reported to the
// event log ("store" events, one per key written).
namespace Prefs {
KeyValueStore& Store();
int GetInt(std::string_view key, int fallback = 0);
bool SetInt(std::string_view key, int value);
// Several entries in one commit (see KeyValueStore::SetAll).
WriteOutcome SetInts(std::span<const KeyValue> entries);
bool HasKey(std::string_view key);
bool DeleteKey(std::string_view key);
}  // namespace Prefs

}  // namespace engine
