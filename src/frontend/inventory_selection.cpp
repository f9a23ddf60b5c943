#include "frontend/inventory_selection.h"

#include <string>

#include "catalog/store_data.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace frontend {

InventorySelection InventorySelection::Read(engine::Engine& engine) {
  InventorySelection selection;
  const StoreData* data = StoreData::instance.get();
  if (!data || data->allStoreInformation.empty()) return selection;
  const auto& prefs = engine.Prefs();
  const auto& stores = data->allStoreInformation;

  const std::int32_t storedStore = prefs.GetInt(StaticKey::LastWeaponTypeSelected, 0);
  if (storedStore >= 0 && static_cast<std::size_t>(storedStore) < stores.size()) {
    selection.store = storedStore;
  } else {
    engine.Log("Stored store " + std::to_string(storedStore) + " is not in the catalogue (" +
               std::to_string(stores.size()) + " stores); showing store 0, item 0");
    selection.fellBack = true;
  }
  selection.storeInfo = &stores[static_cast<std::size_t>(selection.store)];

  const auto& items = selection.storeInfo->allInventroyInformation;
  if (!selection.fellBack) {
    const std::int32_t storedItem = prefs.GetInt(CompositeKey::LastWeaponSelectInInventory(selection.store), 0);
    if (storedItem >= 0 && static_cast<std::size_t>(storedItem) < items.size()) {
      selection.item = storedItem;
    } else if (!items.empty() || storedItem != 0) {
      engine.Log("Stored item " + std::to_string(storedItem) + " of store " + std::to_string(selection.store) +
                 " is not in the catalogue (" + std::to_string(items.size()) + " items); showing item 0");
      selection.fellBack = true;
    }
  }
  if (!items.empty()) selection.itemInfo = &items[static_cast<std::size_t>(selection.item)];
  return selection;
}

void InventorySelection::Commit(engine::Engine& engine) const {
  if (!fellBack) return;
  engine.Prefs().SetInt(StaticKey::LastWeaponTypeSelected, store);
  engine.Prefs().SetInt(CompositeKey::LastWeaponSelectInInventory(store), item);
}

}  // namespace frontend
