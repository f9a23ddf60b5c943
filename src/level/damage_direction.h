#pragma once
// Where the fire comes from, seen and not only heard: each hurt from an enemy's shot shows a
// marker round the middle of the screen on the side of the shooter (ahead at the top, behind at
// the bottom), pointing out towards it. A marker follows the player's turns while it shows, and
// fades out over the second half of its time. Hurts from about the same direction renew one
// marker; others take the marker that has least time left.
//
// The object carrying it sits at the middle of the HUD; its markers are pictures drawn pointing
// up. It shows markers only while it runs, so with the HUD.
#include <cstdint>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/shooter/player_rig.h"

namespace level {

class DamageDirection : public engine::Behaviour {
  REFLECTED_TYPE(DamageDirection)
 public:
  REFLECTED_FIELD(std::vector<engine::ObjectHandle>, markers);  // each with a UiRect and an Image
  REFLECTED_FIELD(float, radius) = 150;                         // canvas pixels from the middle to a marker's centre
  REFLECTED_FIELD(float, showSeconds) = 1.2f;                   // game-clock time a marker stays after its last hurt
  REFLECTED_FIELD(float, mergeDegrees) = 30;                    // a hurt this close to a shown marker renews it

  // The marker's clockwise turn from straight up, in degrees, for fire from `from` at a player at
  // `player` looking along `yaw` (floor plan: x, z).
  static float Bearing(engine::Vec3 player, float yaw, engine::Vec3 from);

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  struct Shown {
    engine::Vec3 from;
    double until = -1;  // game time it hides at
  };
  void Take(const engine::Vec3& from, engine::Vec3 player, float yaw, double now);
  void Place(std::size_t i, float bearing, float alpha) const;
  void HideAll();

  std::vector<Shown> shown_;  // parallel to markers
  std::uint32_t hurts_seen_ = 0;
  shooter::RigFinder rig_;  // read every frame: found once, kept by handle
};

}  // namespace level
