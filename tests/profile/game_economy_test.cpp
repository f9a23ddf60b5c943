/*
 * Exercises the six balances through the GameEconomy instance that a scene creates, with a
 * recording store underneath, so tests can check both the stored value and the number of writes.
 * Rules shared by the balances run over a table of member pointers; the star limit, 32-bit
 * wrapping and watchers have tests of their own. Tests set a balance directly in the store, which
 * clears the write list, and then call the economy.
 */
#include "profile/game_economy.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets.h"
#include "platform/prefs/pref_store.h"
#include "profile/recording_pref_store.h"
#include "profile/static_key.h"

namespace {

class GameEconomyTest : public ::testing::Test {
 protected:
  // The instance is read only after a step, once the scene's behaviours have been brought up. A
  // failed assertion here keeps the test body from running with a null pointer.
  void SetUp() override {
    e.AddSceneText("Boot", R"({"objects":[{"name":"Economy","behaviours":[{"type":"GameEconomy"}]},
                                          {"name":"Screen","behaviours":[{"type":"UiRect"}]}]})");
    e.LoadScene("Boot");
    e.Step(0.1);
    economy = GameEconomy::instance.get();
    ASSERT_NE(economy, nullptr);
  }
  // The odd fallback tells an absent key from a balance of zero.
  std::int32_t Get(std::string_view key) { return store.GetInt(key, -12345); }
  // Writes straight to the store, bypassing the economy and its watchers, then forgets that write
  // so later counts cover only the operation under test.
  void Set(std::string_view key, std::int32_t value) {
    store.SetInt(key, value);
    store.writes.clear();
  }

  // Must stay declared before the engine, whose configuration holds this store's address. Members
  // are destroyed in reverse order, so the store outlives the engine.
  testing_support::RecordingPrefStore store;
  engine::Engine e{testing_support::ConfigWith(store)};
  GameEconomy* economy = nullptr;
};

// Each balance's three operations, so a test can run over all six and catch one that touches
// the wrong key.
struct Balance {
  std::string_view key;
  void (GameEconomy::*add)(std::int32_t);
  void (GameEconomy::*subtract)(std::int32_t);
  bool (GameEconomy::*check)(std::int32_t) const;
};
const Balance kBalances[] = {
    {StaticKey::Cash, &GameEconomy::AddCash, &GameEconomy::SubtractCash, &GameEconomy::CheckRequiredCash},
    {StaticKey::Medal, &GameEconomy::AddMedal, &GameEconomy::SubtractMedal, &GameEconomy::CheckRequiredMedal},
    {StaticKey::Star, &GameEconomy::AddStar, &GameEconomy::SubtractStar, &GameEconomy::CheckRequiredStar},
    {StaticKey::Grenade, &GameEconomy::AddGrenade, &GameEconomy::SubtractGrenade, &GameEconomy::CheckRequiredGrenade},
    {StaticKey::Health, &GameEconomy::AddHealth, &GameEconomy::SubtractHealth, &GameEconomy::CheckRequiredHealth},
    {StaticKey::Armor, &GameEconomy::AddArmor, &GameEconomy::SubtractArmor, &GameEconomy::CheckRequiredArmor},
};

// Each balance goes 40 + 7 = 47, then 47 - 3 = 44, and the check passes at 44 but fails at 45.
// Exactly two writes, both under the balance's own key, also show that the checks wrote nothing
// and that no other balance was touched. The figures stay below the star limit of 105.
TEST_F(GameEconomyTest, EveryOperationWorksOnItsOwnBalanceOnly) {
  GameEconomy& eco = *economy;
  for (const Balance& b : kBalances) {
    SCOPED_TRACE(std::string(b.key));
    Set(b.key, 40);
    (eco.*b.add)(7);
    (eco.*b.subtract)(3);
    EXPECT_TRUE((eco.*b.check)(44));
    EXPECT_FALSE((eco.*b.check)(45));
    ASSERT_EQ(store.writes.size(), 2u);
    EXPECT_EQ(store.writes[0], (testing_support::PrefWrite{std::string(b.key), 47}));
    EXPECT_EQ(store.writes[1], (testing_support::PrefWrite{std::string(b.key), 44}));
  }
}

// Nothing is set beforehand, so the checks meet keys that don't exist. The addition then starts
// from zero as well, giving 0 + 3 = 3.
TEST_F(GameEconomyTest, AbsentBalanceReadsZero) {
  const GameEconomy& eco = *economy;
  for (const Balance& b : kBalances) {
    SCOPED_TRACE(std::string(b.key));
    EXPECT_TRUE((eco.*b.check)(0));
    EXPECT_FALSE((eco.*b.check)(1));
  }
  economy->AddMedal(3);
  EXPECT_EQ(Get(StaticKey::Medal), 3);
}

TEST_F(GameEconomyTest, CheckPassesAtEqualityAndWritesNothing) {
  Set(StaticKey::Cash, 200);
  EXPECT_TRUE(economy->CheckRequiredCash(200));
  EXPECT_FALSE(economy->CheckRequiredCash(201));
  // A negative requirement isn't rejected; it is compared like any other, and 200 is at least -5.
  EXPECT_TRUE(economy->CheckRequiredCash(-5));
  EXPECT_TRUE(store.writes.empty());
}

// There is no floor at zero and no sign check: 0 - 1 stores -1, adding -50 to 200 leaves 150, and
// subtracting -25 raises that to 175.
TEST_F(GameEconomyTest, NegativeAmountsAndResultsAreWritten) {
  Set(StaticKey::Health, 0);
  economy->SubtractHealth(1);
  EXPECT_EQ(Get(StaticKey::Health), -1);
  Set(StaticKey::Cash, 200);
  economy->AddCash(-50);
  EXPECT_EQ(Get(StaticKey::Cash), 150);
  economy->SubtractCash(-25);
  EXPECT_EQ(Get(StaticKey::Cash), 175);
}

// Signed overflow is undefined in C++, so plain int32 arithmetic could not promise these results.
// Example: INT32_MAX - INT32_MIN is 4294967295, which is -1 in 32 bits.
TEST_F(GameEconomyTest, SumsPastThe32BitRangeWrap) {
  struct Case {
    std::int32_t start, amount;
    bool add;
    std::int32_t expected;
  } const cases[] = {
      {INT32_MAX, 1, true, INT32_MIN},
      {INT32_MIN, 1, false, INT32_MAX},
      {INT32_MIN, -1, true, INT32_MAX},
      {INT32_MAX, INT32_MIN, false, -1},
      {0, INT32_MIN, false, INT32_MIN},
  };
  for (const auto& c : cases) {
    Set(StaticKey::Cash, c.start);
    if (c.add) economy->AddCash(c.amount);
    else economy->SubtractCash(c.amount);
    EXPECT_EQ(Get(StaticKey::Cash), c.expected) << c.start << (c.add ? " + " : " - ") << c.amount;
  }
}

// An addition that would pass 105 is dropped whole, not cut down to fit: 103 + 2 is stored, 103 +
// 3 leaves 103. In the last row the true sum lies below the limit, but in 32 bits it would wrap to
// INT32_MAX, and that addition is dropped too.
TEST_F(GameEconomyTest, StarsAreAddedOnlyUpToTheLimit) {
  struct Case {
    std::int32_t start, added, expected;
    bool written;
  } const cases[] = {
      {103, 2, 105, true},
      {103, 3, 103, false},  // not raised to 105 either
      {105, 1, 105, false},
      {105, 0, 105, true},
      {0, -4, -4, true},
      {105, INT32_MAX, 105, false},  // a wrapped sum would slip under the limit
      {INT32_MIN, -1, INT32_MIN, false},
  };
  for (const auto& c : cases) {
    Set(StaticKey::Star, c.start);
    economy->AddStar(c.added);
    EXPECT_EQ(Get(StaticKey::Star), c.expected) << c.start << " + " << c.added;
    // The value alone can't tell 105 + 0, which is written, from 105 + 1, which is refused; the
    // write count does.
    EXPECT_EQ(store.writes.size(), c.written ? 1u : 0u) << c.start << " + " << c.added;
  }
}

// The limit belongs to AddStar alone, so subtracting -10 carries the balance from 105 to 115.
TEST_F(GameEconomyTest, SubtractingStarsHasNoLimit) {
  Set(StaticKey::Star, 105);
  economy->SubtractStar(-10);
  EXPECT_EQ(Get(StaticKey::Star), 115);
}

// A watcher (the menu's balance redraw) runs after every operation that writes a balance, with
// the new value already stored, and never for a mere check; once its owner is gone it is not run.
TEST_F(GameEconomyTest, WatchersSeeEveryBalanceChangeWhileTheirOwnerLives) {
  engine::GameObject* screen = e.Find("Screen");
  ASSERT_NE(screen, nullptr);
  std::vector<std::int32_t> seen;
  std::string_view watched;
  GameEconomy& eco = *economy;
  // The watcher is tied to the UiRect on the Screen object. It captures the watched key by
  // reference, so one registration serves every balance in the loop below.
  eco.WatchBalances(screen->Get<engine::UiRect>()->SelfRef<engine::Behaviour>(),
                    [&] { seen.push_back(store.GetInt(watched, -1)); });
  for (const Balance& b : kBalances) {
    SCOPED_TRACE(std::string(b.key));
    Set(b.key, 10);
    watched = b.key;
    seen.clear();
    (eco.*b.add)(2);
    (eco.*b.subtract)(5);
    EXPECT_TRUE((eco.*b.check)(1));
    // 10 + 2 = 12, then 12 - 5 = 7: one call for each write, reading the value already stored, and
    // none for the check.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{12, 7}));
  }
  seen.clear();
  eco.BalancesChanged();
  EXPECT_EQ(seen.size(), 1u) << "a change announced by other code";

  // The owner's destruction gets a frame before the economy writes again.
  e.Destroy(*screen);
  e.Step(0.1);
  seen.clear();
  economy->AddCash(1);
  EXPECT_TRUE(seen.empty()) << "the owner is gone";
}

}  // namespace
