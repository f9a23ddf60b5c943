/*
 * Builds the store tabs and the weapon list from scene templates, then turns each click into a
 * profile write followed by a redraw. Every copied button is renamed to its index, which is how a
 * click handler learns which entry was pressed. No selection is kept in a member: the methods read
 * InventorySelection from the preferences again each time, so a write has to come before the
 * redraw that shows it. Buying records ownership first and then runs the equip step, which trusts
 * that record. The menu must have filled purchasePopUps before a purchase is made.
 */
#include "frontend/game_inventory.h"

#include <algorithm>
#include <string>

#include "catalog/catalogue_lookup.h"
#include "catalog/store_data.h"
#include "frontend/inventory_selection.h"
#include "frontend/list_index.h"
#include "frontend/number_format.h"
#include "frontend/update_ui.h"
#include "frontend/widget_access.h"
#include "platform/prefs/pref_store.h"
#include "profile/composite_key.h"
#include "profile/game_economy.h"
#include "profile/static_key.h"
#include "services/service_calls.h"

namespace {

const auto kGameInventoryRegistration = engine::Register<GameInventory>("GameInventory");

// Without an UpdateUI instance nothing is drawn, but the profile writes made before the call still
// stand.
void Redraw() {
  if (UpdateUI::instance) UpdateUI::instance->GameInventoryScreenUI();
}

}  // namespace

void GameInventory::OnFirstFrame() { CreatGameInventory(); }

// The index is a position in the weapon list, not in the list of the selected store.
const InventoryGame::InventoryInformation* GameInventory::getSelectedInventoryInformation(std::int32_t _inventoryNo) const {
  return catalog::EntryAt(engine(), allInventoryInformation, _inventoryNo, "allInventoryInformation");
}

// Without the UI nothing is built and the equip step does not run either. Without store data only
// the tabs are left out; the weapon list is still made.
void GameInventory::CreatGameInventory() {
  UpdateUI* ui = UpdateUI::instance.get();
  const StoreData* stores = StoreData::instance.get();
  if (!ui) return;
  const auto storeCount = static_cast<std::int32_t>(stores ? stores->allStoreInformation.size() : 0);
  for (std::int32_t t = 0; t < storeCount; ++t) {
    const std::string name = frontend::FormatInt(t);
    engine::GameObject* button =
        frontend::ChildNamed(frontend::CopyTemplate(engine(), ui->storeBtnRef, ui->storeContent, name), "StoreBtn");
    if (!button) continue;
    // The index replaces the template's name "StoreBtn", so this has to follow the lookup by that
    // name.
    button->SetName(name);
    if (auto* click = button->Get<engine::Button>())
      click->AddListener([self = SelfRef<GameInventory>()] {
        if (auto* owner = self.get()) owner->StoreButtonClicked();
      });
    frontend::SetChildText(button, "Text", stores->allStoreInformation[static_cast<std::size_t>(t)].storeName);
  }

  const auto itemCount = static_cast<std::int32_t>(allInventoryInformation.size());
  for (std::int32_t i = 0; i < itemCount; ++i) {
    const InventoryGame::InventoryInformation& item = allInventoryInformation[static_cast<std::size_t>(i)];
    const std::string name = frontend::FormatInt(i);
    engine::GameObject* button =
        frontend::ChildNamed(frontend::CopyTemplate(engine(), ui->inventoryRef, ui->inventoryContent, name), "Inventory");
    if (!button) continue;
    // The label loop in UpdateSecondaryPrimaryUse finds this button by its index inside copy i, so
    // the new name serves that lookup as well as the click handler.
    button->SetName(name);
    if (auto* click = button->Get<engine::Button>())
      click->AddListener([self = SelfRef<GameInventory>()] {
        if (auto* owner = self.get()) owner->JustUpdateWeaponStatus();
      });
    frontend::SetSprite(frontend::WidgetOn<engine::Image>(frontend::ChildNamed(button, "ItemIcon")), item.inventorySprite);
    frontend::SetChildText(frontend::ChildNamed(button, "Title"), "Text", item.inventoryTitle);
    engine::GameObject* buyInfo = frontend::ChildNamed(button, "BuyInfo");
    frontend::SetChildText(buyInfo, "AmountText", frontend::FormatInt(item.inventoryPrice));
    // Just the matching image is switched on. An item with neither currency keeps both images as
    // the template has them.
    if (item.buyingType == InventoryGame::buyingType::Cash) frontend::SetActive(frontend::ChildNamed(buyInfo, "CashImage"), true);
    else if (item.buyingType == InventoryGame::buyingType::Medal) frontend::SetActive(frontend::ChildNamed(buyInfo, "MedalImage"), true);
  }
  // Must follow the loop: the new entries still show the template's state, and this call sets
  // their owned and equipped labels and draws the screen.
  UpdateSecondaryPrimaryUse();
}

// Saves the store alone. The chosen item is kept under a key of its own for each store, so
// changing tabs does not lose it.
void GameInventory::StoreButtonClicked() {
  services::PlayClick(engine());
  const StoreData* stores = StoreData::instance.get();
  const auto store = frontend::SelectedListIndex(engine(), stores ? stores->allStoreInformation.size() : 0, "the store tabs");
  if (!store) return;
  engine().Prefs().SetInt(StaticKey::LastWeaponTypeSelected, *store);
  Redraw();
}

void GameInventory::JustUpdateWeaponStatus() {
  services::PlayClick(engine());
  const frontend::InventorySelection shown = frontend::InventorySelection::Read(engine());
  // An entry is a position in the weapon list; in a smaller store it names no item, so it is ignored.
  const std::size_t count = std::min(allInventoryInformation.size(), shown.ItemCount());
  // With 12 weapons and a store of 3 items the count is 3, so a click on entry 5 leaves the
  // profile as it was.
  const auto item = frontend::SelectedListIndex(engine(), count, "the inventory list");
  if (!item) return;
  // After a fallback the profile still names the old store. Saving the shown one too keeps the
  // item written next from landing under a store that is not the selected one.
  if (shown.fellBack) engine().Prefs().SetInt(StaticKey::LastWeaponTypeSelected, shown.store);
  engine().Prefs().SetInt(CompositeKey::LastWeaponSelectInInventory(shown.store), *item);
  Redraw();
}

// Steps through the items of the shown store and wraps at both ends. With 4 items, 3 + 1 = 4
// becomes 0, and 0 - 1 = -1 becomes 3. The wrap jumps to the far end instead of taking a
// remainder, which is exact for the steps of one used here.
void GameInventory::MoveSelection(std::int32_t step) {
  const frontend::InventorySelection shown = frontend::InventorySelection::Read(engine());
  const auto count = static_cast<std::int32_t>(shown.ItemCount());
  // Without this exit, a step of -1 in an empty store would save item -1.
  if (count == 0) {
    engine().Log("The selected store has no items to move through");
    return;
  }
  std::int32_t item = shown.item + step;
  if (item > count - 1) item = 0;
  if (item < 0) item = count - 1;
  if (shown.fellBack) engine().Prefs().SetInt(StaticKey::LastWeaponTypeSelected, shown.store);
  engine().Prefs().SetInt(CompositeKey::LastWeaponSelectInInventory(shown.store), item);
  Redraw();
}

void GameInventory::NextInventoryWeapon() { MoveSelection(+1); }

void GameInventory::PreviousInventoryWeapon() { MoveSelection(-1); }

// The balance is checked before anything is subtracted, so a refused purchase changes neither
// money nor ownership. Each currency branch pays first, then records the item, then delivers it.
void GameInventory::ItemBuyFromInventory() {
  const frontend::InventorySelection chosen = frontend::InventorySelection::Read(engine());
  const InventoryGame::InventoryInformation* item = chosen.itemInfo;
  GameEconomy* economy = GameEconomy::instance.get();
  // With no item or no economy the method ends silently, with neither pop-up.
  if (!item || !economy) return;
  // Settles a fallback selection before the purchase is recorded, so the profile names the same
  // item that is paid for. This holds even when the balance then proves too low.
  chosen.Commit(engine());
  auto& prefs = engine().Prefs();
  const std::int32_t price = item->inventoryPrice;

  if (item->buyingType == InventoryGame::buyingType::Medal) {
    if (!economy->CheckRequiredMedal(price)) {
      engine().Log("Medal Is Low");
      purchasePopUps.failed();
      return;
    }
    economy->SubtractMedal(price);
    // Has to be saved before the equip step, which reads this flag to decide whether the weapon
    // may enter the loadout and whether its entry still shows a price.
    prefs.SetInt(CompositeKey::ItemBuyStatus(chosen.store, chosen.item), 1);
    UpdateSecondaryPrimaryUse();
  } else if (item->buyingType == InventoryGame::buyingType::Cash) {
    if (!economy->CheckRequiredCash(price)) {
      purchasePopUps.failed();
      return;
    }
    economy->SubtractCash(price);
    prefs.SetInt(CompositeKey::ItemBuyStatus(chosen.store, chosen.item), 1);
    // For health and grenades inventoryAmmo is the amount handed over; a weapon goes through the
    // equip step instead.
    if (chosen.store == catalog::kHealthStore) economy->AddHealth(item->inventoryAmmo);
    else if (chosen.store == catalog::kGrenadeStore) economy->AddGrenade(item->inventoryAmmo);
    else if (chosen.store == catalog::kWeaponStore) UpdateSecondaryPrimaryUse();
  } else {
    return;  // no currency: not for sale
  }
  purchasePopUps.successful();
}

void GameInventory::ItemUseFromInventory() { UpdateSecondaryPrimaryUse(); }

// Runs at the menu start, on "use" and after purchases. The loadout is written first because the
// labels below read the equipped indices back from the profile.
void GameInventory::UpdateSecondaryPrimaryUse() {
  const frontend::InventorySelection chosen = frontend::InventorySelection::Read(engine());
  auto& prefs = engine().Prefs();

  // Only a weapon the player owns, chosen in the weapon store, changes the loadout: a browsed
  // weapon or an item of another store selected at a menu start must not arm the level for free.
  const bool ownedWeapon = chosen.itemInfo && chosen.store == catalog::kWeaponStore &&
                           prefs.GetInt(CompositeKey::ItemBuyStatus(catalog::kWeaponStore, chosen.item), 0) != 0;
  if (ownedWeapon) {
    // The store's item index is used here as a weapon list position, so the weapon store and
    // allInventoryInformation must keep the same order.
    if (const InventoryGame::InventoryInformation* weapon = getSelectedInventoryInformation(chosen.item)) {
      // Each slot has two keys that must change together: the item index, which EquippedPrimary
      // and EquippedSecondary return, and the weapon's OryxWeaponOrderIndex. A weapon of any other
      // gun type leaves both slots alone.
      if (weapon->gunType == InventoryGame::gunType::Primary) {
        prefs.SetInt(StaticKey::PrimaryWeapon, chosen.item);
        prefs.SetInt(StaticKey::OryxPrimaryWeapon, weapon->OryxWeaponOrderIndex);
      } else if (weapon->gunType == InventoryGame::gunType::Secondary) {
        prefs.SetInt(StaticKey::SecondaryWeapon, chosen.item);
        prefs.SetInt(StaticKey::OryxSecondaryWeapon, weapon->OryxWeaponOrderIndex);
      }
    }
  }

  const UpdateUI* ui = UpdateUI::instance.get();
  const engine::GameObject* content = ui ? ui->inventoryContent.get() : nullptr;
  if (content && chosen.storeInfo) {
    const std::int32_t primary = EquippedPrimary();
    const std::int32_t secondary = EquippedSecondary();
    const auto count = static_cast<std::int32_t>(chosen.ItemCount());
    for (std::int32_t i = 0; i < count; ++i) {
      // Child i is the template copy; the button inside it carries the same number as its name.
      const engine::GameObject* entry = frontend::ChildNamed(content->Child(i), frontend::FormatInt(i));
      if (!entry) continue;  // the store has more items than the weapon list has entries
      engine::GameObject* buyInfo = frontend::ChildNamed(entry, "BuyInfo");
      engine::GameObject* selectInfo = frontend::ChildNamed(entry, "SelectInfo");
      // Ownership is stored by store and index together, so owning item 2 of one store says
      // nothing about item 2 of another.
      const bool owned = prefs.GetInt(CompositeKey::ItemBuyStatus(chosen.store, i), 0) != 0;
      frontend::SetActive(buyInfo, !owned);
      frontend::SetActive(selectInfo, owned);
      if (!owned) continue;
      const auto& item = chosen.storeInfo->allInventroyInformation[static_cast<std::size_t>(i)];
      const bool equipped = i == primary || i == secondary;
      // With primary 0 and secondary 3, entries 0 and 3 show their gun type's name once owned, and
      // an owned entry 1 shows "Use".
      frontend::SetChildText(selectInfo, "InfoText", equipped ? std::string(InventoryGame::GunTypeName(item.gunType)) : "Use");
    }
  }
  Redraw();
}

// A result of 0 can mean a match at the front, no match or an empty list, so it does not prove
// that such a weapon exists.
std::int32_t GameInventory::FirstOfGunType(InventoryGame::gunType type) const {
  for (std::size_t i = 0; i < allInventoryInformation.size(); ++i)
    if (allInventoryInformation[i].gunType == type) return static_cast<std::int32_t>(i);
  return 0;
}

std::int32_t GameInventory::PrimaryWeaponIndex() const { return FirstOfGunType(InventoryGame::gunType::Primary); }

std::int32_t GameInventory::SecondaryWeaponIndex() const { return FirstOfGunType(InventoryGame::gunType::Secondary); }

// The fallback is returned without being saved, so it follows the weapon list until the player
// equips something. A stored index comes back without a range check.
std::int32_t GameInventory::EquippedPrimary() const {
  return engine().Prefs().GetInt(StaticKey::PrimaryWeapon, PrimaryWeaponIndex());
}

std::int32_t GameInventory::EquippedSecondary() const {
  return engine().Prefs().GetInt(StaticKey::SecondaryWeapon, SecondaryWeaponIndex());
}
