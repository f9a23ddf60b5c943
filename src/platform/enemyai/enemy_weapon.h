#pragma once
// What an enemy needs to hurt the player: damage per shot, rate of fire, range and accuracy.
// A shot at the rig lands with the accuracy as its chance, drawn from the engine's random; every
// shot that goes plays the enemy's audio source.
#include "platform/engine/behaviour.h"
#include "platform/shooter/fire_timer.h"

namespace shooter {
class RigVitals;
}

namespace enemyai {

class EnemyWeapon : public engine::Behaviour {
  REFLECTED_TYPE(EnemyWeapon)
 public:
  REFLECTED_FIELD(float, damagePerShot) = 8;
  REFLECTED_FIELD(float, roundsPerSecond) = 2;  // on the game clock; 0 or less: no limit
  REFLECTED_FIELD(float, range) = 40;
  REFLECTED_FIELD(float, accuracy) = 0.5f;  // chance of a hit, 0 to 1

  // One shot at the player when the rate of fire allows, the enemy lives and the rig is in range.
  // True when a shot went (hit or miss).
  bool ShootAt(shooter::RigVitals& target);

 private:
  shooter::FireTimer pace_;
};

}  // namespace enemyai
