#pragma once
// Ways round the walls to one goal: the number of cell steps from every open cell to the goal's
// cell (breadth first over the four neighbours), and the direction of the next step from any
// point. One field serves every body heading for the same place.
//
// A field that follows a moving goal is kept and retargeted each frame: the ways are worked out
// again only when the goal has gone into another cell, and then only as far out as they are
// asked for, so a frame costs what its bodies ask, not what the map holds. The memory is kept
// from one goal to the next.
#include <cstdint>
#include <vector>

#include "platform/world/grid.h"

namespace world {

class FlowField {
 public:
  static constexpr std::int32_t kUnreachable = -1;

  FlowField() = default;
  // Every way to `goal` at once; the grid is not needed afterwards.
  FlowField(const Grid& grid, const Vec2& goal);

  // Heads for `goal` on `grid` from now on. Ways already found stay while the goal stays in its
  // cell on the same grid. The grid must outlive the queries made before the next Retarget.
  void Retarget(const Grid& grid, const Vec2& goal);

  // Steps from the cell of `at` to the goal; kUnreachable for a wall or a cell cut off.
  std::int32_t StepsFrom(const Vec2& at) const;
  // Unit direction towards the centre of the next cell on the way, or straight at the goal
  // within its cell; zero when there is no way.
  Vec2 DirectionFrom(const Vec2& at) const;

 private:
  static constexpr std::int32_t kNotYet = -2;  // not reached by the search so far

  // The cell index of a point on the map; -1 outside it.
  int CellOf(const Vec2& at) const;
  std::int32_t StepsAt(int cellX, int cellY) const;
  // Goes on with the breadth-first search until `cell` has its steps or nothing is left.
  void SearchUntil(int cell) const;

  int width_ = 0, height_ = 0;
  float cell_ = kCellSize;
  Vec2 goal_;
  int goal_cell_ = -1;
  const Grid* grid_ = nullptr;
  std::uint64_t grid_serial_ = 0;
  // The search so far: steps by cell (kNotYet where it has not been), and the cells it has
  // reached in the order reached, of which those before `next_` have been looked round.
  mutable std::vector<std::int32_t> steps_;
  mutable std::vector<int> reached_;
  mutable std::size_t next_ = 0;
};

}  // namespace world
