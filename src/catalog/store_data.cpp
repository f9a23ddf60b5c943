#include "catalog/store_data.h"

#include <string>

#include "catalog/catalogue_lookup.h"

namespace {
const auto kRegistration = engine::Register<StoreData>("StoreData")
                                .Field("allStoreInformation", &StoreData::allStoreInformation);
}  // namespace

const Store::StoreInformation* StoreData::getSelectedStoreInformation(std::int32_t _storeNo) const {
  return catalog::EntryAt(engine(), allStoreInformation, _storeNo, "allStoreInformation");
}

const InventoryGame::InventoryInformation* StoreData::getInventoryInformation(std::int32_t storeIndex,
                                                                              std::int32_t itemIndex) const {
  const Store::StoreInformation* store = getSelectedStoreInformation(storeIndex);
  if (!store) return nullptr;
  return catalog::EntryAt(engine(), store->allInventroyInformation, itemIndex,
                          "allStoreInformation[" + std::to_string(storeIndex) + "].allInventroyInformation");
}
