#pragma once
// An in-memory preference store that also keeps every write in order, for tests that care
// which keys were written and when.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"

namespace testing_support {

struct PrefWrite {
  std::string key;
  prefs::Value value;
  bool operator==(const PrefWrite&) const = default;
};

class RecordingPrefStore final : public prefs::PrefStore {
 public:
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override { return inner_->GetInt(key, fallback); }
  void SetInt(std::string_view key, std::int32_t value) override {
    writes.push_back({std::string(key), value});
    inner_->SetInt(key, value);
  }
  float GetFloat(std::string_view key, float fallback = 0.0f) const override { return inner_->GetFloat(key, fallback); }
  void SetFloat(std::string_view key, float value) override {
    writes.push_back({std::string(key), value});
    inner_->SetFloat(key, value);
  }
  void Sync() override {}
  std::map<std::string, prefs::Value, std::less<>> Entries() const override { return inner_->Entries(); }

  std::vector<PrefWrite> writes;

 private:
  std::unique_ptr<prefs::PrefStore> inner_ = prefs::PrefStore::InMemory();
};

// An engine configuration that uses `store` as the profile.
inline engine::EngineConfig ConfigWith(prefs::PrefStore& store) {
  engine::EngineConfig config;
  config.prefs = &store;
  return config;
}

}  // namespace testing_support
