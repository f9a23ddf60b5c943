/*
 * Manages one weapon's rounds and plays its sounds. Fire puts the pace check in front of UseRound,
 * which may also be called directly to go without it. UseRound draws on the reserve or the
 * magazine and calls Reload when the magazine is empty, before or after the shot.
 */
#include "platform/shooter/weapon_slot.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/shooter/audio_source.h"

namespace shooter {
namespace {
const auto kWeaponSlot = engine::Register<WeaponSlot>("WeaponSlot");
}  // namespace

void WeaponSlot::BoundAmmunition() {
  // The inner max guards against a negative limit: std::clamp is undefined when its upper bound is
  // below its lower one.
  reserveAmmo = std::clamp(reserveAmmo, 0, std::max(reserveLimit, 0));
  magazineRounds = firesFromReserve ? 0 : std::clamp(magazineRounds, 0, std::max(magazineSize, 0));
}

bool WeaponSlot::Ready(double now) const { return pace_.Ready(now); }

bool WeaponSlot::Fire(double now) {
  if (!Ready(now)) return false;
  // An empty click also waits out the interval, so holding the trigger does not spam it.
  pace_.Fired(now, roundsPerSecond);
  return UseRound();
}

bool WeaponSlot::UseRound() {
  if (firesFromReserve) {
    if (reserveAmmo <= 0) {
      PlayClip(emptyClip);
      return false;
    }
    --reserveAmmo;
    PlayClip(fireClip);
    return true;
  }
  if (magazineRounds <= 0 && !Reload()) {
    PlayClip(emptyClip);
    return false;
  }
  --magazineRounds;
  PlayClip(fireClip);
  // The result is ignored, since the shot has gone even if the reserve is empty.
  if (magazineRounds == 0) Reload();
  return true;
}

bool WeaponSlot::Reload() {
  if (firesFromReserve) return false;
  const std::int32_t room = std::max(magazineSize - magazineRounds, 0);
  // With 28 of 30 loaded and 1 in reserve, there is room for 2 but 1 moves, leaving 29 and 0.
  const std::int32_t moved = std::min(room, std::max(reserveAmmo, 0));
  if (moved <= 0) return false;
  magazineRounds += moved;
  reserveAmmo -= moved;
  PlayClip(reloadClip);
  return true;
}

std::int32_t WeaponSlot::RoundsLeft() const { return magazineRounds + reserveAmmo; }

void WeaponSlot::PlayClip(const engine::ClipName& clip) const {
  if (auto* source = object().Get<AudioSource>()) source->PlayOneShot(clip);
}

}  // namespace shooter
