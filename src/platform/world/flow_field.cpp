#include "platform/world/flow_field.h"

#include <cmath>

namespace world {
namespace {
constexpr int kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

Vec2 Unit(const Vec2& v) {
  const float length = Length(v);
  return length > 1e-6f ? v * (1 / length) : Vec2{};
}
}  // namespace

FlowField::FlowField(const Grid& grid, const Vec2& goal)
    : width_(grid.width()), height_(grid.height()), cell_(grid.cellSize()), goal_(goal) {
  steps_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kUnreachable);
  const int gx = static_cast<int>(std::floor(goal.x / cell_)), gy = static_cast<int>(std::floor(goal.y / cell_));
  if (grid.IsWall(gx, gy)) return;
  std::vector<int> queue;
  queue.reserve(steps_.size());
  steps_[static_cast<std::size_t>(gy * width_ + gx)] = 0;
  queue.push_back(gy * width_ + gx);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int x = queue[head] % width_, y = queue[head] / width_;
    const std::int32_t next = steps_[static_cast<std::size_t>(queue[head])] + 1;
    for (const auto& n : kNeighbours) {
      const int nx = x + n[0], ny = y + n[1];
      if (grid.IsWall(nx, ny)) continue;
      auto& s = steps_[static_cast<std::size_t>(ny * width_ + nx)];
      if (s != kUnreachable) continue;
      s = next;
      queue.push_back(ny * width_ + nx);
    }
  }
}

std::int32_t FlowField::StepsAt(int cellX, int cellY) const {
  if (cellX < 0 || cellY < 0 || cellX >= width_ || cellY >= height_) return kUnreachable;
  return steps_[static_cast<std::size_t>(cellY * width_ + cellX)];
}

std::int32_t FlowField::StepsFrom(const Vec2& at) const {
  const float cx = std::floor(at.x / cell_), cy = std::floor(at.y / cell_);
  if (!(cx >= 0 && cy >= 0 && cx < static_cast<float>(width_) && cy < static_cast<float>(height_))) return kUnreachable;
  return StepsAt(static_cast<int>(cx), static_cast<int>(cy));
}

Vec2 FlowField::DirectionFrom(const Vec2& at) const {
  const std::int32_t here = StepsFrom(at);
  if (here == kUnreachable) return {};
  if (here == 0) return Unit(goal_ - at);
  const int cx = static_cast<int>(std::floor(at.x / cell_)), cy = static_cast<int>(std::floor(at.y / cell_));
  for (const auto& n : kNeighbours) {
    const std::int32_t s = StepsAt(cx + n[0], cy + n[1]);
    if (s != kUnreachable && s < here) {
      const Vec2 centre{(static_cast<float>(cx + n[0]) + 0.5f) * cell_, (static_cast<float>(cy + n[1]) + 0.5f) * cell_};
      return Unit(centre - at);
    }
  }
  return {};
}

}  // namespace world
