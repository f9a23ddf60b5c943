#pragma once
// Map files for the world's tests, as Tiled saves them: a walled room with an inner wall, the
// spawn point and enemies.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace world_test {

using nlohmann::json;

inline json Property(const std::string& name, const json& value) {
  const char* type = value.is_boolean() ? "bool" : value.is_number() ? "float" : "string";
  return {{"name", name}, {"type", type}, {"value", value}};
}

// An enemy object at cell (cx, cy), its centre.
inline json EnemyObject(int id, double cx, double cy, const std::string& kind, const std::string& squad = "",
                        bool leader = false, double facing = 0) {
  json props = json::array({Property("kind", kind), Property("facing", facing)});
  if (!squad.empty()) {
    props.push_back(Property("squad", squad));
    props.push_back(Property("leader", leader));
  }
  return {{"id", id}, {"name", "enemy" + std::to_string(id)}, {"type", "enemy"}, {"point", true},
          {"x", cx * 64}, {"y", cy * 64}, {"properties", props}};
}

// A `w` x `h` room: texture 1 (wall_1) all round, open inside, plus the cells in `inner`
// (x, y) walled with texture 3.
inline json RoomMap(int w, int h, const std::vector<std::pair<int, int>>& inner = {}, json objects = nullptr) {
  std::vector<std::uint32_t> data(static_cast<std::size_t>(w * h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) data[static_cast<std::size_t>(y * w + x)] = 2;
  for (auto [x, y] : inner) data[static_cast<std::size_t>(y * w + x)] = 4;
  if (objects.is_null())
    objects = json::array({{{"id", 1}, {"name", "spawn"}, {"type", "spawn"}, {"point", true}, {"x", 1.5 * 64}, {"y", 1.5 * 64},
                            {"properties", json::array({Property("facing", 90)})}}});
  json tiles = json::array();
  for (int i = 0; i < 6; ++i)
    tiles.push_back({{"id", i}, {"image", "../sprites/wall_" + std::to_string(i) + ".png"}, {"imagewidth", 64}, {"imageheight", 64}});
  return {{"type", "map"}, {"version", "1.8"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"},
          {"width", w}, {"height", h}, {"tilewidth", 64}, {"tileheight", 64}, {"infinite", false},
          {"layers", json::array({{{"id", 1}, {"name", "walls"}, {"type", "tilelayer"}, {"width", w}, {"height", h},
                                   {"x", 0}, {"y", 0}, {"opacity", 1}, {"visible", true}, {"data", data}},
                                  {{"id", 2}, {"name", "objects"}, {"type", "objectgroup"}, {"objects", objects}}})},
          {"tilesets", json::array({{{"firstgid", 1}, {"name", "walls"}, {"tilecount", 6}, {"columns", 0},
                                     {"tilewidth", 64}, {"tileheight", 64}, {"tiles", tiles}}})}};
}

}  // namespace world_test
