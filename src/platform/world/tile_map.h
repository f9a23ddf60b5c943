#pragma once
// A level's floor plan as its map file describes it, in world units: walls by cell, the spawn
// point and the enemies.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/world/vec2.h"

namespace world {

// Enemy kinds a map may place; each has its own sprites ("enemy_" + kind).
inline constexpr const char* kEnemyKinds[] = {"rifleman", "heavy", "officer"};
// Wall textures the maps may name: wall_0 .. wall_5.
inline constexpr int kWallTextureCount = 6;
// World units along one side of a grid cell.
inline constexpr float kCellSize = 2.0f;

struct MapEnemy {
  std::string kind;   // one of kEnemyKinds
  std::string squad;  // empty: alone
  bool leader = false;
  bool patrol = false;  // walks to and fro along its facing until alerted
  float facing = 0;   // yaw in degrees
  Vec2 position;      // world x, z
};

struct TileMap {
  int width = 0;   // cells
  int height = 0;  // cells
  // One entry a cell, row by row: 0 open floor, k > 0 a wall with texture wall_(k-1).
  std::vector<std::uint8_t> walls;
  Vec2 spawn;
  float spawnFacing = 0;
  std::vector<MapEnemy> enemies;  // in the map's object order
};

}  // namespace world
