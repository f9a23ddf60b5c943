#pragma once
// Whether a story scene's levels agree with their maps: the spawn point where the map puts it,
// one enemy under "LevelEnemy" per map enemy, in order, each where its map object stands and
// each with vitals and a head. Problems come back as lines naming the level and what strays;
// nothing is changed.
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
// Every child of `allLevels` that names a map (child 0, never played, may name none), the map
// read from `content`.
std::vector<std::string> CheckLevels(const engine::GameObject& allLevels, const std::filesystem::path& content);

}  // namespace level
