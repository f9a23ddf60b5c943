// The inventory: tabs, list entries, selection, buying in each currency and store, equipping.
#include "menu_scene_fixture.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace frontend_test {
namespace {

// Drives the inventory through stored preferences and button clicks, then checks both what was
// written back and what is drawn. A typical case stores balances, owned flags and a selection,
// calls Start so the menu reads them, then buys, uses or moves and reads the same keys again. The
// selection is one key for the chosen store plus one item key per store, so the helpers take a
// store number and an item number. Both count from 0 in the order of the scene's catalogues: 0:1
// is the pistol, 1:1 the sticky pack, 2:0 the medkit.
class InventoryTest : public MenuSceneTest {
 protected:
  static std::string Screen(const std::string& rest) { return "/Canvas/InventoryScreen/" + rest; }
  // Both the copied row and the part inside it carry the index as their name, hence the doubled
  // number: Entry(1, "BuyInfo") gives /Canvas/InventoryScreen/Content/1/1/BuyInfo. An empty rest
  // drops the last slash and names the entry's button itself, as ClickEntry needs.
  static std::string Entry(int i, const std::string& rest) {
    return Screen("Content/" + std::to_string(i) + "/" + std::to_string(i) + (rest.empty() ? "" : "/" + rest));
  }
  // Writes the two keys and redraws nothing. Call it before Start, or follow it with a call that
  // reads the keys again.
  void Select(int store, int item) {
    prefs().SetInt(StaticKey::LastWeaponTypeSelected, store);
    prefs().SetInt(CompositeKey::LastWeaponSelectInInventory(store), item);
  }
  void ClickTab(int store) { Click("/Canvas/StoreScreen/Content/" + std::to_string(store) + "/" + std::to_string(store)); }
  void ClickEntry(int item) { Click(Entry(item, "")); }
  // -1 means no item has been stored for this store, which is different from a stored choice of
  // item 0.
  int SelectedItem(int store) const { return prefs().GetInt(CompositeKey::LastWeaponSelectInInventory(store), -1); }
  bool Owned(int store, int item) const { return prefs().GetInt(CompositeKey::ItemBuyStatus(store, item), 0) != 0; }
  // Joins the controls on show into one string, so a single comparison also proves that the others
  // are hidden. "buy " and "use " end in a space, the equipped label does not. Shown takes the
  // parents into account, so the result is empty while the inventory screen is closed; open it
  // first.
  std::string Controls() const {
    std::string shown;
    if (Shown(Screen("Buy"))) shown += "buy ";
    if (Shown(Screen("Use"))) shown += "use ";
    if (Shown(Screen("TypeInfo"))) shown += "equipped:" + TextAt(Screen("TypeInfo/Text"));
    return shown;
  }
  void SetBalances(int cash, int medals) {
    prefs().SetInt(StaticKey::Cash, cash);
    prefs().SetInt(StaticKey::Medal, medals);
  }
};

TEST_F(InventoryTest, TabsAndEntriesAreBuiltFromTheCatalogues) {
  Start();
  EXPECT_EQ(TextAt("/Canvas/StoreScreen/Content/0/0/Text"), "Guns");
  EXPECT_EQ(TextAt("/Canvas/StoreScreen/Content/2/2/Text"), "Health");
  EXPECT_EQ(At(Screen("Content"))->ChildCount(), 3u);
  EXPECT_EQ(TextAt(Entry(0, "Title/Text")), "Rifle");
  EXPECT_EQ(TextAt(Entry(1, "BuyInfo/AmountText")), "3");
  EXPECT_EQ(At(Entry(2, "ItemIcon"))->Get<engine::Image>()->sprite.name, "items/shotgun");
  // The inventory screen is still hidden here, so the icons are read with ActiveSelf; Shown would
  // be false for both. The template has both icons off, so the one that is on was turned on while
  // the entry was filled.
  EXPECT_TRUE(ActiveSelf(Entry(0, "BuyInfo/CashImage")));
  EXPECT_FALSE(ActiveSelf(Entry(0, "BuyInfo/MedalImage")));
  EXPECT_TRUE(ActiveSelf(Entry(1, "BuyInfo/MedalImage")));
  EXPECT_FALSE(ActiveSelf(Entry(1, "BuyInfo/CashImage")));
}

TEST_F(InventoryTest, TheFirstMenuStartEquipsTheFirstOwnedWeapon) {
  Start(/*firstRun=*/true);
  // The two primary keys hold different numbers for the same rifle: its place 0 in the catalogue
  // and its OryxWeaponOrderIndex 2.
  EXPECT_EQ(prefs().GetInt(StaticKey::PrimaryWeapon, -1), 0);
  EXPECT_EQ(prefs().GetInt(StaticKey::OryxPrimaryWeapon, -1), 2);
  // The fallback 99 tells a stored -1 from a missing key; with a fallback of -1 the two would read
  // the same.
  EXPECT_EQ(prefs().GetInt(StaticKey::OryxSecondaryWeapon, 99), -1) << "no secondary yet";
  EXPECT_FALSE(ActiveSelf(Entry(0, "BuyInfo")));
  EXPECT_TRUE(ActiveSelf(Entry(0, "SelectInfo")));
  EXPECT_EQ(TextAt(Entry(0, "SelectInfo/InfoText")), "Primary");
  EXPECT_TRUE(ActiveSelf(Entry(1, "BuyInfo")));
  EXPECT_FALSE(ActiveSelf(Entry(1, "SelectInfo")));

  menu().GoToInventoryScreen();
  EXPECT_EQ(Controls(), "equipped:Primary");
  EXPECT_EQ(TextAt(Screen("Heading")), "Rifle");
  EXPECT_EQ(TextAt(Screen("Title")), "Rifle");
  EXPECT_EQ(TextAt(Screen("Description")), "Long");
  EXPECT_EQ(TextAt(Screen("Price")), "500");
  EXPECT_EQ(At(Screen("MainGun"))->Get<engine::Image>()->sprite.name, "items/rifle");
  EXPECT_EQ(TextAt(Screen("Cash")), "200");
  EXPECT_EQ(TextAt(Screen("Medal")), "5");
  EXPECT_EQ(TextAt(Screen("Grenade")), "5");
  EXPECT_EQ(TextAt(Screen("Health")), "2");
  EXPECT_EQ(TextAt(Screen("Armor")), "2");
  EXPECT_EQ(At("/Canvas/StoreScreen/Content/0/0")->Get<engine::Image>()->sprite.name, "ui/selected");
  EXPECT_EQ(At("/Canvas/StoreScreen/Content/1/1")->Get<engine::Image>()->sprite.name, "ui/normal");
}

TEST_F(InventoryTest, AWeaponNotOwnedIsNeverEquipped) {
  prefs().SetInt(CompositeKey::ItemBuyStatus(0, 0), 1);
  // 2 is the rifle's OryxWeaponOrderIndex, so the rifle counts as equipped although PrimaryWeapon
  // is not stored at this point. Its label checked below still reads "Primary".
  prefs().SetInt(StaticKey::OryxPrimaryWeapon, 2);
  prefs().SetInt(StaticKey::OryxSecondaryWeapon, -1);
  Select(0, 2);  // left the menu with the 300-cash shotgun on show, not bought
  Start();
  menu().GoToInventoryScreen();
  menu().ItemUseFromInventory();
  // Had use taken the selected shotgun without looking at its owned flag, these two keys would
  // read 2 and 3.
  EXPECT_EQ(prefs().GetInt(StaticKey::PrimaryWeapon, -1), -1);
  EXPECT_EQ(prefs().GetInt(StaticKey::OryxPrimaryWeapon, -1), 2) << "the level would arm the shotgun for free";
  EXPECT_EQ(TextAt(Entry(0, "SelectInfo/InfoText")), "Primary") << "the list is refreshed as before";
  EXPECT_EQ(Controls(), "buy ");

  menu().NextInventoryWeapon();  // the pistol, not bought either
  menu().ItemUseFromInventory();
  EXPECT_EQ(prefs().GetInt(StaticKey::SecondaryWeapon, -1), -1);
  EXPECT_EQ(prefs().GetInt(StaticKey::OryxSecondaryWeapon, 99), -1);
}

TEST_F(InventoryTest, AnItemOfAnotherStoreEquipsNoWeapon) {
  // Owned sticky grenades at item 1 of the grenade store, and the pistol (weapon 1) owned too.
  prefs().SetInt(CompositeKey::ItemBuyStatus(1, 1), 1);
  // Both items have index 1 and both are owned, so the selected store is what must keep the
  // grenade pack's index from being taken as a weapon index.
  prefs().SetInt(CompositeKey::ItemBuyStatus(0, 1), 1);
  prefs().SetInt(StaticKey::OryxSecondaryWeapon, -1);
  Select(1, 1);
  Start();
  menu().ItemUseFromInventory();
  EXPECT_EQ(prefs().GetInt(StaticKey::SecondaryWeapon, -1), -1);
  EXPECT_EQ(prefs().GetInt(StaticKey::OryxSecondaryWeapon, 99), -1);

  // Chosen in the weapon store, the owned pistol is equipped.
  menu().GoToStoreScreen();
  ClickTab(0);
  ClickEntry(1);
  menu().ItemUseFromInventory();
  // The same item index with store 0 chosen: one key gets the pistol's place 1, the other its
  // order index 4.
  EXPECT_EQ(prefs().GetInt(StaticKey::SecondaryWeapon, -1), 1);
  EXPECT_EQ(prefs().GetInt(StaticKey::OryxSecondaryWeapon, 99), 4);
}

// The stores hold three, two and one items. Next from the last item goes to 0, previous from 0
// goes to the last, and with a single item both directions stay at 0.
TEST_F(InventoryTest, NextAndPreviousWrapWithinTheSelectedStore) {
  Start();
  struct Case {
    int store, from;
    void (Menu::*move)();
    int to;
  };
  const Case cases[] = {
      {0, 0, &Menu::NextInventoryWeapon, 1},     {0, 2, &Menu::NextInventoryWeapon, 0},
      {0, 0, &Menu::PreviousInventoryWeapon, 2}, {0, 2, &Menu::PreviousInventoryWeapon, 1},
      {1, 1, &Menu::NextInventoryWeapon, 0},     {2, 0, &Menu::NextInventoryWeapon, 0},
      {2, 0, &Menu::PreviousInventoryWeapon, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.store) + ":" + std::to_string(c.from));
    // Overwrites both keys before the move, so a case does not depend on where the one before it
    // ended.
    Select(c.store, c.from);
    (menu().*c.move)();
    EXPECT_EQ(SelectedItem(c.store), c.to);
  }
}

TEST_F(InventoryTest, TabAndEntryClicksStoreTheSelection) {
  Start();
  menu().GoToStoreScreen();
  ClickTab(1);
  EXPECT_EQ(prefs().GetInt(StaticKey::LastWeaponTypeSelected, -1), 1);
  EXPECT_EQ(At("/Canvas/StoreScreen/Content/1/1")->Get<engine::Image>()->sprite.name, "ui/selected");
  // No item is stored for store 1 yet, so choosing the tab shows its item 0.
  EXPECT_EQ(TextAt(Screen("Title")), "Frag pack");
  ClickEntry(1);
  EXPECT_EQ(SelectedItem(1), 1);
  EXPECT_EQ(TextAt(Screen("Title")), "Sticky pack");
  // The health store has one item; an entry past it is ignored.
  ClickTab(2);
  // Entry 2 must still exist as an object, or Click would fail the test. The item key stays unset,
  // and the medkit remains on show.
  ClickEntry(2);
  EXPECT_EQ(SelectedItem(2), -1);
  EXPECT_EQ(CountLogContaining("Ignored a click in the inventory list"), 1u);
  EXPECT_EQ(TextAt(Screen("Title")), "Medkit");
}

TEST_F(InventoryTest, BuyingAGrenadePackWithCashAddsGrenadesAndOpensTheSuccessPopUp) {
  // 150 pays for one pack at 100 and leaves 50, too little for a second. The pack's ammo of 3
  // takes the grenades from 5 to 8.
  SetBalances(150, 0);
  prefs().SetInt(StaticKey::Grenade, 5);
  Select(1, 0);
  Start();
  menu().GoToInventoryScreen();
  Click(Screen("Buy"));
  EXPECT_EQ(prefs().GetInt(StaticKey::Cash, -1), 50);
  EXPECT_EQ(prefs().GetInt(StaticKey::Grenade, -1), 8);
  // The owned flag is set for a supply too, yet the control stays "buy ", so the flag alone does
  // not decide which control appears.
  EXPECT_TRUE(Owned(1, 0));
  EXPECT_EQ(VisibleScreens(), (std::vector<std::string>{"InventoryScreen", "PopUpSuccess"}));
  EXPECT_EQ(TextAt(Screen("Cash")), "50");
  EXPECT_EQ(TextAt(Screen("Grenade")), "8");
  EXPECT_EQ(Controls(), "buy ") << "supplies can be bought again";

  menu().BackFromPopUpScreen();
  Click(Screen("Buy"));  // 50 left: too little, no log line for cash
  EXPECT_EQ(prefs().GetInt(StaticKey::Cash, -1), 50);
  EXPECT_EQ(prefs().GetInt(StaticKey::Grenade, -1), 8);
  EXPECT_EQ(VisibleScreens(), (std::vector<std::string>{"InventoryScreen", "PopUpFailed"}));
  EXPECT_EQ(CountLog("Medal Is Low"), 0u);
}

TEST_F(InventoryTest, RebuyingRestocksAndPaysAgain) {
  // Two kits at 50 take the cash from 200 to 100, and one health from each takes 2 to 4.
  SetBalances(200, 0);
  prefs().SetInt(StaticKey::Health, 2);
  Select(2, 0);
  Start();
  menu().ItemBuyFromInventory();
  menu().BackFromPopUpScreen();
  menu().ItemBuyFromInventory();
  EXPECT_EQ(prefs().GetInt(StaticKey::Cash, -1), 100);
  EXPECT_EQ(prefs().GetInt(StaticKey::Health, -1), 4);
}

TEST_F(InventoryTest, AMedalPriceNeedsMedals) {
  // The cash would easily cover a price of 3, so the refusal proves that the medal balance is the
  // one compared.
  SetBalances(1000, 2);
  Select(0, 1);  // the pistol, 3 medals
  Start();
  menu().GoToInventoryScreen();
  menu().ItemBuyFromInventory();
  EXPECT_EQ(CountLog("Medal Is Low"), 1u);
  EXPECT_EQ(VisibleScreens(), (std::vector<std::string>{"InventoryScreen", "PopUpFailed"}));
  EXPECT_FALSE(Owned(0, 1));
  EXPECT_EQ(prefs().GetInt(StaticKey::Medal, -1), 2);
  EXPECT_EQ(prefs().GetInt(StaticKey::Cash, -1), 1000);

  // A balance equal to the price is enough: 3 medals buy the pistol and leave 0.
  prefs().SetInt(StaticKey::Medal, 3);
  menu().ItemBuyFromInventory();
  EXPECT_TRUE(Owned(0, 1));
  EXPECT_EQ(prefs().GetInt(StaticKey::Medal, -1), 0);
  EXPECT_EQ(prefs().GetInt(StaticKey::OryxSecondaryWeapon, -1), 4) << "bought with medals: equipped";
  EXPECT_TRUE(Shown("/Canvas/PopUpSuccess"));
  EXPECT_EQ(Controls(), "equipped:Secondary");
  EXPECT_EQ(TextAt(Entry(1, "SelectInfo/InfoText")), "Secondary");
}

TEST_F(InventoryTest, AMedalPricedSupplySetsItsFlagAndRunsTheEquipStepButAddsNothing) {
  SetBalances(0, 10);
  prefs().SetInt(StaticKey::Grenade, 5);
  Select(1, 1);  // sticky pack, 2 medals
  Start();
  // Set after Start so that nothing done at menu start can overwrite it. 99 matches no weapon, so
  // a wrongly equipped pistol would show up as 1.
  prefs().SetInt(StaticKey::SecondaryWeapon, 99);
  menu().ItemBuyFromInventory();
  EXPECT_TRUE(Owned(1, 1));
  // 10 medals less the price of 2 leave 8, while the pack's ammo of 4 is not added and the
  // grenades stay at 5.
  EXPECT_EQ(prefs().GetInt(StaticKey::Medal, -1), 8);
  EXPECT_EQ(prefs().GetInt(StaticKey::Grenade, -1), 5);
  // Item 1 of the grenade store is no weapon: the pistol at weapon 1 is not equipped.
  EXPECT_EQ(prefs().GetInt(StaticKey::SecondaryWeapon, -1), 99);
}

TEST_F(InventoryTest, BuyingAWeaponWithCashEquipsItAndTheReplacedOneShowsUse) {
  SetBalances(1000, 0);
  prefs().SetInt(CompositeKey::ItemBuyStatus(0, 0), 1);
  Select(0, 2);  // the shotgun, a primary weapon for 300
  Start();
  EXPECT_EQ(TextAt(Entry(0, "SelectInfo/InfoText")), "Primary") << "the shotgun on show is not bought: not equipped";
  menu().GoToInventoryScreen();
  EXPECT_EQ(Controls(), "buy ");
  menu().ItemBuyFromInventory();
  // 1000 less 300 leaves 700. The shotgun is place 2 in the catalogue and has order index 3, so
  // the two keys differ again.
  EXPECT_EQ(prefs().GetInt(StaticKey::Cash, -1), 700);
  EXPECT_EQ(prefs().GetInt(StaticKey::PrimaryWeapon, -1), 2);
  EXPECT_EQ(prefs().GetInt(StaticKey::OryxPrimaryWeapon, -1), 3);
  EXPECT_EQ(TextAt(Entry(2, "SelectInfo/InfoText")), "Primary");
  EXPECT_EQ(TextAt(Entry(0, "SelectInfo/InfoText")), "Use");
  EXPECT_EQ(Controls(), "equipped:Primary");

  // Back to the rifle: owned, not equipped, so the use button; pressing it equips it.
  menu().PreviousInventoryWeapon();
  menu().PreviousInventoryWeapon();
  EXPECT_EQ(SelectedItem(0), 0);
  EXPECT_EQ(Controls(), "use ");
  Click(Screen("Use"));
  EXPECT_EQ(prefs().GetInt(StaticKey::PrimaryWeapon, -1), 0);
  EXPECT_EQ(prefs().GetInt(StaticKey::OryxPrimaryWeapon, -1), 2);
  EXPECT_EQ(Controls(), "equipped:Primary");
  EXPECT_EQ(TextAt(Entry(2, "SelectInfo/InfoText")), "Use");
}

TEST_F(InventoryTest, AStoredSelectionOutsideTheCatalogueShowsStoreZeroItemZeroUntilAClick) {
  // Pairs of store and item: 5 and -2 are no store, 7 is past the three weapons, and 3 is past the
  // single medkit.
  const std::pair<int, int> cases[] = {{5, 0}, {-2, 0}, {0, 7}, {2, 3}};
  for (const auto& [store, item] : cases) {
    SCOPED_TRACE(std::to_string(store) + ":" + std::to_string(item));
    Select(store, item);
    // No scene is active before the first pair, so that one starts the menu; the later pairs
    // redraw the running screen from the new keys.
    if (!e.ActiveSceneName().empty()) {
      ui().GameInventoryScreenUI();
    } else {
      Start();
      menu().GoToInventoryScreen();
    }
    // A bad item falls back within its own store, so 2:3 shows the medkit at 2:0. A bad store
    // falls back to the rifle at 0:0.
    const bool storeKept = store >= 0 && store < 3;
    EXPECT_EQ(TextAt(Screen("Title")), !storeKept || store == 0 ? "Rifle" : "Medkit");
    EXPECT_GE(CountLogContaining("is not in the catalogue"), 1u);
    EXPECT_EQ(prefs().GetInt(StaticKey::LastWeaponTypeSelected, -99), store) << "nothing written yet";
  }
  // A click on next acts on the shown selection and stores it.
  Select(9, 0);
  // 9 is no store, so 0:0 is on show and next stores 0:1. The loop wrote 7 as the item of store 0,
  // so the 1 is counted from the item shown, not from that key.
  menu().NextInventoryWeapon();
  EXPECT_EQ(prefs().GetInt(StaticKey::LastWeaponTypeSelected, -1), 0);
  EXPECT_EQ(SelectedItem(0), 1);
}

}  // namespace
}  // namespace frontend_test
