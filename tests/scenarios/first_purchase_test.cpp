// A new player's first session, through the driver on the shipped content: earn medals with
// rewarded videos, buy a grenade pack with cash and a secondary weapon with medals, play the
// first level with that loadout, win it, and find the kills on the score screen and the second
// level open in the level list.
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"

namespace scenario {
namespace {

constexpr const char* kInventory = "/Canvas/InventoryScreen";
constexpr const char* kGunBuy = "/Canvas/InventoryScreen/Detail/GunBuyButton";
constexpr const char* kSuccess = "/Canvas/PopUpSuccessfulScreen";
constexpr const char* kSuccessClose = "/Canvas/PopUpSuccessfulScreen/Frame/CloseButton";

// The catalogue's first item of `store` that `pick` accepts, as (index, record).
template <class Pick>
std::pair<int, Json> FirstItem(const Json& catalog, int store, Pick pick) {
  const Json& items = catalog["stores"][store]["items"];
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (pick(items[i])) return {i, items[i]};
  ADD_FAILURE() << "no such item in store " << store;
  return {-1, Json()};
}

TEST(FirstPurchase, GrenadesAndASecondaryWeaponThenTheFirstLevelWon) {
  test_support::TempFolder profile;
  GameSession game({.profile = profile.path()});
  ReachMenu(game);
  const Json catalog = game.Ok(Cmd("catalog"));
  constexpr int kCash = 0, kMedal = 1, kSecondary = 1;
  const auto [pack, pack_item] = FirstItem(catalog, 1, [](const Json& i) { return i["buyingType"] == kCash; });
  const auto [pistol, pistol_item] = FirstItem(catalog, 0, [](const Json& i) {
    return i["buyingType"] == kMedal && i["gunType"] == kSecondary;
  });
  ASSERT_GE(pack, 0);
  ASSERT_GE(pistol, 0);

  // Rewarded videos pay 3 medals each, once the video has run to its end.
  const int medals_needed = pistol_item["inventoryPrice"].get<int>();
  int videos = 0;
  while (IntPref(game, "Medal") < medals_needed) {
    Tap(game, "/Canvas/MenuScreen/MedalVideoButton");
    ASSERT_EQ(game.Ok(Cmd("state"))["ad"], "rewarded");
    game.Ok(Cmd("ad_finish", {{"completed", true}}));
    game.Ok(Cmd("step"));
    ASSERT_EQ(IntPref(game, "Medal"), 5 + 3 * ++videos);
  }
  const int medals = IntPref(game, "Medal");

  // The grenade pack, bought with cash from the grenade tab.
  Tap(game, paths::kMenuInventory);
  ASSERT_TRUE(Shown(game, kInventory));
  Tap(game, "/Canvas/InventoryScreen/StoreContent/1/#0");
  for (int i = 0; i < pack; ++i) Tap(game, "/Canvas/InventoryScreen/Detail/NextButton");
  Tap(game, kGunBuy);
  EXPECT_TRUE(Shown(game, kSuccess));
  EXPECT_EQ(IntPref(game, "Cash"), 200 - pack_item["inventoryPrice"].get<int>());
  EXPECT_EQ(IntPref(game, "Grenade"), 5 + pack_item["inventoryAmmo"].get<int>());
  EXPECT_EQ(IntPref(game, "ItemBuyStatus1" + std::to_string(pack)), 1);
  EXPECT_EQ(TextOf(game, "/Canvas/InventoryScreen/Header/GrenadeText"), std::to_string(IntPref(game, "Grenade")));
  Tap(game, kSuccessClose);

  // The pistol, bought with medals from the weapon tab: buying it equips it as the secondary.
  Tap(game, "/Canvas/InventoryScreen/StoreContent/0/#0");
  const std::string entry = "/Canvas/InventoryScreen/InventoryContent/" + std::to_string(pistol) + "/#0";
  Tap(game, entry);
  Tap(game, kGunBuy);
  EXPECT_TRUE(Shown(game, kSuccess));
  EXPECT_EQ(IntPref(game, "Medal"), medals - medals_needed);
  EXPECT_EQ(IntPref(game, "SecondaryWeapon"), pistol);
  const int slot = catalog["weapons"][pistol]["OryxWeaponOrderIndex"].get<int>();
  EXPECT_EQ(IntPref(game, "OryxSecondaryWeapon"), slot);
  EXPECT_EQ(TextOf(game, entry + "/SelectInfo/InfoText"), "Secondary");
  Tap(game, kSuccessClose);
  Tap(game, "/Canvas/InventoryScreen/BackButton");

  // The first level, played with both weapons.
  PlayLevel(game, 0, 0);
  const Json level = catalog["stories"][0]["levels"][0];
  const Json rig = game.Ok(Cmd("kit", {{"action", "rig"}}));
  EXPECT_EQ(rig["currentSlot"], 2);
  EXPECT_TRUE(rig["slots"][slot]["owned"]);
  EXPECT_EQ(rig["slots"][2]["reserveAmmo"], level["PrimaryWeaponAmo"]);
  EXPECT_EQ(rig["slots"][slot]["reserveAmmo"], level["SecondaryWeaponAmo"]);
  game.Ok(Cmd("kit", {{"action", "select_slot"}, {"slot", slot}}));
  EXPECT_EQ(game.Ok(Cmd("kit", {{"action", "fire"}, {"shots", 2}}))["fired"], 2);

  const int enemies = EnemyCount(game);
  ASSERT_GT(enemies, 0);
  WinLevel(game, /*head=*/false);
  LeaveLevel(game, "CompleteScreen", "MenuButton", "Menu");
  game.Ok(Cmd("run_until", {{"scene", "Menu"}, {"active", "/Canvas/MenuScreen"}}));

  // What the win left behind, as the menu shows it.
  Tap(game, paths::kMenuScore);
  EXPECT_EQ(TextOf(game, "/Canvas/ScoreScreen/Panel/TotalKillsText"), std::to_string(enemies));
  EXPECT_EQ(TextOf(game, "/Canvas/ScoreScreen/Panel/TotalHeadShotsText"), "0");
  Tap(game, "/Canvas/ScoreScreen/BackButton");
  Tap(game, paths::kMenuPlay);
  Tap(game, paths::StoryEntry(0));
  EXPECT_FALSE(Shown(game, paths::LevelEntry(1) + "/LockIcon"));
  EXPECT_TRUE(Shown(game, paths::LevelEntry(2) + "/LockIcon"));
  EXPECT_GE(IntPref(game, "Star"), 1);
}

}  // namespace
}  // namespace scenario
