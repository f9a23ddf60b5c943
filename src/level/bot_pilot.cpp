#include "level/bot_pilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_rig.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/world/flow_field.h"
#include "level/level_world.h"

namespace level {
namespace {

float Wrap(float degrees) {
  degrees = std::fmod(degrees + 180, 360);
  if (degrees < 0) degrees += 360;
  return degrees - 180;
}

// Share of the remaining turn taken each frame: quick, but not a snap.
constexpr float kTurnShare = 0.3f;
constexpr float kMostCountsPerFrame = 400;
constexpr float kHeadChance = 0.4f;

}  // namespace

world::PlayerControls BotPilot::Decide(const LevelWorld& world) {
  world::PlayerControls c;
  ++frame_;
  if (!world.Ready()) return c;
  const auto rig = world.Rig();
  if (!rig || !rig->look) return c;
  const world::Vec2 me = world.PlayerPosition();
  const float yaw = world.PlayerYaw(), pitch = world.PlayerPitch();
  const world::Grid& grid = world.grid();

  // Where the living enemies stand (a place per enemy, kept from frame to frame).
  const auto& enemies = world.enemies();
  standing_.resize(enemies.size());
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    const engine::GameObject* o = enemies[i].object.get();
    standing_[i].alive = !enemies[i].dead && o;
    if (standing_[i].alive) {
      const engine::Vec3 at = o->WorldPosition();
      standing_[i].at = {at.x, at.z};
    }
  }

  // The nearest enemy in sight, else the nearest by the way round the walls.
  int seen = -1;
  float seen_distance = 1e9f;
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    if (!standing_[i].alive) continue;
    const world::Vec2 at = standing_[i].at;
    const float d = world::Distance(me, at);
    if (d < seen_distance && grid.HasLineOfSight(me, at)) {
      seen = static_cast<int>(i);
      seen_distance = d;
    }
  }
  int target = seen;
  if (target < 0) {
    from_me_.Retarget(grid, me);
    std::int32_t best = -1;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      if (!standing_[i].alive) continue;
      const std::int32_t steps = from_me_.StepsFrom(standing_[i].at);
      if (steps >= 0 && (best < 0 || steps < best)) {
        best = steps;
        target = static_cast<int>(i);
      }
    }
  }
  if (target != target_) {
    target_ = target;
    aim_head_ = std::uniform_real_distribution<float>(0, 1)(random_) < kHeadChance;
  }
  if (target < 0) return c;
  const world::Vec2 there = standing_[static_cast<std::size_t>(target)].at;
  const float distance = world::Distance(me, there);

  float want_yaw = yaw, want_pitch = 0;
  if (seen >= 0) {
    want_yaw = world::YawOf(there - me);
    const float aim_height = world.enemyHeight * (aim_head_ ? 0.9f : 0.55f);
    want_pitch = std::atan((world.eyeHeight - aim_height) / std::max(distance, 0.1f)) / world::kDegrees;
  } else {
    towards_target_.Retarget(grid, there);
    const world::Vec2 way = towards_target_.DirectionFrom(me);
    if (world::Length(way) > 0) want_yaw = world::YawOf(way);
  }
  const float yaw_error = Wrap(want_yaw - yaw), pitch_error = want_pitch - pitch;
  const float counts_per_degree = 1 / std::max(world.lookScale * rig->look->lookSensitivity, 1e-4f);
  c.lookX = std::clamp(yaw_error * kTurnShare * counts_per_degree, -kMostCountsPerFrame, kMostCountsPerFrame);
  // A player with the invert setting moves the mouse the other way for the same look.
  c.lookY = world.VerticalLookSign() *
            std::clamp(pitch_error * kTurnShare * counts_per_degree, -kMostCountsPerFrame, kMostCountsPerFrame);

  if (seen >= 0) {
    // On target when the crosshair sits well inside the sprite's width and the chosen band.
    const float half_width = std::atan(world.enemyHalfWidth * 0.6f / std::max(distance, 0.1f)) / world::kDegrees;
    const float band = std::atan(world.enemyHeight * (aim_head_ ? 0.07f : 0.2f) / std::max(distance, 0.1f)) / world::kDegrees;
    c.fire = std::abs(yaw_error) < half_width && std::abs(pitch_error) < band;
    if (distance > 14) c.forward = 1;
    else if (distance < 5) c.forward = -0.6f;
    // Side steps now and then, as a player dodges.
    c.strafe = (frame_ / 80) % 3 == 0 ? ((frame_ / 240) % 2 ? 0.7f : -0.7f) : 0;
    // A grenade for a group close together at throwing distance.
    int grouped = 0;
    for (const Standing& e : standing_)
      if (e.alive && world::Distance(e.at, there) < 3) ++grouped;
    c.throwGrenade = grouped >= 2 && distance > 6 && distance < 9 && std::abs(yaw_error) < 4;
  } else {
    c.forward = std::abs(yaw_error) < 45 ? 1.0f : 0.2f;
    c.sprint = distance > 10;
  }

  // Out of rounds in hand: the next weapon.
  if (rig->rack)
    if (const shooter::WeaponSlot* w = rig->rack->weaponInHand.get(); w && w->RoundsLeft() == 0) c.weaponStep = 1;

  // Pressed against a corner: step aside for a while.
  if (c.forward != 0 && world::Distance(me, last_position_) < 0.01f) ++stuck_frames_;
  else stuck_frames_ = 0;
  last_position_ = me;
  if (stuck_frames_ > 20) {
    dodge_until_ = frame_ + 30;
    stuck_frames_ = 0;
  }
  if (frame_ < dodge_until_) {
    c.strafe = (frame_ / 30) % 2 ? 1.0f : -1.0f;
    c.forward = 0.3f;
  }
  return c;
}

}  // namespace level
