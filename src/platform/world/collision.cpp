#include "platform/world/collision.h"

#include <algorithm>
#include <cmath>

namespace world {
namespace {

// A sliver kept between a body and the wall it rests against, so that it does not touch.
constexpr float kGap = 1e-3f;

// Moves along one axis (0 x, 1 y) and stops at the first wall met.
float MoveAxis(const Grid& grid, Vec2 at, float delta, float radius, int axis) {
  float& coordinate = axis == 0 ? at.x : at.y;
  const float start = coordinate;
  coordinate += delta;
  if (!Overlaps(grid, at, radius)) return coordinate;
  const float cell = grid.cellSize();
  // Rest against the border of the cell the leading edge entered.
  if (delta > 0) coordinate = std::floor((coordinate + radius) / cell) * cell - radius - kGap;
  else coordinate = (std::floor((coordinate - radius) / cell) + 1) * cell + radius + kGap;
  // Never pushed backwards past the start (a body already touching stays where it was).
  if (delta > 0) coordinate = std::max(std::min(coordinate, start + delta), start);
  else coordinate = std::min(std::max(coordinate, start + delta), start);
  if (Overlaps(grid, at, radius)) return start;
  return coordinate;
}

}  // namespace

bool Overlaps(const Grid& grid, const Vec2& at, float radius) {
  const float cell = grid.cellSize();
  const int x0 = static_cast<int>(std::floor((at.x - radius) / cell));
  const int x1 = static_cast<int>(std::floor((at.x + radius) / cell));
  const int y0 = static_cast<int>(std::floor((at.y - radius) / cell));
  const int y1 = static_cast<int>(std::floor((at.y + radius) / cell));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (grid.IsWall(x, y)) return true;
  return false;
}

Vec2 SlideMove(const Grid& grid, const Vec2& from, const Vec2& delta, float radius) {
  if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return from;
  // Steps no longer than the body is wide, so a fast move cannot pass through a thin wall.
  const float longest = std::max(std::abs(delta.x), std::abs(delta.y));
  const float step_size = std::max(radius, 0.05f);
  const int steps = std::clamp(static_cast<int>(std::ceil(longest / step_size)), 1, 1000);
  const Vec2 step = delta * (1.0f / static_cast<float>(steps));
  Vec2 at = from;
  for (int i = 0; i < steps; ++i) {
    at.x = MoveAxis(grid, at, step.x, radius, 0);
    at.y = MoveAxis(grid, at, step.y, radius, 1);
  }
  return at;
}

}  // namespace world
