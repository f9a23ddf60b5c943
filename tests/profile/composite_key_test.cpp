/*
 * Pins the exact text of the preference keys, because a balance or setting stored under one
 * spelling can't be read back under another. Plain keys are compared with literals; built keys run
 * through one table of indices reaching from INT32_MIN to INT32_MAX. The last two tests compare
 * built keys with each other, to show which pairs of indices stay apart and which fall together.
 * No store or engine takes part.
 */
#include "profile/composite_key.h"

#include <gtest/gtest.h>

#include <climits>

#include "profile/static_key.h"

namespace {

TEST(StaticKey, EachKeyIsItsOwnName) {
  EXPECT_EQ(StaticKey::Cash, "Cash");
  EXPECT_EQ(StaticKey::OryxPrimaryWeapon, "OryxPrimaryWeapon");
  EXPECT_EQ(StaticKey::AIMSensitivity, "AIMSensitivity");
  EXPECT_EQ(StaticKey::LastWeaponSelectInInventory, "LastWeaponSelectInInventory");
}

struct KeyCase {
  const char* what;
  std::string key;
  const char* expected;
};

TEST(CompositeKey, JoinsDecimalTextInTableOrder) {
  const KeyCase cases[] = {
      {"story before stem", CompositeKey::StoryLevelCompleted(2), "2StoryLevelCompleted"},
      {"multi-digit story", CompositeKey::LastLevelIndex(10), "10LastLevelIndex"},
      {"stem between story and level", CompositeKey::StoryLevelStars(1, 12), "1StoryLevelStars12"},
      {"quest after stem", CompositeKey::QuestCompleted(3), "QuestCompleted3"},
      {"multi-digit quest", CompositeKey::RewardClaimed(105), "RewardClaimed105"},
      {"store then item after stem", CompositeKey::ItemBuyStatus(0, 3), "ItemBuyStatus03"},
      {"store before stem", CompositeKey::LastWeaponSelectInInventory(2), "2LastWeaponSelectInInventory"},
      {"negative item", CompositeKey::ItemBuyStatus(0, -1), "ItemBuyStatus0-1"},
      {"negative story", CompositeKey::StoryLevelStars(-3, 0), "-3StoryLevelStars0"},
      {"zero has one digit", CompositeKey::QuestCompleted(0), "QuestCompleted0"},
      {"most negative index", CompositeKey::QuestCompleted(INT32_MIN), "QuestCompleted-2147483648"},
      {"largest index", CompositeKey::LastLevelIndex(INT32_MAX), "2147483647LastLevelIndex"},
      {"the joiner itself", CompositeKey::Join({StaticKey::Cash, 7, StaticKey::Star, -70}), "Cash7Star-70"},
  };
  // The key is a std::string, so this compares characters even though the expected side is a bare
  // pointer.
  for (const auto& c : cases) EXPECT_EQ(c.key, c.expected) << c.what;
}

// Here the stem separates the numbers: 1StoryLevelStars12 against 11StoryLevelStars2. Written side
// by side, both pairs would read 112.
TEST(CompositeKey, StemKeepsStarKeysOfDifferentStoriesApart) {
  EXPECT_NE(CompositeKey::StoryLevelStars(1, 12), CompositeKey::StoryLevelStars(11, 2));
}

TEST(CompositeKey, StoreAndItemShareKeysOnceThereAreTenStores) {
  // Nothing stands between T and I: store 1 item 11 and store 11 item 1 are one key.
  EXPECT_EQ(CompositeKey::ItemBuyStatus(1, 11), CompositeKey::ItemBuyStatus(11, 1));
  // With single digits the order of the two numbers is enough: ItemBuyStatus12 against
  // ItemBuyStatus21.
  EXPECT_NE(CompositeKey::ItemBuyStatus(1, 2), CompositeKey::ItemBuyStatus(2, 1));
}

}  // namespace
