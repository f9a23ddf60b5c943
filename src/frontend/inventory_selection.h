#pragma once
// The selected store and item, as the profile holds them (LastWeaponTypeSelected and the store's
// LastWeaponSelectInInventory entry), checked against the store catalogue. A stored index
// outside it is shown as store 0 and its item 0, with one log line; nothing is written until the
// player acts on the selection (Commit).
#include <cstdint>

#include "catalog/store_records.h"

namespace engine {
class Engine;
}

namespace frontend {

struct InventorySelection {
  std::int32_t store = 0;
  std::int32_t item = 0;
  const Store::StoreInformation* storeInfo = nullptr;           // nullptr: no stores at all
  const InventoryGame::InventoryInformation* itemInfo = nullptr;  // nullptr: the store has no items
  bool fellBack = false;

  static InventorySelection Read(engine::Engine& engine);
  std::size_t ItemCount() const { return storeInfo ? storeInfo->allInventroyInformation.size() : 0; }
  // Writes the shown selection back when it was a fallback.
  void Commit(engine::Engine& engine) const;
};

}  // namespace frontend
