#pragma once
// The persistent key-value store of integers under text keys. A write returns only once it is
// committed, so whatever a setter stored survives a crash right after it returns.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<int> Get(std::string_view key) const = 0;
    // False (with an error line) when the value could not be committed.
    virtual bool Set(std::string_view key, int value) = 0;
    virtual bool Has(std::string_view key) const = 0;
    virtual bool Delete(std::string_view key) = 0;
    // Every entry, in key order (tools and tests).
    virtual std::map<std::string, int> All() const = 0;

    int GetInt(std::string_view key, int fallback = 0) const { return Get(key).value_or(fallback); }
};

// Keeps everything in memory: tests, and the fallback when no save file can be used.
class MemoryStore : public KeyValueStore {
public:
    std::optional<int> Get(std::string_view key) const override;
    bool Set(std::string_view key, int value) override;
    bool Has(std::string_view key) const override;
    bool Delete(std::string_view key) override;
    std::map<std::string, int> All() const override { return {values_.begin(), values_.end()}; }

private:
    std::map<std::string, int, std::less<>> values_;
};

// The game's view of the store: the store the runtime holds, with every change reported to the
// event log ("store" events).
namespace Prefs {
KeyValueStore& Store();
int GetInt(std::string_view key, int fallback = 0);
bool SetInt(std::string_view key, int value);
bool HasKey(std::string_view key);
bool DeleteKey(std::string_view key);
}  // namespace Prefs

}  // namespace engine
