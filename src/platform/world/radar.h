#pragma once
// A round radar painted into the level's view: the player in the middle looking up the picture,
// each enemy within range a dot where it stands, each one further away a mark on the rim in its
// direction, so the last enemies of a level can always be found. The disc is darkened a little;
// a rim picture can be drawn over it.
#include <cstddef>
#include <cstdint>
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

// Paints radars frame after frame. The disc, its ring, the wedge and the player's mark stay where
// they are while the player moves and turns, so what each covers of every pixel is worked out
// once for a placement and a frame size and only blended after; the enemies' marks are painted
// anew each time.
class RadarPainter {
 public:
  // Paints the radar into `frame`; `fieldOfView` (degrees) is shown as a faint wedge ahead.
  void Paint(FrameBuffer& frame, const RadarPlacement& radar, Vec2 player, float yaw, float fieldOfView,
             const std::vector<Vec2>& enemies);

  // Where the processor has 256-bit lanes the dots are painted two rows at a time; with this
  // off, a row at a time. The picture is the same either way (the tests paint both).
  void UseWideLanes(bool on) { wide_lanes_ = on; }

 private:
  static constexpr int kLayers = 4;  // disc, ring, wedge, player, blended in that order
  struct Covered {
    std::uint32_t pixel;   // index into the frame
    std::uint32_t weight;  // 1..256
  };
  void Lay(const FrameBuffer& frame, const RadarPlacement& radar, float fieldOfView);

  int width_ = -1, height_ = -1;  // what the kept layers were worked out for
  float centerX_ = 0, centerY_ = 0, radius_ = 0, fieldOfView_ = 0;
  std::vector<Covered> covered_;  // the layers one after the other
  std::size_t ends_[kLayers] = {};
  std::vector<float> columns_;  // a dot's squared distance across each of its columns
  bool wide_lanes_ = true;
};

// The same, once, with nothing kept.
void DrawRadar(FrameBuffer& frame, const RadarPlacement& radar, Vec2 player, float yaw, float fieldOfView,
               const std::vector<Vec2>& enemies);

}  // namespace world
