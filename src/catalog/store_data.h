#pragma once
// Holds what the inventory sells for every scene: the stores in tab order, each with its items.
// Store 0 holds weapons, store 1 grenades, store 2 health packs (catalog::kWeaponStore and the others).
#include <cstdint>
#include <vector>

#include "catalog/store_records.h"
#include "profile/single_instance.h"

class StoreData : public PersistentSingleInstance<StoreData> {
  REFLECTED_TYPE(StoreData)
 public:
  StoreData() { catalog::RegisterStoreRecords(); }

  REFLECTED_FIELD(std::vector<Store::StoreInformation>, allStoreInformation);  // a store's position is its store index T

  // Store `_storeNo`, or nullptr (with a log line) when there is no such store.
  const Store::StoreInformation* getSelectedStoreInformation(std::int32_t _storeNo) const;
  // Item `itemIndex` of store `storeIndex`, or nullptr (with a log line) when either is out of range.
  const InventoryGame::InventoryInformation* getInventoryInformation(std::int32_t storeIndex,
                                                                     std::int32_t itemIndex) const;
};
