/*
 * Compares the level objects of a scene with the tile maps they name and returns each mismatch as
 * a line of text; an empty list means none was found. CheckLevels drives the work: it loads the
 * map a level names, tests that map alone with CheckMapIsWinnable, then holds the level object
 * against it with CheckLevelAgainstMap. Problems are collected rather than stopping at the first,
 * though a map that does not load or a missing enemy roster ends the work on that level. Nothing
 * is kept between calls.
 */
#include "level/level_check.h"

#include <cmath>
#include <sstream>

#include "platform/enemyai/enemy_hit_zone.h"
#include "platform/enemyai/enemy_vitals.h"
#include "platform/engine/game_object.h"
#include "platform/world/flow_field.h"
#include "platform/world/grid.h"
#include "platform/world/map_loader.h"
#include "level/level_map.h"

namespace level {
namespace {

// The map's y runs along the world's z, and height is ignored. Each axis has its own tolerance, so
// the accepted area is a square, edges included.
bool Near(const engine::Vec3& at, const world::Vec2& expected) {
  return std::abs(at.x - expected.x) <= kPlacementTolerance && std::abs(at.z - expected.y) <= kPlacementTolerance;
}

std::string Where(float x, float z) {
  std::ostringstream out;
  out << '(' << x << ", " << z << ')';
  return out.str();
}
std::string Where(const engine::Vec3& at) { return Where(at.x, at.z); }
std::string Where(const world::Vec2& at) { return Where(at.x, at.y); }

// Depth-first search below the object, at any depth; the object itself is not tested. Name and hit
// zone must sit on the same descendant.
bool HasHead(const engine::GameObject& object) {
  for (const auto& child : object.children())
    if ((child->name() == enemyai::kHeadZoneName && child->Get<enemyai::EnemyHitZone>()) || HasHead(*child)) return true;
  return false;
}

// Border cells are listed up to this many, then counted.
constexpr int kBorderCellsNamed = 3;

}  // namespace

std::vector<std::string> CheckMapIsWinnable(const world::TileMap& map, const std::string& file) {
  std::vector<std::string> problems;
  const world::Grid grid = world::Grid::FromMap(map);
  int holes = 0;
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) {
      const bool border = x == 0 || y == 0 || x == map.width - 1 || y == map.height - 1;
      if (!border || grid.IsWall(x, y)) continue;
      // The counter rises for every hole, but only the first three get their own line: five holes
      // give three lines and then "2 more holes".
      if (holes++ < kBorderCellsNamed)
        problems.push_back(file + ": layer 'walls': cell (" + std::to_string(x) + ", " + std::to_string(y) +
                           "): the outer wall has a hole: expected a wall on every border cell");
    }
  if (holes > kBorderCellsNamed)
    problems.push_back(file + ": layer 'walls': " + std::to_string(holes - kBorderCellsNamed) + " more holes in the outer wall");

  // One field spread from the spawn answers for every enemy, so no search per enemy is needed.
  const world::FlowField fromSpawn(grid, map.spawn);
  for (std::size_t i = 0; i < map.enemies.size(); ++i)
    if (fromSpawn.StepsFrom(map.enemies[i].position) == world::FlowField::kUnreachable)
      problems.push_back(file + ": layer 'objects': enemy " + std::to_string(i) + " at " + Where(map.enemies[i].position) +
                         ": cannot be reached from the spawn point at " + Where(map.spawn) +
                         " over open floor: the level could not be won");
  return problems;
}

std::vector<std::string> CheckLevelAgainstMap(const engine::GameObject& level, const world::TileMap& map) {
  std::vector<std::string> problems;
  const std::string name = "level '" + level.name() + "'";
  if (const engine::GameObject* spawn = level.FindChild("PlayerPosition")) {
    if (!Near(spawn->WorldPosition(), map.spawn))
      problems.push_back(name + ": PlayerPosition stands at " + Where(spawn->WorldPosition()) + ", the map's spawn at " + Where(map.spawn));
  } else {
    problems.push_back(name + ": no PlayerPosition");
  }
  const engine::GameObject* roster = level.FindChild("LevelEnemy");
  if (!roster) {
    problems.push_back(name + ": no LevelEnemy");
    return problems;
  }
  // A differing count does not stop the comparison below, which covers the indices both sides
  // have.
  if (roster->ChildCount() != map.enemies.size())
    problems.push_back(name + ": " + std::to_string(roster->ChildCount()) + " enemies under LevelEnemy, " +
                       std::to_string(map.enemies.size()) + " on the map");
  // Enemies are paired by index, so roster order must follow the map's object order. One enemy
  // missing from the middle of the roster shifts all later pairs, and those can be reported as
  // misplaced too.
  for (std::size_t i = 0; i < roster->ChildCount() && i < map.enemies.size(); ++i) {
    const engine::GameObject& enemy = *roster->Child(i);
    const std::string who = name + ": enemy " + std::to_string(i) + " '" + enemy.name() + "'";
    if (!Near(enemy.WorldPosition(), map.enemies[i].position))
      problems.push_back(who + " stands at " + Where(enemy.WorldPosition()) + ", its map object at " + Where(map.enemies[i].position));
    if (!enemy.Get<enemyai::EnemyVitals>()) problems.push_back(who + " has no EnemyVitals");
    if (!HasHead(enemy)) problems.push_back(who + " has no NeckHead hit zone");
  }
  return problems;
}

std::vector<std::string> CheckLevels(const engine::GameObject& allLevels, const std::filesystem::path& content) {
  std::vector<std::string> problems;
  for (std::size_t k = 0; k < allLevels.ChildCount(); ++k) {
    const engine::GameObject& level = *allLevels.Child(k);
    const LevelMap* named = level.Get<LevelMap>();
    if (!named || named->map.empty()) {
      // The first child may go without a map and is passed over silently; from index 1 on, a
      // missing map is a problem.
      if (k > 0) problems.push_back("level '" + level.name() + "': names no map (a LevelMap behaviour)");
      continue;
    }
    world::MapLoad load = world::LoadMapFile(content / named->map);
    if (!load.map) {
      problems.insert(problems.end(), load.problems.begin(), load.problems.end());
      continue;
    }
    for (std::string& p : CheckMapIsWinnable(*load.map, (content / named->map).string())) problems.push_back(std::move(p));
    for (std::string& p : CheckLevelAgainstMap(level, *load.map)) problems.push_back(std::move(p));
  }
  return problems;
}

}  // namespace level
