#include "catalog/store_records.h"

#include "platform/engine/field_codecs.h"

namespace InventoryGame {

std::string_view GunTypeName(gunType type) {
  switch (type) {
    case gunType::Primary: return "Primary";
    case gunType::Secondary: return "Secondary";
  }
  return {};
}

}  // namespace InventoryGame

namespace catalog {

void RegisterStoreRecords() {
  static const bool registered = [] {
    using namespace InventoryGame;
    engine::RegisterEnum<InventoryType>()
        .Value("Gun", InventoryType::Gun)
        .Value("Garnade", InventoryType::Garnade)
        .Value("Health", InventoryType::Health);
    engine::RegisterEnum<gunType>().Value("Primary", gunType::Primary).Value("Secondary", gunType::Secondary);
    engine::RegisterEnum<buyingType>().Value("Cash", buyingType::Cash).Value("Medal", buyingType::Medal);
    engine::RegisterRecord<InventoryInformation>("InventoryInformation")
        .Field("inventoryType", &InventoryInformation::inventoryType)
        .Field("inventoryNo", &InventoryInformation::inventoryNo)
        .Field("inventoryTitle", &InventoryInformation::inventoryTitle)
        .Field("inventoryDescription", &InventoryInformation::inventoryDescription)
        .Field("inventorySprite", &InventoryInformation::inventorySprite)
        .Field("inventoryPrice", &InventoryInformation::inventoryPrice)
        .Field("inventoryAmmo", &InventoryInformation::inventoryAmmo)
        .Field("gunType", &InventoryInformation::gunType)
        .Field("buyingType", &InventoryInformation::buyingType)
        .Field("OryxWeaponOrderIndex", &InventoryInformation::OryxWeaponOrderIndex);
    using Store::StoreInformation;
    engine::RegisterRecord<StoreInformation>("StoreInformation")
        .Field("storeName", &StoreInformation::storeName)
        .Field("storeSceneName", &StoreInformation::storeSceneName)
        .Field("storeImage", &StoreInformation::storeImage)
        .Field("allInventroyInformation", &StoreInformation::allInventroyInformation);
    return true;
  }();
  (void)registered;
}

}  // namespace catalog
