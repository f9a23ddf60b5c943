#pragma once
// Ways round the walls to one goal: the number of cell steps from every open cell to the goal's
// cell (breadth first over the four neighbours), and the direction of the next step from any
// point. One field serves every body heading for the same place.
#include <cstdint>
#include <vector>

#include "platform/world/grid.h"

namespace world {

class FlowField {
 public:
  static constexpr std::int32_t kUnreachable = -1;

  FlowField() = default;
  FlowField(const Grid& grid, const Vec2& goal);

  // Steps from the cell of `at` to the goal; kUnreachable for a wall or a cell cut off.
  std::int32_t StepsFrom(const Vec2& at) const;
  // Unit direction towards the centre of the next cell on the way, or straight at the goal
  // within its cell; zero when there is no way.
  Vec2 DirectionFrom(const Vec2& at) const;

 private:
  std::int32_t StepsAt(int cellX, int cellY) const;

  int width_ = 0, height_ = 0;
  float cell_ = kCellSize;
  Vec2 goal_;
  std::vector<std::int32_t> steps_;
};

}  // namespace world
