#pragma once
// One weapon of the rig: what the player holds of it and the weapon's own data. The grenades are
// a slot too (slot 10 of the rack); they are thrown straight from the reserve.
#include <cstdint>

#include "platform/engine/behaviour.h"
#include "platform/shooter/fire_timer.h"

namespace shooter {

class WeaponSlot : public engine::Behaviour {
  REFLECTED_TYPE(WeaponSlot)
 public:
  // --- what the player holds (the level writes these before the rig starts)
  REFLECTED_FIELD(bool, owned) = false;               // the player may take it in hand
  REFLECTED_FIELD(std::int32_t, reserveAmmo) = 0;     // spare rounds; the grenades of the grenade slot
  REFLECTED_FIELD(std::int32_t, magazineRounds) = 0;  // rounds loaded

  // --- the weapon
  REFLECTED_FIELD(std::int32_t, magazineSize) = 30;
  REFLECTED_FIELD(std::int32_t, reserveLimit) = 300;
  REFLECTED_FIELD(float, damage) = 20;
  REFLECTED_FIELD(float, roundsPerSecond) = 8;      // rate of fire, on the game clock; 0 or less: no limit
  REFLECTED_FIELD(float, range) = 100;              // world units a bullet reaches
  REFLECTED_FIELD(float, spread) = 1;               // cone half-angle in degrees, for the aiming of a view
  REFLECTED_FIELD(bool, firesFromReserve) = false;  // no magazine: each use takes one of the reserve (grenades)
  REFLECTED_FIELD(engine::ClipName, fireClip);
  REFLECTED_FIELD(engine::ClipName, reloadClip);
  REFLECTED_FIELD(engine::ClipName, emptyClip);

  // Bounds the written ammunition by this weapon's limits.
  void BoundAmmunition();
  // Whether the rate of fire allows a shot at game time `now`.
  bool Ready(double now) const;
  // A trigger pull at game time `now`, limited by the rate of fire. False when no round went.
  bool Fire(double now);
  // Uses one round whatever the rate of fire: an empty magazine reloads from the reserve first,
  // and a magazine that runs empty reloads at once. False when nothing is left to fire.
  bool UseRound();
  // Refills the magazine from the reserve; false when nothing moved.
  REFLECTED_METHOD(bool, Reload, ());
  // Rounds loaded and in reserve.
  std::int32_t RoundsLeft() const;

 private:
  void PlayClip(const engine::ClipName& clip) const;
  FireTimer pace_;
};

}  // namespace shooter
