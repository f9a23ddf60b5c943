/*
 * Builds the whole map as one JSON document in memory and returns its text. Positions go from
 * world units to pixels, the spawn point and the enemies become point objects with their settings
 * as custom properties, and the walls become a single tile layer with one embedded tileset.
 */
#include "platform/world/map_writer.h"

#include <nlohmann/json.hpp>

namespace world {
namespace {

using nlohmann::json;
constexpr int kTilePixels = 64;

// Numbers are declared as float even when whole, so a facing of 90 has the same type as one of
// 90.5.
json Property(const char* name, const json& value) {
  const char* type = value.is_boolean() ? "bool" : value.is_number() ? "float" : "string";
  return {{"name", name}, {"type", type}, {"value", value}};
}

// The position comes in world units: 2.5 cells become 160 pixels, and ReadMap divides by the
// tilewidth of 64 to get 2.5 again.
json Point(int id, const char* type, const std::string& name, const Vec2& at, json properties) {
  return {{"id", id}, {"name", name}, {"type", type}, {"point", true}, {"x", at.x / kCellSize * kTilePixels},
          {"y", at.y / kCellSize * kTilePixels}, {"width", 0}, {"height", 0}, {"rotation", 0}, {"visible", true},
          {"properties", std::move(properties)}};
}

}  // namespace

std::string WriteMap(const TileMap& map) {
  json objects = json::array({Point(1, "spawn", "spawn", map.spawn, json::array({Property("facing", map.spawnFacing)}))});
  // The spawn point holds id 1, so enemies start at 2. After the loop id is the next free one, as
  // nextobjectid needs: three enemies take 2, 3 and 4 and leave 5.
  int id = 2;
  for (const MapEnemy& e : map.enemies) {
    json props = json::array({Property("kind", e.kind), Property("facing", e.facing)});
    if (!e.squad.empty()) {
      props.push_back(Property("squad", e.squad));
      props.push_back(Property("leader", e.leader));
    }
    if (e.patrol) props.push_back(Property("patrol", true));
    objects.push_back(Point(id, "enemy", e.kind + std::to_string(id), e.position, props));
    ++id;
  }
  json tiles = json::array();
  for (int i = 0; i < kWallTextureCount; ++i) {
    std::string image = "../sprites/wall_";  // (built in steps: gcc 12 warns falsely on "literal" + string)
    image += std::to_string(i);
    image += ".png";
    tiles.push_back({{"id", i}, {"image", image}, {"imagewidth", kTilePixels}, {"imageheight", kTilePixels}});
  }
  json data = json::array();
  // A cell's value is already its tile id, because the tileset's firstgid is 1: a cell of 3 is
  // tile 2, picture wall_2.
  for (std::uint8_t w : map.walls) data.push_back(w);
  const json doc = {
      {"type", "map"}, {"version", "1.8"}, {"tiledversion", "1.8.2"}, {"orientation", "orthogonal"},
      {"renderorder", "right-down"}, {"width", map.width}, {"height", map.height}, {"tilewidth", kTilePixels},
      {"tileheight", kTilePixels}, {"infinite", false}, {"nextlayerid", 3}, {"nextobjectid", id},
      {"layers", json::array({{{"id", 1}, {"name", "walls"}, {"type", "tilelayer"}, {"width", map.width},
                               {"height", map.height}, {"x", 0}, {"y", 0}, {"opacity", 1}, {"visible", true}, {"data", data}},
                              {{"id", 2}, {"name", "objects"}, {"type", "objectgroup"}, {"draworder", "topdown"},
                               {"x", 0}, {"y", 0}, {"opacity", 1}, {"visible", true}, {"objects", objects}}})},
      {"tilesets", json::array({{{"firstgid", 1}, {"name", "walls"}, {"tilewidth", kTilePixels}, {"tileheight", kTilePixels},
                                 {"tilecount", kWallTextureCount}, {"columns", 0}, {"margin", 0}, {"spacing", 0},
                                 {"grid", {{"orientation", "orthogonal"}, {"width", 1}, {"height", 1}}}, {"tiles", tiles}}})}};
  return doc.dump(1);
}

}  // namespace world
