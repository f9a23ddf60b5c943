/*
 * Turns Tiled JSON text into a TileMap, or into a list of problems and no map. ReadMap checks the
 * size of the map and of its tiles first and gives up if those are unusable; after that it keeps
 * going past bad values, so that one run can report several. The order is tilesets, walls,
 * objects: tile ids are resolved against the tilesets, and objects are tested against the walls
 * already placed. One Reader passes through these steps and collects the messages, and a single
 * message is enough to refuse the map.
 */
#include "platform/world/map_loader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace world {
namespace {

using nlohmann::json;

// Tiled keeps horizontal, vertical, diagonal (and hexagonal 120°) flips in the top four bits.
constexpr std::uint32_t kFlipBits = 0xF0000000u;

// Checks single values and gathers the messages. The helpers test with contains before indexing,
// because operator[] on a const json has no defined result for a missing key.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Gives messages such as a.tmj: layer 'walls': field 'width': missing. An empty where or field
  // drops its part, as for a problem with the whole document.
  void Problem(const std::string& where, const std::string& field, const std::string& what) {
    std::string line = file_ + ": ";
    if (!where.empty()) line += where + ": ";
    if (!field.empty()) line += "field '" + field + "': ";
    problems_.push_back(line + what);
  }
  bool ok() const { return problems_.empty(); }
  std::vector<std::string> TakeProblems() { return std::move(problems_); }

  // The range is checked in 64 bits before the cast to int, so a large value is refused rather
  // than cut down. The limit itself is allowed: with 256, 256 passes and 257 is reported. 3.0 is
  // parsed as a floating-point number, so it is refused too.
  std::optional<int> PositiveInt(const json& j, const std::string& where, const char* field, int limit) {
    if (!j.is_object() || !j.contains(field)) {
      Problem(where, field, "missing");
      return std::nullopt;
    }
    const json& v = j[field];
    if (!v.is_number_integer()) {
      Problem(where, field, "not a whole number");
      return std::nullopt;
    }
    const auto n = v.get<std::int64_t>();
    if (n <= 0 || n > limit) {
      Problem(where, field, std::to_string(n) + " is outside 1.." + std::to_string(limit));
      return std::nullopt;
    }
    return static_cast<int>(n);
  }

  std::optional<float> Number(const json& j, const std::string& where, const char* field) {
    if (!j.contains(field)) {
      Problem(where, field, "missing");
      return std::nullopt;
    }
    const json& v = j[field];
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
      Problem(where, field, "not a number");
      return std::nullopt;
    }
    return v.get<float>();
  }

 private:
  std::string file_;
  std::vector<std::string> problems_;
};

struct Tileset {
  std::uint32_t firstgid = 0;
  std::uint32_t count = 0;
};

std::string LayerName(const json& layer, std::size_t index) {
  if (layer.contains("name") && layer["name"].is_string()) return "layer '" + layer["name"].get<std::string>() + "'";
  return "layer " + std::to_string(index);
}

// Called before the entry is known to be an object; contains is false for other JSON types, so
// such an entry is named by its index. With both id and name the result reads object id 7 'gate'.
std::string ObjectName(const json& object, std::size_t index) {
  std::string out = "object " + std::to_string(index);
  if (object.contains("id") && object["id"].is_number_integer()) out = "object id " + std::to_string(object["id"].get<std::int64_t>());
  if (object.contains("name") && object["name"].is_string() && !object["name"].get<std::string>().empty())
    out += " '" + object["name"].get<std::string>() + "'";
  return out;
}

// The layer named `name` of `type`, else the first of that type.
const json* FindLayer(const json& layers, const char* type, const char* name, std::size_t* index) {
  // A match by name returns at once, even when it comes after other layers of the type. The index
  // follows the layer returned and is left alone when there is none. Just the top level list is
  // searched, so layers inside a Tiled group layer are not seen.
  const json* first = nullptr;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const json& l = layers[i];
    if (!l.is_object() || !l.contains("type") || l["type"] != type) continue;
    if (l.contains("name") && l["name"] == name) {
      *index = i;
      return &l;
    }
    if (!first) {
      first = &l;
      *index = i;
    }
  }
  return first;
}

// Tiled writes custom properties as a list of {name, type, value}.
const json* Property(const json& object, const char* name) {
  // The pointer returned points into the parsed document, so it is valid only while ReadMap holds
  // root. An entry without a value counts as absent.
  if (!object.contains("properties") || !object["properties"].is_array()) return nullptr;
  for (const json& p : object["properties"])
    if (p.is_object() && p.contains("name") && p["name"] == name && p.contains("value")) return &p["value"];
  return nullptr;
}

std::string ObjectType(const json& object) {
  for (const char* field : {"type", "class"})
    if (object.contains(field) && object[field].is_string() && !object[field].get<std::string>().empty())
      return object[field].get<std::string>();
  return {};
}

std::vector<Tileset> ReadTilesets(const json& root, Reader& r) {
  std::vector<Tileset> out;
  if (!root.contains("tilesets") || !root["tilesets"].is_array()) {
    r.Problem("", "tilesets", "missing or not a list");
    return out;
  }
  const json& sets = root["tilesets"];
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const std::string where = "tileset " + std::to_string(i);
    const json& s = sets[i];
    if (!s.is_object()) {
      r.Problem(where, "", "not an object");
      continue;
    }
    const auto first = r.PositiveInt(s, where, "firstgid", 1 << 28);
    // An external tileset (.tsx) carries its count elsewhere; ours are embedded.
    if (s.contains("source")) {
      r.Problem(where, "source", "external tilesets are not read; embed the tileset in the map");
      continue;
    }
    const auto count = r.PositiveInt(s, where, "tilecount", 1 << 16);
    if (first && count) out.push_back({static_cast<std::uint32_t>(*first), static_cast<std::uint32_t>(*count)});
  }
  return out;
}

// Leaves map.walls empty on each early return and fills it in only when the layer's shape fits the
// map; IsOpen relies on that.
void ReadWalls(const json& layers, TileMap& map, const std::vector<Tileset>& tilesets, Reader& r) {
  std::size_t index = 0;
  const json* layer = FindLayer(layers, "tilelayer", "walls", &index);
  if (!layer) {
    r.Problem("", "layers", "no tile layer for the walls");
    return;
  }
  const std::string where = LayerName(*layer, index);
  const auto w = r.PositiveInt(*layer, where, "width", kMaximumMapSide);
  const auto h = r.PositiveInt(*layer, where, "height", kMaximumMapSide);
  if (!w || !h) return;
  if (*w != map.width || *h != map.height) {
    r.Problem(where, "width", std::to_string(*w) + "x" + std::to_string(*h) + " differs from the map's " +
                                  std::to_string(map.width) + "x" + std::to_string(map.height));
    return;
  }
  if (layer->contains("encoding") && (*layer)["encoding"] != "csv") {
    r.Problem(where, "encoding", "only CSV tile data is read; set the layer format to CSV in Tiled");
    return;
  }
  if (!layer->contains("data") || !(*layer)["data"].is_array()) {
    r.Problem(where, "data", "missing or not a list of tile ids");
    return;
  }
  const json& data = (*layer)["data"];
  const std::size_t cells = static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height);
  if (data.size() != cells) {
    r.Problem(where, "data", std::to_string(data.size()) + " tile ids for " + std::to_string(cells) + " cells");
    return;
  }
  map.walls.assign(cells, 0);
  // The first three bad ids get a message of their own and the rest are just counted: ten bad ids
  // give three messages and then '7 more bad tile ids'.
  int bad = 0;
  for (std::size_t i = 0; i < cells; ++i) {
    const json& v = data[i];
    const std::string cell = "cell (" + std::to_string(i % static_cast<std::size_t>(map.width)) + ", " +
                             std::to_string(i / static_cast<std::size_t>(map.width)) + ")";
    // The parser stores non-negative whole numbers as unsigned, so negatives and fractions fail
    // the first test. The range test comes before the cast to 32 bits, which would otherwise turn
    // a too large id into a different one that might pass.
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xFFFFFFFFu) {
      if (bad++ < 3) r.Problem(where, "data", cell + ": not a tile id");
      continue;
    }
    const std::uint32_t gid = static_cast<std::uint32_t>(v.get<std::uint64_t>()) & ~kFlipBits;
    if (gid == 0) continue;
    // The owner is the tileset with the highest firstgid not above the id, whatever the order of
    // the list. With sets starting at 1 and 7, id 8 belongs to the second as tile 1. The count
    // test then catches ids that lie past the owner's last tile.
    const Tileset* owner = nullptr;
    for (const Tileset& t : tilesets)
      if (gid >= t.firstgid && (!owner || t.firstgid > owner->firstgid)) owner = &t;
    if (!owner || gid - owner->firstgid >= owner->count) {
      if (bad++ < 3) r.Problem(where, "data", cell + ": tile id " + std::to_string(gid) + " is in no tileset");
      continue;
    }
    const std::uint32_t tile = gid - owner->firstgid;
    if (tile >= static_cast<std::uint32_t>(kWallTextureCount)) {
      if (bad++ < 3)
        r.Problem(where, "data", cell + ": tile " + std::to_string(tile) + " has no wall texture (wall_0..wall_" +
                                     std::to_string(kWallTextureCount - 1) + ")");
      continue;
    }
    // Stored one higher than the tile number because 0 means open floor: 0x80000003 loses its flip
    // bit and becomes id 3, which with firstgid 1 is tile 2 and is stored as 3.
    map.walls[i] = static_cast<std::uint8_t>(tile + 1);
  }
  if (bad > 3) r.Problem(where, "data", std::to_string(bad - 3) + " more bad tile ids");
}

bool IsOpen(const TileMap& map, const Vec2& p) {
  const float cx = p.x / kCellSize, cy = p.y / kCellSize;
  // Written as a negated test so that a NaN coordinate also counts as outside. It must come before
  // the casts to size_t, which are not defined for values of -1 and below.
  if (!(cx >= 0 && cy >= 0 && cx < static_cast<float>(map.width) && cy < static_cast<float>(map.height))) return false;
  if (map.walls.empty()) return true;  // the walls were refused; said already
  // The casts drop the fraction: at 2.5 cells across and 1.2 down on a map 10 wide, the index is 1
  // * 10 + 2 = 12.
  const auto i = static_cast<std::size_t>(cy) * static_cast<std::size_t>(map.width) + static_cast<std::size_t>(cx);
  return map.walls[i] == 0;
}

void ReadObjects(const json& layers, const json& root, TileMap& map, Reader& r) {
  std::size_t index = 0;
  const json* layer = FindLayer(layers, "objectgroup", "objects", &index);
  if (!layer) {
    r.Problem("", "layers", "no object layer for the spawn point and the enemies");
    return;
  }
  const std::string where = LayerName(*layer, index);
  if (!layer->contains("objects") || !(*layer)["objects"].is_array()) {
    r.Problem(where, "objects", "missing or not a list");
    return;
  }
  // Read without checks because ReadMap has already refused a map whose tilewidth or tileheight is
  // not in 1..4096.
  const float tile_w = static_cast<float>(root["tilewidth"].get<int>());
  const float tile_h = static_cast<float>(root["tileheight"].get<int>());
  int spawns = 0;
  const json& objects = (*layer)["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const json& o = objects[i];
    const std::string at = where + ": " + ObjectName(o, i);
    if (!o.is_object()) {
      r.Problem(at, "", "not an object");
      continue;
    }
    const std::string type = ObjectType(o);
    const auto x = r.Number(o, at, "x");
    const auto y = r.Number(o, at, "y");
    if (!x || !y) continue;
    // Tiled gives pixels; dividing by the tile size gives cells. With tiles 64 pixels wide, x = 96
    // is 1.5 cells and is stored as 1.5 * kCellSize.
    const Vec2 position{*x / tile_w * kCellSize, *y / tile_h * kCellSize};
    float facing = 0;
    if (const json* f = Property(o, "facing")) {
      if (f->is_number() && std::isfinite(f->get<double>())) facing = f->get<float>();
      else r.Problem(at, "facing", "not a number of degrees");
    }
    if (type == "spawn" || type == "enemy") {
      if (!IsOpen(map, position)) r.Problem(at, "x", "stands outside the map or inside a wall");
    }
    if (type == "spawn") {
      ++spawns;
      map.spawn = position;
      map.spawnFacing = facing;
    } else if (type == "enemy") {
      MapEnemy e;
      e.position = position;
      e.facing = facing;
      const json* kind = Property(o, "kind");
      if (!kind || !kind->is_string()) {
        r.Problem(at, "kind", "missing; one of rifleman, heavy, officer");
        continue;
      }
      e.kind = kind->get<std::string>();
      if (std::find_if(std::begin(kEnemyKinds), std::end(kEnemyKinds), [&](const char* k) { return e.kind == k; }) ==
          std::end(kEnemyKinds)) {
        r.Problem(at, "kind", "'" + e.kind + "' is not one of rifleman, heavy, officer");
        continue;
      }
      if (const json* squad = Property(o, "squad")) {
        if (squad->is_string()) e.squad = squad->get<std::string>();
        else r.Problem(at, "squad", "not a text");
      }
      for (auto [name, flag] : {std::pair{"leader", &e.leader}, std::pair{"patrol", &e.patrol}})
        if (const json* v = Property(o, name)) {
          if (v->is_boolean()) *flag = v->get<bool>();
          else r.Problem(at, name, "not true or false");
        }
      map.enemies.push_back(std::move(e));
    } else {
      r.Problem(at, "type", type.empty() ? "missing; spawn or enemy" : "'" + type + "' is neither spawn nor enemy");
    }
  }
  if (spawns == 0) r.Problem(where, "objects", "no spawn point (an object of type spawn)");
  if (spawns > 1) r.Problem(where, "objects", std::to_string(spawns) + " spawn points; a map has one");
  // A leader per squad, so that an alert reaches the whole squad.
  for (const MapEnemy& e : map.enemies) {
    if (e.squad.empty()) continue;
    const auto leaders = std::count_if(map.enemies.begin(), map.enemies.end(),
                                       [&](const MapEnemy& o) { return o.squad == e.squad && o.leader; });
    if (leaders != 1) {
      r.Problem(where, "leader", "squad '" + e.squad + "' has " + std::to_string(leaders) + " leaders; it needs one");
      // Each further member of this squad would fail in the same way, so stopping here gives one
      // message instead of several.
      break;
    }
  }
}

}  // namespace

MapLoad ReadMap(std::string_view json_text, const std::string& file) {
  Reader r(file);
  // With exceptions turned off, bad text gives a discarded value instead of a throw.
  const json root = json::parse(json_text, nullptr, false);
  if (root.is_discarded()) {
    r.Problem("", "", "not valid JSON");
    return {std::nullopt, r.TakeProblems()};
  }
  if (!root.is_object()) {
    r.Problem("", "", "not a JSON object");
    return {std::nullopt, r.TakeProblems()};
  }
  if (root.contains("orientation") && root["orientation"] != "orthogonal")
    r.Problem("", "orientation", "only orthogonal maps are read");
  if (root.contains("infinite") && root["infinite"] == true) r.Problem("", "infinite", "infinite maps are not read");
  TileMap map;
  const auto w = r.PositiveInt(root, "", "width", kMaximumMapSide);
  const auto h = r.PositiveInt(root, "", "height", kMaximumMapSide);
  const auto tw = r.PositiveInt(root, "", "tilewidth", 4096);
  const auto th = r.PositiveInt(root, "", "tileheight", 4096);
  if (!w || !h || !tw || !th) return {std::nullopt, r.TakeProblems()};
  map.width = *w;
  map.height = *h;
  if (!root.contains("layers") || !root["layers"].is_array()) {
    r.Problem("", "layers", "missing or not a list");
    return {std::nullopt, r.TakeProblems()};
  }
  const std::vector<Tileset> tilesets = ReadTilesets(root, r);
  ReadWalls(root["layers"], map, tilesets, r);
  ReadObjects(root["layers"], root, map, r);
  if (!r.ok()) return {std::nullopt, r.TakeProblems()};
  return {std::move(map), {}};
}

// Binary mode hands the bytes over unchanged. An empty file gives empty text, which ReadMap
// reports as not valid JSON.
MapLoad LoadMapFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, {path.string() + ": cannot be read"}};
  std::ostringstream text;
  text << in.rdbuf();
  return ReadMap(text.str(), path.string());
}

}  // namespace world
