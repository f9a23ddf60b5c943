/*
 * Checks what the first-run record writes into an empty, a half-filled and an already created
 * profile. Each test prepares a recording store, clears the writes its own preparation made,
 * starts an application on it and compares what was written. The store outlives each start, so
 * starting twice on one store plays the part of a relaunch.
 */
#include "profile/create_player_record.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "profile/composite_key.h"
#include "profile/recording_pref_store.h"
#include "profile/static_key.h"

namespace {

using testing_support::PrefWrite;
using testing_support::RecordingPrefStore;

constexpr const char* kSplash = R"({"objects":[{"name":"Profile","behaviours":[{"type":"CreatePlayerRecord"}]}]})";

// One application start: the scene with the first-run record, run for a few frames.
void StartApplication(RecordingPrefStore& store) {
  // The engine is local and dies at the end of this function; only the store carries anything over
  // to the next start.
  engine::Engine e(testing_support::ConfigWith(store));
  e.AddSceneText("Splash", kSplash);
  e.LoadScene("Splash");
  for (int i = 0; i < 3; ++i) e.Step(0.1);
}

// The list is compared in order and entry by entry, so an additional, missing or moved write fails
// the test. Only the owned item's key varies.
std::vector<PrefWrite> StartingProfile(const std::string& owned_item_key) {
  return {
      {"GameFirstRun", 1},
      {"Cash", 200},
      {"Medal", 5},
      {"Star", 0},
      {"Grenade", 5},
      {"Health", 2},
      {"Armor", 2},
      {"TotalEnemyKillShot", 0},
      {"TotalEnemyKillHeadShot", 0},
      {"ShotAccuracy", 0.0f},
      {"LongestShot", 0.0f},
      {"GamePlayTime", 0},
      {owned_item_key, 1},
      {"OryxPrimaryWeapon", 2},
      {"OryxSecondaryWeapon", -1},
  };
}

TEST(CreatePlayerRecord, FreshDeviceGetsTheStartingProfileInOrderOnce) {
  RecordingPrefStore store;
  StartApplication(store);
  // With no selection stored, store 0 and item 0 are the ones owned, hence the key ending in 00.
  EXPECT_EQ(store.writes, StartingProfile("ItemBuyStatus00"));
  // Values are written with their own types: the two statistics are floats, play time an int.
  EXPECT_EQ(store.GetFloat(StaticKey::ShotAccuracy, -1.0f), 0.0f);
  // The fallbacks differ from the expected values, so an absent key can't pass for a stored one.
  EXPECT_EQ(store.GetInt(StaticKey::GamePlayTime, -1), 0);
  EXPECT_EQ(store.GetInt(StaticKey::OryxSecondaryWeapon, 4), -1);

  store.writes.clear();
  StartApplication(store);
  EXPECT_TRUE(store.writes.empty());
}

TEST(CreatePlayerRecord, OwnsTheItemSelectedInTheInventory) {
  RecordingPrefStore store;
  store.SetInt(StaticKey::LastWeaponTypeSelected, 1);
  store.SetInt(CompositeKey::LastWeaponSelectInInventory(1), 12);
  store.writes.clear();
  StartApplication(store);
  // Store 1 is the selected type and 1LastWeaponSelectInInventory holds 12, so the owned key is
  // ItemBuyStatus followed by 1 and 12.
  EXPECT_EQ(store.writes, StartingProfile("ItemBuyStatus112"));
}

TEST(CreatePlayerRecord, AnyNonZeroFirstRunFlagIsACreatedProfile) {
  for (const std::int32_t flag : {1, 2, -1, INT32_MIN}) {
    RecordingPrefStore store;
    store.SetInt(StaticKey::GameFirstRun, flag);
    store.writes.clear();
    StartApplication(store);
    EXPECT_TRUE(store.writes.empty()) << "GameFirstRun " << flag;
  }
}

TEST(CreatePlayerRecord, ZeroFirstRunFlagIsNoProfileYet) {
  RecordingPrefStore store;
  store.SetInt(StaticKey::GameFirstRun, 0);
  store.writes.clear();
  StartApplication(store);
  // A stored 0 counts like an absent flag, so all fifteen entries of the starting profile are
  // written, the flag included.
  EXPECT_EQ(store.writes.size(), 15u);
}

}  // namespace
