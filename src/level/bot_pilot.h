#pragma once
// A player made of code: each frame it looks at the level as the world holds it and hands back
// the controls a person would give, which the world then plays exactly as it plays the window's.
// It turns towards the nearest enemy it can see at a human pace and fires when the crosshair is
// on the body, and walks the way round the walls to the nearest one it cannot see.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/world/flow_field.h"
#include "platform/world/player_controls.h"
#include "platform/world/vec2.h"

namespace level {

class LevelWorld;

class BotPilot {
 public:
  explicit BotPilot(std::uint32_t seed) : random_(seed) {}

  world::PlayerControls Decide(const LevelWorld& world);

 private:
  struct Standing {
    bool alive = false;
    world::Vec2 at;
  };

  std::vector<Standing> standing_;  // by enemy, this frame
  int target_ = -1;
  bool aim_head_ = false;
  std::int64_t frame_ = 0;
  std::int64_t stuck_frames_ = 0;
  std::int64_t dodge_until_ = 0;
  world::Vec2 last_position_;
  std::mt19937 random_;
  // Kept from frame to frame: worked out again only when their goal changes cell.
  world::FlowField from_me_;
  world::FlowField towards_target_;
};

}  // namespace level
