/*
 * Keeps track of the weapon in hand and passes trigger pulls to it. The first frame bounds the
 * ammunition and switches the weapon objects off before the start slot is taken in hand; later
 * changes go through SelectSlot. Pace and ammunition are the weapon slot's business, while range
 * and the hit are settled here.
 */
#include "platform/shooter/weapon_rack.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/shooter/hit.h"

namespace shooter {
namespace {
const auto kWeaponRack = engine::Register<WeaponRack>("WeaponRack");
}  // namespace

WeaponSlot* WeaponRack::Slot(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= slotOrder.size()) return nullptr;
  return slotOrder[static_cast<std::size_t>(index)].get();
}

void WeaponRack::OnFirstFrame() {
  for (const auto& slot : slotOrder)
    if (WeaponSlot* s = slot.get()) s->BoundAmmunition();
  // Only the weapon in hand is out; the others wait in their holsters.
  for (const auto& slot : slotOrder)
    if (WeaponSlot* s = slot.get(); s && &s->object() != &object()) s->object().SetActive(false);
  // The start slot is taken even when it is not marked owned; only SelectSlot asks for that.
  if (Slot(startSlot)) TakeInHand(startSlot);
  else engine().Log("WeaponRack: no weapon at start slot " + std::to_string(startSlot));
  // A level entered from a pause or an end screen starts with the clock those left frozen.
  engine().SetTimeScale(1);
}

bool WeaponRack::SelectSlot(std::int32_t slot) {
  WeaponSlot* s = Slot(slot);
  if (!s || !s->owned) return false;
  TakeInHand(slot);
  return true;
}

// Callers must first check that Slot(slot) is not null, because the new weapon is used here
// without a test.
void WeaponRack::TakeInHand(std::int32_t slot) {
  WeaponSlot* next = Slot(slot);
  WeaponSlot* previous = weaponInHand.get();
  // A weapon that sits on the rack's own object stays active, as switching it off would switch off
  // the rack too.
  if (previous && previous != next && &previous->object() != &object()) previous->object().SetActive(false);
  currentSlot = slot;
  weaponInHand = slotOrder[static_cast<std::size_t>(slot)];
  next->object().SetActive(true);
}

bool WeaponRack::FireAt(engine::GameObject* struck) {
  WeaponSlot* weapon = weaponInHand.get();
  // The round is spent before the range is looked at, so a shot that falls short still costs
  // ammunition and returns true.
  if (!weapon || !weapon->Fire(engine().time())) return false;
  if (struck && !struck->IsDestroyed() && !weapon->firesFromReserve) {
    const engine::Vec3 origin = weapon->object().WorldPosition();
    if (engine::Distance(origin, struck->WorldPosition()) <= weapon->range)
      DeliverHit(*struck, Hit{weapon->damage, origin, std::string(kPlayerKiller)});
  }
  return true;
}

// Goes past the rate of fire and delivers no hits; a count of zero or less fires nothing.
std::int32_t WeaponRack::FireRounds(std::int32_t count) {
  WeaponSlot* weapon = weaponInHand.get();
  std::int32_t fired = 0;
  while (weapon && fired < count && weapon->UseRound()) ++fired;
  return fired;
}

bool WeaponRack::Reload() {
  WeaponSlot* weapon = weaponInHand.get();
  return weapon && weapon->Reload();
}

}  // namespace shooter
