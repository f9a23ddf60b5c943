/*
 * Ties the store enumerations and records to the names that scene data uses for them, and turns a
 * weapon slot into its label.
 */
#include "catalog/store_records.h"

#include "platform/engine/field_codecs.h"

namespace InventoryGame {

std::string_view GunTypeName(gunType type) {
  switch (type) {
    case gunType::Primary: return "Primary";
    case gunType::Secondary: return "Secondary";
  }
  // Reached only by a value outside the enumeration, such as 2 cast to gunType; callers then get
  // an empty view.
  return {};
}

}  // namespace InventoryGame

namespace catalog {

void RegisterStoreRecords() {
  // The lambda runs during the first call only; later calls find the static initialised and
  // register nothing again.
  static const bool registered = [] {
    using namespace InventoryGame;
    engine::RegisterEnum<InventoryType>()
        .Value("Gun", InventoryType::Gun)
        .Value("Garnade", InventoryType::Garnade)
        .Value("Health", InventoryType::Health);
    engine::RegisterEnum<gunType>().Value("Primary", gunType::Primary).Value("Secondary", gunType::Secondary);
    engine::RegisterEnum<buyingType>().Value("Cash", buyingType::Cash).Value("Medal", buyingType::Medal);
    engine::RegisterRecord<InventoryInformation>("InventoryInformation");
    using Store::StoreInformation;
    engine::RegisterRecord<StoreInformation>("StoreInformation");
    return true;
  }();
  (void)registered;
}

}  // namespace catalog
