#include "platform/prefs/profile_table.h"

#include <algorithm>

#include "platform/prefs/record_codec.h"

namespace prefs {

Value ValueOf(const StoredValue& stored) { return ValueFrom(stored.type, stored.bits); }

StoredValue* ProfileTable::FindMutable(std::string_view key) {
  const auto it = std::lower_bound(block_.begin(), block_.end(), key,
                                   [this](const Entry& e, std::string_view k) { return KeyOf(e) < k; });
  if (it != block_.end() && KeyOf(*it) == key) return &it->stored;
  const auto added = added_.find(key);
  return added == added_.end() ? nullptr : &added->second;
}

const StoredValue* ProfileTable::Find(std::string_view key) const {
  return const_cast<ProfileTable*>(this)->FindMutable(key);
}

StoredValue* ProfileTable::Insert(std::string_view key, const StoredValue& stored) {
  // Keys arriving in ascending order (a snapshot being read) extend the block; any other goes
  // to the tree. The block's sizes and offsets are 16 and 32 bits, beyond any record's key and
  // the largest profile file.
  const bool fits = key.size() <= UINT16_MAX && keys_.size() + key.size() <= UINT32_MAX;
  if (fits && (block_.empty() || KeyOf(block_.back()) < key)) {
    block_.push_back({static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint16_t>(key.size()), stored});
    keys_.append(key);
    return &block_.back().stored;
  }
  added_key_bytes_ += key.size();
  return &added_.emplace(std::string(key), stored).first->second;
}

StoredValue* ProfileTable::Merge(std::string_view key, const Value& value, std::uint64_t write_number) {
  const StoredValue stored{write_number, BitsOf(value), TypeOf(value)};
  // A snapshot's keys come in ascending order: one past the block's last cannot be in the block,
  // so it costs no search there.
  if ((block_.empty() || KeyOf(block_.back()) < key) && (added_.empty() || !added_.count(key))) return Insert(key, stored);
  StoredValue* found = FindMutable(key);
  if (!found) return Insert(key, stored);
  if (found->write_number <= write_number) *found = stored;
  return found;
}

void ProfileTable::Set(std::string_view key, const Value& value, std::uint64_t write_number) {
  const StoredValue stored{write_number, BitsOf(value), TypeOf(value)};
  if (StoredValue* found = FindMutable(key)) {
    *found = stored;
    return;
  }
  Insert(key, stored);
}

void ProfileTable::Reserve(std::size_t entries, std::size_t key_bytes) {
  block_.reserve(entries);
  keys_.reserve(key_bytes);
}

void ProfileTable::ForEach(const std::function<void(std::string_view, const StoredValue&)>& visit) const {
  auto block = block_.begin();
  auto added = added_.begin();
  while (block != block_.end() || added != added_.end()) {
    if (added == added_.end() || (block != block_.end() && KeyOf(*block) < std::string_view(added->first))) {
      visit(KeyOf(*block), block->stored);
      ++block;
    } else {
      visit(added->first, added->second);
      ++added;
    }
  }
}

ValueMap ProfileTable::ToValueMap() const {
  ValueMap out;
  ForEach([&out](std::string_view key, const StoredValue& stored) { out.emplace_hint(out.end(), key, ValueOf(stored)); });
  return out;
}

}  // namespace prefs
