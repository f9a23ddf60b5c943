/*
 * Reads the selected store and item through the shared stored-selection helpers and writes a
 * fallback back through the same description of keys.
 */
#include "frontend/inventory_selection.h"

#include "catalog/store_data.h"
#include "frontend/stored_selection.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace frontend {

namespace {
// Pairs the store's key with the function that makes each store's item key. Read and Commit share
// it, so both use the same profile entries.
const StoredSelectionPlace kStorePlace{StaticKey::LastWeaponTypeSelected,
                                       &CompositeKey::LastWeaponSelectInInventory,
                                       "store", "stores", "item", "items"};
}  // namespace

InventorySelection InventorySelection::Read(engine::Engine& engine) {
  const StoreData* data = StoreData::instance.get();
  // Gives store 0 and item 0 with null pointers, so ItemCount is 0.
  if (!data) return {};
  const auto choice = ReadCatalogueChoice(engine, kStorePlace, data->allStoreInformation,
                                          &Store::StoreInformation::allInventroyInformation);
  // Filled by position: store and item are both integers, so swapping them would still compile.
  return {choice.at.entry, choice.at.child, choice.entryInfo, choice.childInfo, choice.at.fellBack};
}

void InventorySelection::Commit(engine::Engine& engine) const {
  CommitStoredSelection(engine, kStorePlace, {store, item, fellBack});
}

}  // namespace frontend
