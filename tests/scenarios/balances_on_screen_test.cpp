// Every payment on the shipped menu (rewarded videos, purchases, a quest's claim), made on the
// screen where a player makes it: afterwards every balance on screen is the profile's, on the
// screen that stays open and on the one the player goes back to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets.h"
#include "platform/prefs/pref_store.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

// Every balance text shown now that differs from the profile, one line each; and how many were
// shown.
std::string StaleBalances(engine::Engine& e, int* shown) {
  std::string out;
  std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& object) {
    if (!object.activeInHierarchy()) return;
    if (const auto* text = object.Get<engine::Text>())
      for (const HeaderBalance& b : kHeaderBalances)
        if (object.name() == b.text) {
          ++*shown;
          const std::string want = std::to_string(e.Prefs().GetInt(b.key, 0)) + b.suffix;
          if (text->text != want)
            out += engine::ObjectPathOf(&object) + " shows \"" + text->text + "\", the profile \"" + want + "\"\n";
        }
    for (const auto& child : object.children()) walk(*child);
  };
  for (engine::GameObject* root : e.Roots()) walk(*root);
  return out;
}

struct Payment {
  const char* name;
  std::vector<std::pair<const char*, int>> prefs;  // stored on reaching the main menu
  std::vector<std::string> toScreen;                // taps from the main menu
  std::vector<Json> pay;                            // the payment, as the player makes it
  const char* key;                                  // the balance it changes
  const char* openScreen;                           // shown right after it
  std::vector<std::string> back;                    // taps back towards the main menu
};

void PrintTo(const Payment& p, std::ostream* os) { *os << p.name; }

Json Watched(bool completed) { return Cmd("ad_finish", {{"completed", completed}}); }
Json TapOn(const std::string& path) { return Cmd("click", {{"path", path}}); }

constexpr const char* kStoreCashVideo = "/Canvas/StoreScreen/CashOffer/CashVideoButton";
constexpr const char* kStoreMedalVideo = "/Canvas/StoreScreen/MedalOffer/MedalVideoButton";
constexpr const char* kBuy = "/Canvas/InventoryScreen/Detail/GunBuyButton";
constexpr const char* kPopUpClose = "/Canvas/PopUpSuccessfulScreen/Frame/CloseButton";
constexpr const char* kBack = "BackButton";  // the open screen's own: the one shown

const Payment kPayments[] = {
    {"CashVideoOnTheMainMenu", {}, {}, {TapOn("/Canvas/MenuScreen/CashVideoButton"), Watched(true)}, "Cash",
     "/Canvas/MenuScreen", {}},
    {"MedalVideoOnTheMainMenu", {}, {}, {TapOn("/Canvas/MenuScreen/MedalVideoButton"), Watched(true)}, "Medal",
     "/Canvas/MenuScreen", {}},
    {"CashVideoInTheStore", {}, {"/Canvas/MenuScreen/StoreButton"}, {TapOn(kStoreCashVideo), Watched(true)}, "Cash",
     "/Canvas/StoreScreen", {kBack}},
    {"MedalVideoInTheStore", {}, {"/Canvas/MenuScreen/StoreButton"}, {TapOn(kStoreMedalVideo), Watched(true)}, "Medal",
     "/Canvas/StoreScreen", {kBack}},
    {"WeaponBoughtWithCash", {{"Cash", 1000}}, {paths::kMenuInventory, "/Canvas/InventoryScreen/InventoryContent/1/#0"},
     {TapOn(kBuy)}, "Cash", "/Canvas/PopUpSuccessfulScreen", {kPopUpClose, kBack}},
    {"WeaponBoughtWithMedals", {{"Medal", 100}}, {paths::kMenuInventory, "/Canvas/InventoryScreen/InventoryContent/3/#0"},
     {TapOn(kBuy)}, "Medal", "/Canvas/PopUpSuccessfulScreen", {kPopUpClose, kBack}},
    {"GrenadesBought", {}, {paths::kMenuInventory, "/Canvas/InventoryScreen/StoreContent/1/#0"}, {TapOn(kBuy)}, "Grenade",
     "/Canvas/PopUpSuccessfulScreen", {kPopUpClose, kBack}},
    {"QuestRewardClaimed", {{"TotalEnemyKillShot", 10}}, {"/Canvas/MenuScreen/QuestButton"},
     {TapOn("/Canvas/MedalScreen/QuestContent/0/BG/0")}, "Medal", "/Canvas/MedalScreen", {kBack}},
};

class BalancesOnScreen : public ::testing::TestWithParam<Payment> {
 protected:
  test_support::TempFolder profile;
  GameSession game{{.profile = profile.path()}};
};

TEST_P(BalancesOnScreen, EveryBalanceShownIsTheProfilesAfterThePayment) {
  const Payment& p = GetParam();
  ReachMenu(game);
  for (const auto& [key, value] : p.prefs) game.Ok(Cmd("set_pref", {{"key", key}, {"int", value}}));
  for (const std::string& path : p.toScreen) Tap(game, path);
  const int before = IntPref(game, p.key);
  for (const Json& command : p.pay) game.Ok(command);
  game.Ok(Cmd("step"));
  ASSERT_NE(IntPref(game, p.key), before) << "nothing was paid";
  ASSERT_TRUE(Shown(game, p.openScreen));

  int shown = 0;
  EXPECT_EQ(StaleBalances(game.engine(), &shown), "") << "on " << p.openScreen;
  for (const std::string& path : p.back) {
    Tap(game, path);
    EXPECT_EQ(StaleBalances(game.engine(), &shown), "") << "after " << path;
  }
  EXPECT_TRUE(Shown(game, "/Canvas/MenuScreen"));
  EXPECT_GT(shown, 0) << "no balance was on screen";
}

INSTANTIATE_TEST_SUITE_P(ShippedMenu, BalancesOnScreen, ::testing::ValuesIn(kPayments),
                         [](const ::testing::TestParamInfo<Payment>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
