#pragma once
// The profile in memory: every key with its value and the number of the write that gave it.
//
// A launch fills it from the snapshot, whose keys come sorted: they go into one sorted block (the
// key bytes side by side, a fixed-size entry each), which costs a copy and no allocation per key,
// so a profile of a million keys opens in tens of milliseconds. Keys first written after that live
// in a small tree beside the block. A key is in exactly one of the two.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/value_map.h"

namespace prefs {

struct StoredValue {
  std::uint64_t write_number = 0;
  std::uint32_t bits = 0;
  std::uint8_t type = 0;  // kTypeInt or kTypeFloat
};

class ProfileTable {
 public:
  // Takes the value unless the key already holds one from a later write: whatever order files
  // are read in, an older value never replaces a newer one. The key's slot, valid until the next
  // key is added.
  StoredValue* Merge(std::string_view key, const Value& value, std::uint64_t write_number);
  // The game's own write: always the newest.
  void Set(std::string_view key, const Value& value, std::uint64_t write_number);
  const StoredValue* Find(std::string_view key) const;
  // Room for a snapshot of `entries` keys of `key_bytes` in all, read next.
  void Reserve(std::size_t entries, std::size_t key_bytes);

  std::size_t size() const { return block_.size() + added_.size(); }
  bool empty() const { return size() == 0; }
  std::uint64_t KeyBytes() const { return keys_.size() + added_key_bytes_; }
  // Every key in ascending order.
  void ForEach(const std::function<void(std::string_view, const StoredValue&)>& visit) const;
  ValueMap ToValueMap() const;

 private:
  struct Entry {
    std::uint32_t key_at;
    std::uint16_t key_size;
    StoredValue stored;
  };
  std::string_view KeyOf(const Entry& e) const { return std::string_view(keys_).substr(e.key_at, e.key_size); }
  StoredValue* FindMutable(std::string_view key);
  StoredValue* Insert(std::string_view key, const StoredValue& stored);

  std::string keys_;
  std::vector<Entry> block_;  // ascending keys
  std::map<std::string, StoredValue, std::less<>> added_;
  std::uint64_t added_key_bytes_ = 0;
};

Value ValueOf(const StoredValue& stored);

}  // namespace prefs
