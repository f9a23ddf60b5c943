#pragma once
// The floor plan as cells, in world units: ray casts (the renderer's, the bullets', the eyes'),
// and wall queries. Everything outside the map counts as wall, so no ray or body leaves it.
#include <cstdint>
#include <vector>

#include "platform/world/tile_map.h"
#include "platform/world/vec2.h"

namespace world {

struct RayHit {
  bool hit = false;       // a wall within the distance asked
  float distance = 0;     // along the ray, in world units
  int cellX = 0, cellY = 0;
  std::uint8_t wall = 0;  // texture + 1 of the wall struck
  bool acrossX = false;   // the face struck is crossed along x (faces east or west)
  float along = 0;        // 0..1 across the face, for the texture column
};

class Grid {
 public:
  Grid() = default;
  // `walls` holds width x height entries (0 open); a wrong size is treated as all open.
  Grid(int width, int height, std::vector<std::uint8_t> walls, float cellSize = kCellSize);
  static Grid FromMap(const TileMap& map) { return Grid(map.width, map.height, map.walls); }

  // Tells grids apart: every grid made gets its own (a copy shares it, a grid never changes).
  std::uint64_t serial() const { return serial_; }
  int width() const { return width_; }
  int height() const { return height_; }
  float cellSize() const { return cell_; }

  // Texture + 1 of the wall in a cell; outside the map reads as wall texture 0.
  std::uint8_t WallAt(int cellX, int cellY) const {
    // A negative cell turns into a huge unsigned one: one comparison per side.
    if (static_cast<unsigned>(cellX) >= static_cast<unsigned>(width_) || static_cast<unsigned>(cellY) >= static_cast<unsigned>(height_))
      return 1;
    return walls_[static_cast<std::size_t>(cellY) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(cellX)];
  }
  bool IsWall(int cellX, int cellY) const { return WallAt(cellX, cellY) != 0; }
  bool IsWallAt(const Vec2& world) const;

  // The first wall along `direction` (normalised inside) from `origin`, up to `maxDistance`.
  // An origin in a wall hits at distance 0.
  RayHit CastRay(const Vec2& origin, const Vec2& direction, float maxDistance) const;
  // No wall between the two points.
  bool HasLineOfSight(const Vec2& from, const Vec2& to) const;

 private:
  static std::uint64_t NextSerial();

  std::uint64_t serial_ = NextSerial();
  int width_ = 0, height_ = 0;
  float cell_ = kCellSize;
  std::vector<std::uint8_t> walls_;
};

}  // namespace world
