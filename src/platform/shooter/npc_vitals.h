#pragma once
// Health of the kit's own characters. Their kills always count for the player: the death report
// names the body part that took the killing hit and the distance from the attacker.
#include <optional>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/shooter/hit.h"

namespace shooter {

class NpcVitals : public engine::Behaviour, public HitReceiver, public BlastReceiver {
  REFLECTED_TYPE(NpcVitals)
 public:
  REFLECTED_FIELD(float, health) = 100;

  // A hit on `bodyPart` from an attacker at `attacker` (world position).
  void TakeHit(float damage, const std::string& bodyPart, const engine::Vec3& attacker);
  // Health runs out at once; false when already dead.
  bool Kill(const std::optional<std::string>& bodyPart, float distance);
  bool IsDead() const { return dead_; }

  void ReceiveHit(const Hit& hit, engine::GameObject& struck) override;
  // Reported with the hit body "Explosion" and the distance from the blast.
  void ReceiveBlast(float damage, const engine::Vec3& centre) override;

 private:
  void Damage(float damage, const std::optional<std::string>& bodyPart, float distance);
  bool dead_ = false;
};

}  // namespace shooter
