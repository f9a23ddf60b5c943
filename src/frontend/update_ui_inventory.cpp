// The inventory screen's renderer.
#include <string>

#include "catalog/store_data.h"
#include "frontend/game_inventory.h"
#include "frontend/inventory_selection.h"
#include "frontend/number_format.h"
#include "frontend/update_ui.h"
#include "frontend/widget_access.h"
#include "platform/prefs/pref_store.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace {

// Stores whose picture and texts the detail panel shows.
bool ShowsDetails(const std::string& storeName) {
  // The match is exact, so these strings must equal the catalogue's store names letter for letter.
  // For any other store the panel keeps the picture and texts it last had.
  return storeName == "Guns" || storeName == "Garnade" || storeName == "Health";
}

}  // namespace

// RedrawBalances runs this too, so the counts follow a payment without the tabs and the detail
// panel being drawn again.
void UpdateUI::DrawInventoryBalances() {
  const auto& prefs = engine().Prefs();
  frontend::SetText(invMedalText, frontend::FormatInt(prefs.GetInt(StaticKey::Medal, 0)));
  frontend::SetText(invCashText, frontend::FormatInt(prefs.GetInt(StaticKey::Cash, 0)));
  frontend::SetText(invGernadeText, frontend::FormatInt(prefs.GetInt(StaticKey::Grenade, 0)));
  frontend::SetText(invHealthText, frontend::FormatInt(prefs.GetInt(StaticKey::Health, 0)));
  frontend::SetText(invArmorText, frontend::FormatInt(prefs.GetInt(StaticKey::Armor, 0)));
}

void UpdateUI::GameInventoryScreenUI() {
  const frontend::InventorySelection chosen = frontend::InventorySelection::Read(engine());
  const auto& prefs = engine().Prefs();

  const StoreData* stores = StoreData::instance.get();
  // Without StoreData the count is 0 and no tab is touched.
  const std::size_t storeCount = stores ? stores->allStoreInformation.size() : 0;
  for (std::size_t i = 0; i < storeCount; ++i) {
    const auto store = static_cast<std::int32_t>(i);
    // The image sits one level below the tab: store 2 is child 2 of storeContent, then that
    // object's child named "2".
    const engine::GameObject* tab =
        frontend::ChildNamed(storeContent ? storeContent->Child(i) : nullptr, frontend::FormatInt(store));
    frontend::SetSprite(frontend::WidgetOn<engine::Image>(tab), store == chosen.store ? storySelecedImage : storyNormalImage);
  }

  DrawInventoryBalances();

  const InventoryGame::InventoryInformation* item = chosen.itemInfo;
  if (!item) {
    // A store without items has nothing to buy, use or show as equipped.
    frontend::SetActive(gunBuyButton, false);
    frontend::SetActive(gunUseButton, false);
    frontend::SetActive(gunTypeInfo, false);
    return;
  }
  // This relies on the selection having storeInfo set whenever itemInfo is; only the item was
  // tested above.
  const std::string& storeName = chosen.storeInfo->storeName;
  if (ShowsDetails(storeName)) {
    frontend::SetSprite(mainGunImage.get(), item->inventorySprite);
    frontend::SetText(gunHeading, item->inventoryTitle);
    frontend::SetText(gunTitle, item->inventoryTitle);
    frontend::SetText(gunDescription, item->inventoryDescription);
  }
  // The price is written for every store, including those whose details are skipped.
  frontend::SetText(gunPriceValue, frontend::FormatInt(item->inventoryPrice));

  // Ownership is kept per store and item, and a missing entry means not owned. Each branch below
  // sets all three widgets, since the previous item may have left any of them shown.
  const bool owned = prefs.GetInt(CompositeKey::ItemBuyStatus(chosen.store, chosen.item), 0) != 0;
  if (!owned) {
    frontend::SetActive(gunBuyButton, true);
    frontend::SetActive(gunUseButton, false);
    frontend::SetActive(gunTypeInfo, false);
  } else if (storeName == "Guns") {
    frontend::SetActive(gunBuyButton, false);
    const GameInventory* inventory = GameInventory::instance.get();
    // The equipped values are bare item indices without a store, so they are compared only for
    // "Guns". In another store, item 1 would match an equipped weapon 1.
    const bool equipped =
        inventory && (chosen.item == inventory->EquippedPrimary() || chosen.item == inventory->EquippedSecondary());
    // The entry stays null for a weapon that isn't equipped, and the lookup may also give null.
    // Either way the use button is shown, as it is when there is no GameInventory.
    const InventoryGame::InventoryInformation* weapon =
        equipped ? inventory->getSelectedInventoryInformation(chosen.item) : nullptr;
    if (weapon) {
      frontend::SetActive(gunUseButton, false);
      frontend::SetActive(gunTypeInfo, true);
      frontend::SetChildText(gunTypeInfo.get(), "Text", std::string(InventoryGame::GunTypeName(weapon->gunType)));
    } else {
      frontend::SetActive(gunTypeInfo, false);
      frontend::SetActive(gunUseButton, true);
    }
  } else {
    // Supplies can be bought again.
    frontend::SetActive(gunBuyButton, true);
    frontend::SetActive(gunUseButton, false);
    frontend::SetActive(gunTypeInfo, false);
  }
}
