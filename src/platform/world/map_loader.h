#pragma once
// Reads level maps saved by the Tiled editor as JSON (.tmj): the tile layer "walls" (or the
// first tile layer) gives each cell's wall texture, the object layer "objects" (or the first
// object layer) the spawn point and the enemies. Objects are told apart by `type` or `class`
// (Tiled renamed the field); tile ids keep only their tile number, the flip bits are cleared.
// A broken map gives no map and every problem found, each naming the file, the layer or object
// and the field.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world/tile_map.h"

namespace world {

// Maps larger than this on a side are refused: a level is a few rooms, not a continent.
inline constexpr int kMaximumMapSide = 256;

struct MapLoad {
  std::optional<TileMap> map;
  std::vector<std::string> problems;
};

// `file` names the map in the messages.
MapLoad ReadMap(std::string_view json_text, const std::string& file);
MapLoad LoadMapFile(const std::filesystem::path& path);

}  // namespace world
