#pragma once
// Keys that exist once per story, level, store, item or quest: the key string of a StaticKey
// field and the decimal text of one or two indices, joined with nothing between them in the
// order of the key table. Every such key of the game is formed here.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace CompositeKey {

// One part of a key: a StaticKey stem, or an index written as plain base-10 text
// (no leading zeros, "-" for a negative value).
class Part {
 public:
  Part(std::string_view stem) : stem_(stem), is_index_(false) {}  // NOLINT(google-explicit-constructor)
  Part(std::int32_t index) : index_(index) {}                    // NOLINT(google-explicit-constructor)
  // Indices are 32-bit; a wider or unsigned value has to be converted by the caller first.
  template <std::integral I>
    requires(!std::same_as<I, std::int32_t>)
  Part(I) = delete;

  void AppendTo(std::string& key) const;

 private:
  std::string_view stem_;
  std::int32_t index_ = 0;
  bool is_index_ = true;
};

// The one joiner every key below uses.
std::string Join(std::initializer_list<Part> parts);

// One function per composite key of the table, named after its field; the parameter order is
// the order in which the parts are joined.
std::string StoryLevelCompleted(std::int32_t story);                     // S + stem
std::string StoryLevelStars(std::int32_t story, std::int32_t level);     // S + stem + L
std::string QuestCompleted(std::int32_t quest);                          // stem + Q
std::string RewardClaimed(std::int32_t quest);                           // stem + Q
std::string ItemBuyStatus(std::int32_t store, std::int32_t item);        // stem + T + I
std::string LastWeaponSelectInInventory(std::int32_t store);             // T + stem
std::string LastLevelIndex(std::int32_t story);                          // S + stem

}  // namespace CompositeKey
