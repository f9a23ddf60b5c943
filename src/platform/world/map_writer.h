#pragma once
// Writes a floor plan as a Tiled map (.tmj) that ReadMap reads back the same: for tools,
// benchmarks and tests that make maps in code (the shipped maps come from scripts/make-maps).
#include <string>

#include "platform/world/tile_map.h"

namespace world {

std::string WriteMap(const TileMap& map);

}  // namespace world
