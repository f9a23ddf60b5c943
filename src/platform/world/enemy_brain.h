#pragma once
// What one enemy decides each frame: stand or patrol until alerted (the player seen, a shot
// heard, a hurt, the squad's alarm), then chase, and within range hold a distance and shoot.
// Pure: the level feeds it senses and moves the body as it says.
#include "platform/world/vec2.h"

namespace world {

enum class EnemyState { Idle, Patrol, Chase, Attack, Dead };
const char* StateName(EnemyState state);

struct EnemyTuning {
  float sightRange = 30;    // world units within which the player is seen (given line of sight)
  float hearingRange = 22;  // the level alerts those nearer a shot than this, walls or not
  float attackRange = 20;   // opens fire within this (the level bounds it by the weapon's range)
  float keepDistance = 7;   // holds about this far from the player while shooting
  float walkSpeed = 1.5f;   // world units per second on patrol and while holding distance
  float runSpeed = 3.2f;    // while chasing
  float patrolSeconds = 3;  // one leg of a patrol, then back
  float firstShotDelay = 0; // seconds the player must be in its sights before its first shot
};

struct EnemySenses {
  Vec2 self;
  Vec2 player;
  bool seesPlayer = false;  // line of sight, within the sight range
  bool heardShot = false;   // a shot or a blast near enough (the level judges)
  bool hurt = false;
  bool squadAlarm = false;
  Vec2 pathToPlayer;        // unit direction of the way round the walls; zero when unknown
};

struct EnemyIntent {
  Vec2 velocity;           // world units per second
  float facing = 0;        // yaw to face
  bool shoot = false;
  bool becameAlerted = false;  // alerted by this think: a leader passes it on
};

// An enemy's chance to hit at `distance`: its accuracy up close, falling linearly to 40 % of it
// at the weapon's range and beyond.
float AccuracyAt(float accuracy, float distance, float range);

class EnemyBrain {
 public:
  EnemyBrain() = default;
  EnemyBrain(bool patrols, float facing, EnemyTuning tuning = {});

  EnemyState state() const { return state_; }
  bool alerted() const { return state_ == EnemyState::Chase || state_ == EnemyState::Attack; }
  const EnemyTuning& tuning() const { return tuning_; }

  EnemyIntent Think(const EnemySenses& senses, float seconds);
  // The body could not move as asked: a patrol turns back.
  void Blocked();
  void Die() { state_ = EnemyState::Dead; }

 private:
  EnemyTuning tuning_;
  EnemyState state_ = EnemyState::Idle;
  float facing_ = 0;
  float leg_left_ = 0;
  Vec2 patrol_direction_;
  Vec2 last_seen_;
  float in_sights_ = 0;  // seconds the player has been in its sights without a break
};

}  // namespace world
