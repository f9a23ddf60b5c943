#pragma once
// Damage as the kits pass it around: a weapon's hit on a body part, and an explosion's blast.
// Receivers are interfaces so that the enemy kit's bodies take hits without the shooter kit
// knowing them.
#include <optional>
#include <string>

#include "platform/engine/math.h"

namespace engine {
class GameObject;
}

namespace shooter {

inline constexpr const char* kPlayerKiller = "Player";
inline constexpr const char* kExplosionHitBody = "Explosion";

struct Hit {
  float damage = 0;
  engine::Vec3 origin;                 // world position of the firing weapon or the attacker
  std::optional<std::string> killBy;  // "Player" for the player's bullets
};

// Takes weapon hits; `struck` is the object the hit landed on (this object or one below it).
class HitReceiver {
 public:
  virtual ~HitReceiver() = default;
  virtual void ReceiveHit(const Hit& hit, engine::GameObject& struck) = 0;
};

// Takes explosion damage on the whole body; `centre` is where the blast went off.
class BlastReceiver {
 public:
  virtual ~BlastReceiver() = default;
  virtual void ReceiveBlast(float damage, const engine::Vec3& centre) = 0;
};

// Hands the hit to the first running receiver on `struck` or on its nearest ancestor that has
// one. False when nothing there takes hits.
bool DeliverHit(engine::GameObject& struck, const Hit& hit);

}  // namespace shooter
