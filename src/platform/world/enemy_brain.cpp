/*
 * Runs one enemy's state machine a frame at a time. Think reads the senses, changes the state and
 * returns the movement, facing and trigger for that frame, while Blocked turns a patrol round
 * between frames. Once alerted, an enemy moves only between Chase and Attack until Die, after
 * which Think asks for no movement.
 */
#include "platform/world/enemy_brain.h"

#include <algorithm>

namespace world {
namespace {
Vec2 Unit(const Vec2& v) {
  const float length = Length(v);
  return length > 1e-6f ? v * (1 / length) : Vec2{};
}
}  // namespace

const char* StateName(EnemyState state) {
  switch (state) {
    case EnemyState::Idle: return "Idle";
    case EnemyState::Patrol: return "Patrol";
    case EnemyState::Chase: return "Chase";
    case EnemyState::Attack: return "Attack";
    case EnemyState::Dead: return "Dead";
  }
  return "?";
}

float AccuracyAt(float accuracy, float distance, float range) {
  if (!(range > 0)) return accuracy;
  const float share = std::clamp(distance / range, 0.0f, 1.0f);
  // At half the range an accuracy of 0.8 becomes 0.8 * 0.7 = 0.56.
  return accuracy * (1 - 0.6f * share);
}

EnemyBrain::EnemyBrain(bool patrols, float facing, EnemyTuning tuning)
    : tuning_(tuning), state_(patrols ? EnemyState::Patrol : EnemyState::Idle), facing_(facing),
      leg_left_(tuning.patrolSeconds), patrol_direction_(YawDirection(facing)) {}

void EnemyBrain::Blocked() {
  if (state_ != EnemyState::Patrol) return;
  patrol_direction_ = patrol_direction_ * -1;
  leg_left_ = tuning_.patrolSeconds;
}

EnemyIntent EnemyBrain::Think(const EnemySenses& senses, float seconds) {
  EnemyIntent out;
  out.facing = facing_;
  if (state_ == EnemyState::Dead) return out;
  const float distance = Distance(senses.self, senses.player);
  const bool sees = senses.seesPlayer && distance <= tuning_.sightRange;
  if (!alerted()) {
    if (sees || senses.heardShot || senses.hurt || senses.squadAlarm) {
      // There is no return on this branch: the same call goes on to chase or attack, so the enemy
      // reacts in the frame that alerts it.
      state_ = EnemyState::Chase;
      out.becameAlerted = true;
      // Whatever alerted it, it knows where the trouble came from.
      last_seen_ = senses.player;
    } else if (state_ == EnemyState::Patrol) {
      leg_left_ -= seconds;
      if (leg_left_ <= 0) {
        patrol_direction_ = patrol_direction_ * -1;
        leg_left_ = tuning_.patrolSeconds;
      }
      out.velocity = patrol_direction_ * tuning_.walkSpeed;
      facing_ = out.facing = YawOf(patrol_direction_);
      return out;
    } else {
      return out;
    }
  }
  if (sees) last_seen_ = senses.player;
  if (sees && distance <= tuning_.attackRange) {
    state_ = EnemyState::Attack;
    const Vec2 towards = Unit(senses.player - senses.self);
    // Between the two tests lies a band, 6 to 8 units at the default distance of 7, where it
    // stands still instead of jittering back and forth.
    if (distance > tuning_.keepDistance + 1) out.velocity = towards * tuning_.walkSpeed;
    else if (distance < tuning_.keepDistance - 1) out.velocity = towards * -tuning_.walkSpeed;
    in_sights_ += seconds;
    // This frame's time is already counted, so a delay of 0 shoots at once.
    out.shoot = in_sights_ >= tuning_.firstShotDelay;
    facing_ = YawOf(towards);
  } else {
    state_ = EnemyState::Chase;
    in_sights_ = 0;
    // Round the walls when the level knows the way; straight at the last sighting otherwise.
    Vec2 way = senses.pathToPlayer;
    // A known way has length 1 and an unknown one 0, so 0.5 tells them apart. On the spot of the
    // last sighting Unit gives zero as well, and the enemy stands with its facing kept.
    if (Length(way) < 0.5f) way = Unit(last_seen_ - senses.self);
    out.velocity = way * tuning_.runSpeed;
    if (Length(way) > 0) facing_ = YawOf(way);
  }
  out.facing = facing_;
  return out;
}

}  // namespace world
