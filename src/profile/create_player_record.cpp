#include "profile/create_player_record.h"

#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace {
// The method is not registered: nothing but the first-run check may rewrite a profile.
const auto kCreatePlayerRecordRegistration = engine::Register<CreatePlayerRecord>("CreatePlayerRecord");
}  // namespace

void CreatePlayerRecord::OnFirstFrame() {
  if (engine().Prefs().GetInt(StaticKey::GameFirstRun, 0) == 0) CreateGamePlayerRecord();
}

void CreatePlayerRecord::CreateGamePlayerRecord() {
  prefs::PrefStore& prefs = engine().Prefs();
  prefs.SetInt(StaticKey::GameFirstRun, 1);
  prefs.SetInt(StaticKey::Cash, 200);
  prefs.SetInt(StaticKey::Medal, 5);
  prefs.SetInt(StaticKey::Star, 0);
  prefs.SetInt(StaticKey::Grenade, 5);
  prefs.SetInt(StaticKey::Health, 2);
  prefs.SetInt(StaticKey::Armor, 2);
  prefs.SetInt(StaticKey::TotalEnemyKillShot, 0);
  prefs.SetInt(StaticKey::TotalEnemyKillHeadShot, 0);
  prefs.SetFloat(StaticKey::ShotAccuracy, 0.0f);
  prefs.SetFloat(StaticKey::LongestShot, 0.0f);
  prefs.SetInt(StaticKey::GamePlayTime, 0);
  // The item selected in the inventory (item 0 of store 0 on a fresh profile) is owned from the start.
  const std::int32_t store = prefs.GetInt(StaticKey::LastWeaponTypeSelected, 0);
  const std::int32_t item = prefs.GetInt(CompositeKey::LastWeaponSelectInInventory(store), 0);
  prefs.SetInt(CompositeKey::ItemBuyStatus(store, item), 1);
  prefs.SetInt(StaticKey::OryxPrimaryWeapon, 2);
  prefs.SetInt(StaticKey::OryxSecondaryWeapon, -1);  // no secondary weapon
}
