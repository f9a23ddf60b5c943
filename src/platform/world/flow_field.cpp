/*
 * Finds ways to a goal with a breadth-first search that can pause and resume. Retarget stores the
 * goal and, when its cell or the grid has changed, clears the old search and seeds a new one. The
 * queries then push the search on through SearchUntil as far as their own cell needs. Even const
 * queries change this shared progress, so one field must not be queried from several threads at
 * once.
 */
#include "platform/world/flow_field.h"

#include <cmath>

namespace world {
namespace {
constexpr int kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

Vec2 UnitOf(const Vec2& v) {
  const float length = Length(v);
  return length > 1e-6f ? v * (1 / length) : Vec2{};
}
}  // namespace

FlowField::FlowField(const Grid& grid, const Vec2& goal) {
  Retarget(grid, goal);
  // No cell is named, so the search runs until its queue is empty.
  SearchUntil(-1);
  grid_ = nullptr;  // complete: the grid is never asked again
}

int FlowField::CellOf(const Vec2& at) const {
  const float cx = std::floor(at.x / cell_), cy = std::floor(at.y / cell_);
  // Compared as floats before the casts, because converting NaN or a value too large for an int is
  // undefined.
  if (!(cx >= 0 && cy >= 0 && cx < static_cast<float>(width_) && cy < static_cast<float>(height_))) return -1;
  return static_cast<int>(cy) * width_ + static_cast<int>(cx);
}

void FlowField::Retarget(const Grid& grid, const Vec2& goal) {
  // Stored even when the search is kept, since bodies inside the goal's cell head for the exact
  // point.
  goal_ = goal;
  // The address alone would not do: a different grid may later stand at the same place, and its
  // serial gives it away.
  const bool same_grid = grid_ == &grid && grid_serial_ == grid.serial() && width_ == grid.width() &&
                         height_ == grid.height() && cell_ == grid.cellSize();
  grid_ = &grid;
  grid_serial_ = grid.serial();
  if (!same_grid) {
    width_ = grid.width();
    height_ = grid.height();
    cell_ = grid.cellSize();
    steps_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kNotYet);
    reached_.clear();
    reached_.reserve(steps_.size());
    next_ = 0;
    goal_cell_ = -1;
  }
  int cell = CellOf(goal);
  // A goal in a wall or off the map leaves the queue empty, so every query answers kUnreachable.
  if (cell >= 0 && grid.IsWall(cell % width_, cell / width_)) cell = -1;
  if (same_grid && cell == goal_cell_) return;
  // Only the cells the last search reached carry steps.
  for (const int c : reached_) steps_[static_cast<std::size_t>(c)] = kNotYet;
  reached_.clear();
  next_ = 0;
  goal_cell_ = cell;
  if (cell < 0) return;
  steps_[static_cast<std::size_t>(cell)] = 0;
  reached_.push_back(cell);
}

void FlowField::SearchUntil(int cell) const {
  while (next_ < reached_.size() && (cell < 0 || steps_[static_cast<std::size_t>(cell)] == kNotYet)) {
    const int from = reached_[next_++];
    const int x = from % width_, y = from / width_;
    const std::int32_t next = steps_[static_cast<std::size_t>(from)] + 1;
    for (const auto& n : kNeighbours) {
      const int nx = x + n[0], ny = y + n[1];
      // Cells outside the map read as wall, which keeps the index below in bounds.
      if (grid_->IsWall(nx, ny)) continue;
      const int to = ny * width_ + nx;
      std::int32_t& s = steps_[static_cast<std::size_t>(to)];
      if (s != kNotYet) continue;
      // Set on discovery rather than when the cell leaves the queue, so no cell is queued twice.
      s = next;
      reached_.push_back(to);
    }
  }
}

std::int32_t FlowField::StepsAt(int cellX, int cellY) const {
  if (cellX < 0 || cellY < 0 || cellX >= width_ || cellY >= height_) return kUnreachable;
  const int cell = cellY * width_ + cellX;
  SearchUntil(cell);
  const std::int32_t s = steps_[static_cast<std::size_t>(cell)];
  return s == kNotYet ? kUnreachable : s;
}

std::int32_t FlowField::StepsFrom(const Vec2& at) const {
  const int cell = CellOf(at);
  return cell < 0 ? kUnreachable : StepsAt(cell % width_, cell / width_);
}

Vec2 FlowField::DirectionFrom(const Vec2& at) const {
  const std::int32_t here = StepsFrom(at);
  if (here == kUnreachable) return {};
  if (here == 0) return UnitOf(goal_ - at);
  const int cx = static_cast<int>(std::floor(at.x / cell_)), cy = static_cast<int>(std::floor(at.y / cell_));
  // Breadth first: once this cell has its steps, every cell nearer the goal has its own, so
  // the neighbours need no more searching.
  for (const auto& n : kNeighbours) {
    const int nx = cx + n[0], ny = cy + n[1];
    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
    const std::int32_t s = steps_[static_cast<std::size_t>(ny * width_ + nx)];
    // kNotYet is negative and fails the first test. When several neighbours are nearer, the first
    // in kNeighbours wins, so x steps come before y steps.
    if (s >= 0 && s < here) {
      const Vec2 centre{(static_cast<float>(nx) + 0.5f) * cell_, (static_cast<float>(ny) + 0.5f) * cell_};
      return UnitOf(centre - at);
    }
  }
  return {};
}

}  // namespace world
