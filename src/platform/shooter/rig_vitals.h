#pragma once
// The player's health ("FPS Player"), on the 0 to 200 scale, with the screen objects that show
// hurt and aim. A hurt shows the pain overlay for a short while and plays the body's audio
// source; health at 0 or below reports the player's death to the level once, and the rig stays
// dead.
#include <array>
#include <cstdint>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace shooter {

class RigVitals : public engine::Behaviour {
  REFLECTED_TYPE(RigVitals)
 public:
  static constexpr float kMaximumHealth = 200;

  REFLECTED_FIELD(float, currentHealth) = kMaximumHealth;
  REFLECTED_FIELD(float, maximumHealth) = kMaximumHealth;
  // Screen objects; the level hides and shows them too.
  REFLECTED_FIELD(engine::ObjectHandle, painOverlay);
  REFLECTED_FIELD(engine::ObjectHandle, crosshairWidget);
  REFLECTED_FIELD(engine::ObjectHandle, hitMarkerWidget);
  REFLECTED_FIELD(float, painOverlaySeconds) = 0.5f;  // game-clock time the overlay stays after a hurt

  // Raises health by `amount`, up to the maximum. `flag` is part of the level's call and has no
  // effect here. Nothing for a dead rig or an amount that is not positive.
  void Heal(float amount, bool flag);
  // Heal for scene bindings and automation, whose methods take one argument.
  REFLECTED_METHOD_AS("Heal", void, HealBy, (float amount)) { Heal(amount, false); }
  // Loses `amount` hit points (positive amounts only), down to 0, and shows the pain overlay.
  REFLECTED_METHOD(void, TakeDamage, (float amount));
  // A hurt that came from a place (an enemy's shot): as TakeDamage, and the place is kept so the
  // HUD can show where the fire comes from.
  void TakeDamageFrom(float amount, const engine::Vec3& from);
  bool IsDead() const { return dead_; }
  // How many hurts from a place the rig has taken, and where hurt number `number` (1 the first)
  // came from: the last kKeptHurts are kept, so several shooters in one frame each show; an older
  // or a later number has none.
  static constexpr std::uint32_t kKeptHurts = 8;
  std::uint32_t DirectedHurts() const { return directed_hurts_; }
  const engine::Vec3* HurtFrom(std::uint32_t number) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void SetPainOverlay(bool shown) const;

  bool dead_ = false;
  float pain_left_ = 0;  // seconds until the overlay hides; 0 when not timing
  std::uint32_t directed_hurts_ = 0;
  std::array<engine::Vec3, kKeptHurts> hurts_from_{};  // hurt n at n % kKeptHurts
};

}  // namespace shooter
