// The shipped maps: one a level, each readable, every enemy reachable from the spawn, and the
// level objects built from them agreeing with them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/world/flow_field.h"
#include "platform/world/map_loader.h"
#include "level/level_check.h"
#include "support/level_scene.h"

namespace {

const std::filesystem::path kMaps = std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content" / "maps";
// Indexed by story. The entries add up to 35, the total EveryLevelHasAPlayableMap expects at its
// end, so a level added here changes that number too.
constexpr int kStoryLevels[] = {10, 10, 10, 5};

// Stories count from 0 and levels from 1, padded to two digits: MapName(0, 1) gives
// "story0_level01.tmj".
std::string MapName(int story, int level) {
  char name[32];
  std::snprintf(name, sizeof name, "story%d_level%02d.tmj", story, level);
  return name;
}

TEST(ShippedMaps, EveryLevelHasAPlayableMap) {
  int maps = 0;
  for (int story = 0; story < 4; ++story)
    for (int level = 1; level <= kStoryLevels[story]; ++level) {
      const std::string name = MapName(story, level);
      const world::MapLoad load = world::LoadMapFile(kMaps / name);
      // Fatal, because everything below dereferences the map; the first problem is read only when
      // loading failed.
      ASSERT_TRUE(load.map) << load.problems.front();
      const world::TileMap& map = *load.map;
      EXPECT_GE(map.enemies.size(), 4u) << name;
      const world::Grid grid = world::Grid::FromMap(map);
      // Built once from the spawn, so one field answers for every enemy of the map.
      const world::FlowField field(grid, map.spawn);
      for (const world::MapEnemy& e : map.enemies)
        EXPECT_NE(field.StepsFrom(e.position), world::FlowField::kUnreachable) << name;
      // Built into a scene, the level agrees with its map.
      engine::Engine engine;
      engine.AddSceneText("L", level::PracticeSceneText(map, "maps/" + name));
      engine.LoadScene("L");
      engine.Step(0);
      EXPECT_EQ(level::CheckLevelAgainstMap(*engine.Find("AllLevels")->Child(1), map), std::vector<std::string>{}) << name;
      ++maps;
    }
  EXPECT_EQ(maps, 35);
}

TEST(ShippedMaps, AStrayingLevelIsReported) {
  const world::MapLoad load = world::LoadMapFile(kMaps / MapName(0, 1));
  ASSERT_TRUE(load.map);
  world::TileMap moved = *load.map;
  // Each of the three edits must give one problem. The pop takes the last enemy, and a shipped map
  // has at least four, so the shifted enemy 1 is still there to be reported.
  moved.enemies[1].position.x += 2;
  moved.spawn.y += 1;
  moved.enemies.pop_back();
  engine::Engine engine;
  engine.AddSceneText("L", level::PracticeSceneText(moved, "maps/" + MapName(0, 1)));
  engine.LoadScene("L");
  engine.Step(0);
  // The scene holds the edited copy but names the shipped map, relative to the content folder, so
  // the two disagree.
  const auto problems = level::CheckLevels(*engine.Find("AllLevels"), kMaps.parent_path());
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("level 'Level1': PlayerPosition stands at"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("enemies under LevelEnemy, " + std::to_string(load.map->enemies.size()) + " on the map"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("enemy 1 'Enemy1' stands at"), std::string::npos) << problems[2];
}

}  // namespace
