#pragma once
// A round radar painted into the level's view: the player in the middle looking up the picture,
// each enemy within range a dot where it stands, each one further away a mark on the rim in its
// direction, so the last enemies of a level can always be found. The disc is darkened a little;
// a rim picture can be drawn over it.
#include <vector>

#include "platform/world/picture.h"
#include "platform/world/vec2.h"

namespace world {

struct RadarPlacement {
  float centerX = 0, centerY = 0;  // in the frame's pixels
  float radius = 0;                // pixels from the middle to the rim
  float range = 30;                // floor units from the middle to the rim
};

// Where an enemy at `target` shows on the radar, in pixels from its middle (y down), and whether
// it lies beyond the range (then it is pinned to the rim in its direction).
struct RadarMark {
  float x = 0, y = 0;
  bool beyond = false;
};
RadarMark PlaceOnRadar(const RadarPlacement& radar, Vec2 player, float yaw, Vec2 target);

// Paints the radar into `frame`; `fieldOfView` (degrees) is shown as a faint wedge ahead.
void DrawRadar(FrameBuffer& frame, const RadarPlacement& radar, Vec2 player, float yaw, float fieldOfView,
               const std::vector<Vec2>& enemies);

}  // namespace world
