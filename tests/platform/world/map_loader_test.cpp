/*
 * Feeds Tiled-style JSON maps to the loader and checks what comes back. The shared builders make a
 * small valid room, which the tests read as it is or spoil in one way, then pass to the loader as
 * text. A load yields either a map or a list of problem lines, each opening with the file's name.
 * The last test goes the other way round: it builds a map in memory, writes it and reads the text
 * back.
 */
#include "platform/world/map_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/world/map_writer.h"

#include "platform/world/map_text.h"

namespace {

using world_test::EnemyObject;
using world_test::json;
using world_test::RoomMap;

// The order matters: the table of broken maps reaches these objects by index, spawn at 0, the
// leading enemy at 1 and the second enemy at 2.
json ObjectsWithEnemies() {
  // 96 pixels over 64 a cell is 1.5, the centre of cell (1, 1), which is open floor just inside
  // the border.
  json objects = json::array({{{"id", 1}, {"name", "spawn"}, {"class", "spawn"}, {"point", true}, {"x", 96}, {"y", 96},
                               {"properties", json::array({world_test::Property("facing", 90)})}}});
  objects.push_back(EnemyObject(2, 5.5, 2.5, "heavy", "alpha", true, 180));
  // Leaves leader at its default of false, so squad alpha has exactly one leader, the enemy above.
  objects.push_back(EnemyObject(3, 6.5, 2.5, "officer", "alpha"));
  return objects;
}

TEST(MapLoader, ReadsWallsSpawnAndEnemiesInWorldUnits) {
  json map = RoomMap(8, 6, {{3, 3}}, ObjectsWithEnemies());
  // Tiled keeps flips in the top bits of a tile id; they say nothing about the wall.
  map["layers"][0]["data"][3 * 8 + 3] = 0x80000000u | 4u;
  const world::MapLoad load = world::ReadMap(map.dump(), "room.tmj");
  // Must stop the test here, since the next line dereferences the map. The message checks for an
  // empty list before taking its first problem.
  ASSERT_TRUE(load.map) << (load.problems.empty() ? "" : load.problems.front());
  const world::TileMap& m = *load.map;
  EXPECT_EQ(m.width, 8);
  EXPECT_EQ(m.height, 6);
  // The builder writes id 2 here; less the tileset's first id of 1 that is tile 1, and the grid
  // stores tile + 1, leaving 0 for open floor.
  EXPECT_EQ(m.walls[0], 2);              // border: tile 1 is wall_1
  EXPECT_EQ(m.walls[3 * 8 + 3], 4);      // inner wall: tile 3, flip bits cleared
  EXPECT_EQ(m.walls[2 * 8 + 2], 0);
  EXPECT_FLOAT_EQ(m.spawn.x, 1.5f * world::kCellSize);  // read from "class", as Tiled 1.9 writes it
  EXPECT_FLOAT_EQ(m.spawnFacing, 90);
  ASSERT_EQ(m.enemies.size(), 2u);
  EXPECT_EQ(m.enemies[0].kind, "heavy");
  EXPECT_EQ(m.enemies[0].squad, "alpha");
  EXPECT_TRUE(m.enemies[0].leader);
  EXPECT_FLOAT_EQ(m.enemies[0].facing, 180);
  // The file holds 6.5 * 64 = 416 pixels; the loader turns that into cells and then into world
  // units.
  EXPECT_FLOAT_EQ(m.enemies[1].position.x, 6.5f * world::kCellSize);
  EXPECT_FLOAT_EQ(m.enemies[1].position.y, 2.5f * world::kCellSize);
  EXPECT_FALSE(m.enemies[1].leader);
}

// One way to break a valid map: spoil edits the parsed JSON in place before it is turned into
// text.
struct BrokenMap {
  const char* name;
  std::function<void(json&)> spoil;
  const char* message;  // part of one problem line
};

// Layer 0 is the walls and layer 1 the objects; an enemy's properties run kind, facing, squad,
// leader. Data index 9 is 1 * 8 + 1, cell (1, 1). For the tile without texture, a tilecount of 9
// lets id 8 fall inside the tileset, as tile 8 - 1 = 7, while only tiles 0 to 5 have images.
const BrokenMap kBroken[] = {
    {"not an object", [](json& m) { m = json::array(); }, "room.tmj: not a JSON object"},
    {"no width", [](json& m) { m.erase("width"); }, "room.tmj: field 'width': missing"},
    {"huge", [](json& m) { m["height"] = 100000; }, "field 'height': 100000 is outside 1..256"},
    {"fractional size", [](json& m) { m["tilewidth"] = 1.5; }, "field 'tilewidth': not a whole number"},
    {"isometric", [](json& m) { m["orientation"] = "isometric"; }, "field 'orientation': only orthogonal"},
    {"no tile layer", [](json& m) { m["layers"].erase(0); }, "field 'layers': no tile layer for the walls"},
    {"no object layer", [](json& m) { m["layers"].erase(1); }, "no object layer"},
    {"short data", [](json& m) { m["layers"][0]["data"].erase(0); }, "layer 'walls': field 'data': 47 tile ids for 48 cells"},
    {"layer size", [](json& m) { m["layers"][0]["width"] = 7; }, "layer 'walls': field 'width': 7x6 differs from the map's 8x6"},
    {"compressed", [](json& m) { m["layers"][0]["encoding"] = "base64"; }, "field 'encoding': only CSV"},
    {"gid beyond tileset", [](json& m) { m["layers"][0]["data"][9] = 77; }, "cell (1, 1): tile id 77 is in no tileset"},
    {"negative gid", [](json& m) { m["layers"][0]["data"][9] = -3; }, "cell (1, 1): not a tile id"},
    {"text gid", [](json& m) { m["layers"][0]["data"][9] = "wall"; }, "cell (1, 1): not a tile id"},
    {"tile without texture", [](json& m) { m["tilesets"][0]["tilecount"] = 9; m["layers"][0]["data"][9] = 8; },
     "tile 7 has no wall texture"},
    {"external tileset", [](json& m) { m["tilesets"][0]["source"] = "walls.tsx"; }, "tileset 0: field 'source'"},
    {"no spawn", [](json& m) { m["layers"][1]["objects"].erase(0); }, "no spawn point"},
    {"two spawns", [](json& m) { m["layers"][1]["objects"].push_back(m["layers"][1]["objects"][0]); }, "2 spawn points"},
    {"spawn in a wall", [](json& m) { m["layers"][1]["objects"][0]["x"] = 10; }, "object id 1 'spawn': field 'x': stands outside the map or inside a wall"},
    {"spawn off the map", [](json& m) { m["layers"][1]["objects"][0]["y"] = -500; }, "stands outside the map"},
    {"spawn without x", [](json& m) { m["layers"][1]["objects"][0].erase("x"); }, "object id 1 'spawn': field 'x': missing"},
    {"unknown kind", [](json& m) { m["layers"][1]["objects"][1]["properties"][0]["value"] = "tank"; },
     "layer 'objects': object id 2 'enemy2': field 'kind': 'tank' is not one of rifleman, heavy, officer"},
    {"no kind", [](json& m) { m["layers"][1]["objects"][1]["properties"].erase(0); }, "field 'kind': missing"},
    {"facing text", [](json& m) { m["layers"][1]["objects"][1]["properties"][1]["value"] = "north"; }, "field 'facing': not a number"},
    {"squad without leader", [](json& m) { m["layers"][1]["objects"][1]["properties"][3]["value"] = false; },
     "squad 'alpha' has 0 leaders"},
    {"unknown object", [](json& m) { m["layers"][1]["objects"][2]["type"] = "tree"; }, "'tree' is neither spawn nor enemy"},
};

class MapLoaderBroken : public ::testing::TestWithParam<BrokenMap> {};

TEST_P(MapLoaderBroken, GivesNoMapAndSaysWhere) {
  // Built afresh for each row, so one row's damage can't reach another.
  json map = RoomMap(8, 6, {}, ObjectsWithEnemies());
  GetParam().spoil(map);
  const world::MapLoad load = world::ReadMap(map.dump(), "room.tmj");
  EXPECT_FALSE(load.map);
  std::string all;
  // Joined because one fault may give several problems, and the expected text may be in any of
  // them.
  for (const std::string& p : load.problems) all += p + "\n";
  EXPECT_NE(all.find(GetParam().message), std::string::npos) << all;
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test.
  for (const std::string& p : load.problems) EXPECT_EQ(p.rfind("room.tmj: ", 0), 0u) << p;
}

INSTANTIATE_TEST_SUITE_P(Table, MapLoaderBroken, ::testing::ValuesIn(kBroken),
                         [](const auto& info) {
                           // GoogleTest takes no spaces in test names, so "no width" becomes
                           // "no_width". Names must stay unique after this, so two rows can't
                           // differ in punctuation alone.
                           std::string n = info.param.name;
                           // The cast below matters because isalnum is undefined for negative char
                           // values.
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(MapLoader, NotJsonAndMissingFileAreProblemsNotCrashes) {
  // Compares the whole list, so a second problem line would fail it too.
  EXPECT_EQ(world::ReadMap("{\"width\": 3,", "cut.tmj").problems, std::vector<std::string>{"cut.tmj: not valid JSON"});
  const auto missing = std::filesystem::temp_directory_path() / "strikeline-no-such-map.tmj";
  const world::MapLoad load = world::LoadMapFile(missing);
  ASSERT_EQ(load.problems.size(), 1u);
  EXPECT_NE(load.problems[0].find("cannot be read"), std::string::npos);
}

TEST(MapLoader, ManyBadTilesAreSummedUp) {
  json map = RoomMap(8, 6, {}, ObjectsWithEnemies());
  // Spoils five cells, (1, 1) to (5, 1), with an id past the tileset's six tiles.
  for (int i = 9; i < 14; ++i) map["layers"][0]["data"][i] = 99;
  const world::MapLoad load = world::ReadMap(map.dump(), "room.tmj");
  // Three bad tiles get a line each and the fourth line counts the rest, 5 - 3 = 2. Asserted so
  // that index 3 below exists.
  ASSERT_EQ(load.problems.size(), 4u);
  EXPECT_NE(load.problems[3].find("2 more bad tile ids"), std::string::npos);
}

}  // namespace

namespace {

TEST(MapWriter, WhatIsWrittenReadsBackTheSame) {
  world::TileMap map;
  map.width = 5;
  map.height = 4;
  // 5 * 4 = 20 cells; the first and last are then walled with different values, so a shifted or
  // swapped grid would show.
  map.walls.assign(20, 0);
  map.walls[0] = 1;
  map.walls[19] = 6;
  map.spawn = {3, 3};
  map.spawnFacing = 45;
  // The two flags are leader, then patrol. One of the pair has to lead, as the loader refuses a
  // squad with no leader.
  map.enemies.push_back({"heavy", "b", true, false, 180, {5, 5}});
  map.enemies.push_back({"officer", "b", false, true, 90, {7, 3}});
  const world::MapLoad load = world::ReadMap(world::WriteMap(map), "written.tmj");
  ASSERT_TRUE(load.map) << load.problems.front();
  EXPECT_EQ(load.map->walls, map.walls);
  EXPECT_EQ(load.map->spawn, map.spawn);
  EXPECT_EQ(load.map->spawnFacing, 45);
  ASSERT_EQ(load.map->enemies.size(), 2u);
  EXPECT_EQ(load.map->enemies[1].kind, "officer");
  EXPECT_EQ(load.map->enemies[1].squad, "b");
  EXPECT_TRUE(load.map->enemies[1].patrol);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(load.map->enemies[1].position, (world::Vec2{7, 3}));
}

}  // namespace
