/*
 * Keeps the player's health and times the hurt feedback. Damage from a place is recorded in a ring
 * of recent positions and then takes the plain damage path, which shows the overlay and may end in
 * death. The frame step runs the overlay's timer down. While enabled, the object is also in the
 * tracked list.
 */
#include "platform/shooter/rig_vitals.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/shooter/audio_source.h"
#include "platform/shooter/level_hooks.h"
#include "platform/shooter/tracked_objects.h"

namespace shooter {

namespace {
const auto kRigVitals = engine::Register<RigVitals>("RigVitals");
}  // namespace

void RigVitals::Heal(float amount, bool /*flag*/) {
  // The negated comparison turns away NaN as well as zero and negative amounts.
  if (dead_ || !(amount > 0)) return;
  if (currentHealth < maximumHealth) currentHealth = std::min(currentHealth + amount, maximumHealth);
}

void RigVitals::TakeDamage(float amount) {
  if (dead_ || !(amount > 0)) return;
  // Health stops at 0: what is left is scored after a win, and a blow past death is no debt.
  currentHealth = std::max(currentHealth - amount, 0.0f);
  SetPainOverlay(true);
  if (auto* sound = object().Get<AudioSource>()) sound->Play();
  // Even a zero time shows the overlay for one frame.
  pain_left_ = std::max(painOverlaySeconds, 1e-6f);
  if (currentHealth <= 0) {
    // Set before the report, so damage or healing that the report itself causes is ignored.
    dead_ = true;
    ReportPlayerDeath(engine());
  }
}

void RigVitals::TakeDamageFrom(float amount, const engine::Vec3& from) {
  if (dead_ || !(amount > 0)) return;
  ++directed_hurts_;
  hurts_from_[directed_hurts_ % kKeptHurts] = from;
  TakeDamage(amount);
}

const engine::Vec3* RigVitals::HurtFrom(std::uint32_t number) const {
  // After ten hurts, 3 to 10 can be read: for 2, 10 - 2 = 8 is too old, and hurt 10 has taken its
  // place at index 2.
  if (number == 0 || number > directed_hurts_ || directed_hurts_ - number >= kKeptHurts) return nullptr;
  return &hurts_from_[number % kKeptHurts];
}

void RigVitals::OnEnable() { TrackedObjects::Add(handle()); }
void RigVitals::OnDisable() { TrackedObjects::Remove(handle()); }

void RigVitals::OnFrame() {
  if (pain_left_ <= 0) return;
  pain_left_ -= engine().deltaTime();
  if (pain_left_ <= 0) {
    pain_left_ = 0;
    SetPainOverlay(false);
  }
}

void RigVitals::SetPainOverlay(bool shown) const {
  if (engine::GameObject* overlay = painOverlay.get()) overlay->SetActive(shown);
}

}  // namespace shooter
