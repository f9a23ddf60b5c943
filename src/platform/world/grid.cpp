/*
 * Holds the walls of a floor plan and walks rays through its cells. CastRay goes from one cell
 * border to the next until WallAt reports a wall or the distance runs out, and HasLineOfSight is
 * that cast limited to the gap between two points. The walk itself is in cell units, with
 * distances scaled back to world units in the result.
 */
#include "platform/world/grid.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace world {

std::uint64_t Grid::NextSerial() {
  // Counting starts at 1, so 0 can stand for no grid; the atomic lets several threads make grids.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

Grid::Grid(int width, int height, std::vector<std::uint8_t> walls, float cellSize)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), cell_(cellSize > 0 ? cellSize : kCellSize) {
  const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  walls_ = walls.size() == cells ? std::move(walls) : std::vector<std::uint8_t>(cells, 0);
}

bool Grid::IsWallAt(const Vec2& world) const {
  const float cx = std::floor(world.x / cell_), cy = std::floor(world.y / cell_);
  // A NaN coordinate fails these comparisons and so counts as wall.
  if (!(cx >= 0 && cy >= 0 && cx < static_cast<float>(width_) && cy < static_cast<float>(height_))) return true;
  return IsWall(static_cast<int>(cx), static_cast<int>(cy));
}

RayHit Grid::CastRay(const Vec2& origin, const Vec2& direction, float maxDistance) const {
  RayHit out;
  const float length = Length(direction);
  if (IsWallAt(origin)) {
    out.hit = true;
    out.cellX = static_cast<int>(std::floor(origin.x / cell_));
    out.cellY = static_cast<int>(std::floor(origin.y / cell_));
    out.wall = WallAt(out.cellX, out.cellY);
    return out;
  }
  if (!(length > 0) || !(maxDistance > 0)) return out;
  const Vec2 dir = direction * (1 / length);
  // Digital differential analysis in cell units: step to whichever cell border comes first.
  const Vec2 pos = origin * (1 / cell_);
  int cx = static_cast<int>(std::floor(pos.x)), cy = static_cast<int>(std::floor(pos.y));
  constexpr float kFar = std::numeric_limits<float>::infinity();
  // Travel between two borders crossed along x: with dir.x = 0.5 it is 2. Infinity keeps a ray
  // parallel to an axis from stepping across it.
  const float delta_x = dir.x == 0 ? kFar : std::abs(1 / dir.x);
  const float delta_y = dir.y == 0 ? kFar : std::abs(1 / dir.y);
  const int step_x = dir.x < 0 ? -1 : 1, step_y = dir.y < 0 ? -1 : 1;
  // Travel to the first border: from pos.x = 2.25 with dir.x = 0.5 it is 0.75 * 2 = 1.5. Zero is
  // split off because 0 * infinity would be NaN.
  float side_x = dir.x == 0 ? kFar : (dir.x < 0 ? pos.x - static_cast<float>(cx) : static_cast<float>(cx + 1) - pos.x) * delta_x;
  float side_y = dir.y == 0 ? kFar : (dir.y < 0 ? pos.y - static_cast<float>(cy) : static_cast<float>(cy + 1) - pos.y) * delta_y;
  const float limit = maxDistance / cell_;
  // Leaving the map is a wall, so a ray never takes more steps than the map is wide and high.
  for (int steps = 0; steps <= width_ + height_ + 2; ++steps) {
    float travelled;
    bool across_x;
    if (side_x < side_y) {
      travelled = side_x;
      side_x += delta_x;
      cx += step_x;
      across_x = true;
    } else {
      travelled = side_y;
      side_y += delta_y;
      cy += step_y;
      across_x = false;
    }
    // Tested before the wall, so a wall past the limit is no hit, while one exactly at it still
    // counts.
    if (travelled > limit) return out;
    if (const std::uint8_t wall = WallAt(cx, cy)) {
      out.hit = true;
      out.distance = travelled * cell_;
      out.cellX = cx;
      out.cellY = cy;
      out.wall = wall;
      out.acrossX = across_x;
      // The coordinate that runs along the face is the one not just crossed; 3.7 gives 0.7.
      const float at = across_x ? pos.y + travelled * dir.y : pos.x + travelled * dir.x;
      out.along = at - std::floor(at);
      return out;
    }
  }
  return out;
}

bool Grid::HasLineOfSight(const Vec2& from, const Vec2& to) const {
  const float distance = Distance(from, to);
  // Comes before the distance test, so a point inside a wall does not even see itself.
  if (IsWallAt(from) || IsWallAt(to)) return false;
  if (distance <= 0) return true;
  return !CastRay(from, to - from, distance).hit;
}

}  // namespace world
