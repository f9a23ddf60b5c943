/*
 * Builds a key by letting each Part append itself in turn to one string, a stem as it stands and
 * an index as decimal digits. The functions at the end differ only in which parts they pass and in
 * what order; that order is part of the key, so changing it would leave values stored under the
 * old key unread.
 */
#include "profile/composite_key.h"

#include <charconv>

#include "profile/static_key.h"

namespace CompositeKey {

void Part::AppendTo(std::string& key) const {
  if (!is_index_) {
    key += stem_;
    return;
  }
  char digits[12];  // "-2147483648" and room to spare
  const auto result = std::to_chars(digits, digits + sizeof digits, index_);
  // to_chars writes no terminating zero, so result.ptr marks where the text ends: -12 appends
  // three characters.
  key.append(digits, result.ptr);
}

std::string Join(std::initializer_list<Part> parts) {
  std::string key;
  for (const Part& part : parts) part.AppendTo(key);
  return key;
}

std::string StoryLevelCompleted(std::int32_t story) { return Join({story, StaticKey::StoryLevelCompleted}); }
std::string StoryLevelStars(std::int32_t story, std::int32_t level) {
  return Join({story, StaticKey::StoryLevelStars, level});
}
std::string QuestCompleted(std::int32_t quest) { return Join({StaticKey::QuestCompleted, quest}); }
std::string RewardClaimed(std::int32_t quest) { return Join({StaticKey::RewardClaimed, quest}); }
std::string ItemBuyStatus(std::int32_t store, std::int32_t item) { return Join({StaticKey::ItemBuyStatus, store, item}); }
std::string LastWeaponSelectInInventory(std::int32_t store) {
  return Join({store, StaticKey::LastWeaponSelectInInventory});
}
std::string LastLevelIndex(std::int32_t story) { return Join({story, StaticKey::LastLevelIndex}); }

}  // namespace CompositeKey
