#pragma once
// Explosions: damage to every body within the radius, full at the centre and falling linearly
// to nothing at the radius. The player's own body is not among them.
#include <cstdint>

#include "platform/engine/behaviour.h"

namespace engine {
class Engine;
}

namespace shooter {

class Explosion : public engine::Behaviour {
  REFLECTED_TYPE(Explosion)
 public:
  REFLECTED_FIELD(float, damage) = 150;
  REFLECTED_FIELD(float, radius) = 6;
  REFLECTED_FIELD(bool, explodeOnStart) = false;  // a spawned blast goes off at its first frame

  // The damage a body `distance` away takes.
  static float DamageAt(float damage, float radius, float distance);
  // A blast at `centre`: every running BlastReceiver of `engine` in range takes its share.
  // Returns how many were hurt.
  static std::int32_t Detonate(engine::Engine& engine, const engine::Vec3& centre, float damage, float radius);

  // This object's blast, at its world position; its audio source plays.
  REFLECTED_METHOD(std::int32_t, Explode, ());

 protected:
  void OnFirstFrame() override;
};

}  // namespace shooter
