#pragma once
// The inventory screen's logic: store tabs and weapon list entries, selection, buying with cash
// or medals, and equipping the primary and secondary weapon. Selection, ownership and loadout
// live only in the profile; UpdateUI.GameInventoryScreenUI draws the screen.
#include <cstdint>
#include <vector>

#include "catalog/store_records.h"
#include "platform/engine/owned_hook.h"
#include "profile/single_instance.h"

class GameInventory : public SceneSingleInstance<GameInventory> {
  REFLECTED_TYPE(GameInventory)
 public:
  GameInventory() { catalog::RegisterStoreRecords(); }

  // The weapon list: one list entry per element, and where an equipped weapon is looked up.
  REFLECTED_FIELD(std::vector<InventoryGame::InventoryInformation>, allInventoryInformation);

  // Weapon `_inventoryNo`, or nullptr (with a log line) when there is none.
  const InventoryGame::InventoryInformation* getSelectedInventoryInformation(std::int32_t _inventoryNo) const;
  // Builds the tabs and list entries, then runs the equip step; once per menu scene.
  REFLECTED_METHOD(void, CreatGameInventory, ());
  REFLECTED_METHOD(void, StoreButtonClicked, ());      // click handler of every tab
  REFLECTED_METHOD(void, JustUpdateWeaponStatus, ());  // click handler of every list entry
  REFLECTED_METHOD(void, ItemBuyFromInventory, ());
  REFLECTED_METHOD(void, ItemUseFromInventory, ());    // exactly UpdateSecondaryPrimaryUse
  // The equip step, then the list entries' labels, then the screen.
  REFLECTED_METHOD(void, UpdateSecondaryPrimaryUse, ());
  // Fallbacks of PrimaryWeapon / SecondaryWeapon: the first weapon of that gun type, else 0.
  REFLECTED_METHOD(std::int32_t, PrimaryWeaponIndex, () const);
  REFLECTED_METHOD(std::int32_t, SecondaryWeaponIndex, () const);
  // The equipped item indices, with those fallbacks.
  std::int32_t EquippedPrimary() const;
  std::int32_t EquippedSecondary() const;
  REFLECTED_METHOD(void, NextInventoryWeapon, ());
  REFLECTED_METHOD(void, PreviousInventoryWeapon, ());

  // The pop-ups a purchase ends with; the menu that owns them hands them over at its start.
  struct PurchasePopUps {
    engine::OwnedHook<> successful;
    engine::OwnedHook<> failed;
  };
  PurchasePopUps purchasePopUps;

 protected:
  void OnFirstFrame() override;

 private:
  std::int32_t FirstOfGunType(InventoryGame::gunType type) const;
  void MoveSelection(std::int32_t step);
};
