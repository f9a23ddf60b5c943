#pragma once
// What the inventory screen sells, as authored: stores (weapons, grenades, health packs), each a
// list of items. Plain data read from scene files; nothing changes them at run time. A store's
// position in StoreData's list is its store index T, an item's position in its store its item
// index I.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"

namespace InventoryGame {

enum class InventoryType : std::int32_t { Gun = 0, Garnade = 1, Health = 2 };
// The slot that equipping a weapon fills; its name labels an equipped weapon.
enum class gunType : std::int32_t { Primary = 0, Secondary = 1 };
// The currency of a price; any other value makes an item unbuyable.
enum class buyingType : std::int32_t { Cash = 0, Medal = 1 };

// "Primary" or "Secondary"; empty for a value outside the enumeration.
std::string_view GunTypeName(gunType type);

struct InventoryInformation {
  REFLECTED_TYPE(InventoryInformation)
  // (The enumeration types are qualified: the fields share their names.)
  REFLECTED_FIELD(InventoryGame::InventoryType, inventoryType) = InventoryGame::InventoryType::Gun;
  REFLECTED_FIELD(std::string, inventoryNo);
  REFLECTED_FIELD(std::string, inventoryTitle);        // list entry, heading and detail panel
  REFLECTED_FIELD(std::string, inventoryDescription);  // detail panel
  REFLECTED_FIELD(engine::SpriteName, inventorySprite);
  REFLECTED_FIELD(std::int32_t, inventoryPrice) = 0;  // in the currency of buyingType
  REFLECTED_FIELD(std::int32_t, inventoryAmmo) = 0;   // added to the grenade or health-pack balance by a cash purchase
  REFLECTED_FIELD(InventoryGame::gunType, gunType) = InventoryGame::gunType::Primary;
  REFLECTED_FIELD(InventoryGame::buyingType, buyingType) = InventoryGame::buyingType::Cash;
  REFLECTED_FIELD(std::int32_t, OryxWeaponOrderIndex) = 0;  // slot in the shooter kit's weapon order

  const std::string& getInventoryNo() const { return inventoryNo; }
  const std::string& getInventoryTitle() const { return inventoryTitle; }
  const std::string& getInventoryDescription() const { return inventoryDescription; }
  const engine::SpriteName& getInventorySprite() const { return inventorySprite; }
  std::int32_t getInventoryPrice() const { return inventoryPrice; }
  InventoryGame::gunType getGunType() const { return gunType; }
};

}  // namespace InventoryGame

namespace Store {

struct StoreInformation {
  REFLECTED_TYPE(StoreInformation)
  REFLECTED_FIELD(std::string, storeName);       // tab label; "Guns", "Garnade" and "Health" have meanings of their own
  REFLECTED_FIELD(std::string, storeSceneName);  // as authored; not read
  REFLECTED_FIELD(engine::SpriteName, storeImage);
  REFLECTED_FIELD(std::vector<InventoryGame::InventoryInformation>, allInventroyInformation);
};

}  // namespace Store

namespace catalog {
// The stores whose place in the list the game's rules fix: a cash purchase in the weapon store
// equips the weapon, one in the grenade or health store adds the item's amount to that balance.
inline constexpr std::int32_t kWeaponStore = 0;
inline constexpr std::int32_t kGrenadeStore = 1;
inline constexpr std::int32_t kHealthStore = 2;

// Makes the records above readable from scene data; safe to call any number of times. Called
// by the holders' constructors, which the scene loader runs before it reads their fields: a
// registration from a static initialiser can be wiped by the engine's own later initialisation
// of the record-name table.
void RegisterStoreRecords();
}  // namespace catalog
