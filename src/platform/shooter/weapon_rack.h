#pragma once
// The rig's weapons ("FPS Weapons"): the slots in order, the one in hand, and the trigger.
// At its first frame it bounds the ammunition the level wrote, takes `startSlot` in hand and
// sets the game clock running.
#include <cstdint>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/shooter/weapon_slot.h"

namespace engine {
class GameObject;
}

namespace shooter {

class WeaponRack : public engine::Behaviour {
  REFLECTED_TYPE(WeaponRack)
 public:
  static constexpr std::int32_t kGrenadeSlot = 10;

  REFLECTED_FIELD(std::vector<engine::Ref<WeaponSlot>>, slotOrder);  // weapon objects, by slot index
  REFLECTED_FIELD(std::int32_t, startSlot) = 0;                      // taken in hand when the rig starts
  REFLECTED_FIELD(std::int32_t, currentSlot) = -1;                   // slot in hand; -1 before the start
  REFLECTED_FIELD(engine::Ref<WeaponSlot>, weaponInHand);

  // The slot at `index`; nullptr when out of range or its object is gone.
  WeaponSlot* Slot(std::int32_t index) const;
  // Takes an owned slot in hand; false (nothing changes) for a bad index or a slot not owned.
  REFLECTED_METHOD(bool, SelectSlot, (std::int32_t slot));
  // A trigger pull, limited by the rate of fire of the weapon in hand; false when no round went.
  REFLECTED_METHOD_AS("Fire", bool, PullTrigger, ()) { return FireAt(nullptr); }
  // A trigger pull aimed at `struck`: a bullet that reaches it (within the weapon's range) hits
  // the body part it names, as the player's.
  bool FireAt(engine::GameObject* struck);
  // Fires up to `count` rounds at once, reloading as it goes; the number that went.
  std::int32_t FireRounds(std::int32_t count);
  REFLECTED_METHOD(bool, Reload, ());

 protected:
  void OnFirstFrame() override;

 private:
  void TakeInHand(std::int32_t slot);
};

}  // namespace shooter
