#pragma once
// Whether a story scene's levels agree with their maps: the spawn point where the map puts it,
// one enemy under "LevelEnemy" per map enemy, in order, each where its map object stands and
// each with vitals and a head; and whether each map can be won at all. Problems come back as
// lines naming the level or map and what strays; nothing is changed.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/world/tile_map.h"

namespace engine {
class GameObject;
}

namespace level {

// How far a scene object may stand from its map object, in world units.
inline constexpr float kPlacementTolerance = 0.01f;

std::vector<std::string> CheckLevelAgainstMap(const engine::GameObject& level, const world::TileMap& map);
// Whether the level can be won on the map `file`: every cell of its outer ring a wall, and every
// enemy reachable from the spawn point over open floor (side to side, as a body moves).
std::vector<std::string> CheckMapIsWinnable(const world::TileMap& map, const std::string& file);
// Every child of `allLevels` that names a map (child 0, never played, may name none), the map
// read from `content`.
std::vector<std::string> CheckLevels(const engine::GameObject& allLevels, const std::filesystem::path& content);

}  // namespace level
