/*
 * Backs PrefStore::InMemory with a sorted map that lives and dies with its store, so a new store
 * starts empty and two stores share nothing.
 */
#include "platform/prefs/pref_store.h"
#include "platform/prefs/value_map.h"

namespace prefs {
namespace {

// Reads and writes in memory only; what game-code tests use.
class MemoryPrefStore final : public PrefStore {
 public:
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
    return LookupOr(values_, key, fallback);
  }
  void SetInt(std::string_view key, std::int32_t value) override { Put(key, value); }
  float GetFloat(std::string_view key, float fallback) const override { return LookupOr(values_, key, fallback); }
  void SetFloat(std::string_view key, float value) override { Put(key, value); }
  void Sync() override {}
  std::map<std::string, Value, std::less<>> Entries() const override { return values_; }

 private:
  // A key holds one value of either type: SetFloat after SetInt replaces the int. The key is
  // copied into a string only when it is new.
  void Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), value);
    else it->second = value;
  }
  ValueMap values_;
};

}  // namespace

std::unique_ptr<PrefStore> PrefStore::InMemory() { return std::make_unique<MemoryPrefStore>(); }

}  // namespace prefs
