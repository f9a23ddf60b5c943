#pragma once
// Scene objects for a level made from its map, in the engine's scene format: the level object
// (its map, "PlayerPosition" at the spawn, "LevelEnemy" with one enemy a map enemy, squads
// wired), a player rig, and a whole practice scene around them, for the world's tests and
// benchmarks on maps of their own (test support, not shipped: the story scenes the game plays
// are written by scripts/make-scenes from the content tables).
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/reflection.h"
#include "platform/world/tile_map.h"

namespace level {

// The fighting values of an enemy kind in built scenes.
struct EnemyKindStats {
  float health = 100;
  float damagePerShot = 6;
  float roundsPerSecond = 1.5f;
  float range = 30;
  float accuracy = 0.45f;
  float headFactor = 4;
  float bodyFactor = 1;
};
EnemyKindStats StatsFor(const std::string& kind);

// Enemy `index` of the map, named "Enemy" + index, at its place and facing; `levelPath` is the
// scene path of its level object (for the squad references).
engine::Json EnemyObject(const world::TileMap& map, std::size_t index, const std::string& levelPath);
// A level object named `name` under "AllLevels", playing the map at `mapPath`.
engine::Json LevelObject(const world::TileMap& map, const std::string& mapPath, const std::string& name);
// The rig "Player" at `spawn` facing `facing`: a rifle in slot 2, a pistol in slot 4, grenades
// in slot 10, the other slots empty and not owned.
engine::Json PlayerRigObject(const world::Vec2& spawn, float facing, int grenades = 3);
// A scene of "AllLevels" (an unused child 0, then the level, active), the rig at the spawn,
// an object "World" with the LevelWorld, and `extra` objects.
std::string PracticeSceneText(const world::TileMap& map, const std::string& mapPath,
                              const engine::Json& extra = engine::Json::array());

}  // namespace level
