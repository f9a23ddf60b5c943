/*
 * Index lookups into the authored store list, with range checking left to the shared catalog
 * helpers, which also receive the field names as text.
 */
#include "catalog/store_data.h"

#include "catalog/catalogue_lookup.h"

namespace {
const auto kStoreDataRegistration = engine::Register<StoreData>("StoreData");
}  // namespace

const Store::StoreInformation* StoreData::getSelectedStoreInformation(std::int32_t _storeNo) const {
  return catalog::EntryAt(engine(), allStoreInformation, _storeNo, "allStoreInformation");
}

// Two indices are resolved in one call, store first: storeIndex 1 with itemIndex 0 asks for the
// first item of the grenade store.
const InventoryGame::InventoryInformation* StoreData::getInventoryInformation(std::int32_t storeIndex,
                                                                              std::int32_t itemIndex) const {
  return catalog::ChildEntryAt(engine(), allStoreInformation, storeIndex, "allStoreInformation",
                               &Store::StoreInformation::allInventroyInformation, itemIndex,
                               "allInventroyInformation");
}
