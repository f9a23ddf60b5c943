#include "platform/world/grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/world/flow_field.h"

namespace {

using world::Vec2;

// 6 x 5 cells of 2 world units, walled all round, with a pillar at cell (3, 2):
//   ######
//   #....#
//   #..#.#
//   #....#
//   ######
world::Grid Room() {
  std::vector<std::uint8_t> cells(30, 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      if (x == 0 || y == 0 || x == 5 || y == 4) cells[static_cast<std::size_t>(y * 6 + x)] = 1;
  cells[2 * 6 + 3] = 5;
  return world::Grid(6, 5, cells, 2);
}

struct RayCase {
  const char* name;
  Vec2 origin, direction;
  float maxDistance;
  bool hit;
  float distance;
  int cellX, cellY;
  bool acrossX;
  float along;
};

const RayCase kRays[] = {
    // East from (3, 5): the pillar's west face at x = 6.
    {"east into pillar", {3, 5}, {1, 0}, 100, true, 3, 3, 2, true, 0.5f},
    // West from the same spot: the outer wall's east face at x = 2.
    {"west into wall", {3, 5}, {-1, 0}, 100, true, 1, 0, 2, true, 0.5f},
    // North (-y) from (7, 3): the top wall's face at y = 2.
    {"north into wall", {7, 3}, {0, -1}, 100, true, 1, 3, 0, false, 0.5f},
    // Slanting down from (3, 4.6): it meets the pillar's west face at x = 6, y = 5.2.
    {"slant to pillar", {3, 4.6f}, {1, 0.2f}, 100, true, 3.0594f, 3, 2, true, 0.6f},
    // Too short to reach.
    {"short ray", {3, 5}, {1, 0}, 2.5f, false, 0, 0, 0, false, 0},
    // Direction not normalised: the distance is still in world units.
    {"long direction", {3, 5}, {10, 0}, 100, true, 3, 3, 2, true, 0.5f},
};

class GridRay : public ::testing::TestWithParam<RayCase> {};

TEST_P(GridRay, FindsTheFirstWall) {
  const RayCase& c = GetParam();
  const world::RayHit hit = Room().CastRay(c.origin, c.direction, c.maxDistance);
  ASSERT_EQ(hit.hit, c.hit);
  if (!c.hit) return;
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_EQ(hit.cellX, c.cellX);
  EXPECT_EQ(hit.cellY, c.cellY);
  EXPECT_EQ(hit.acrossX, c.acrossX);
  EXPECT_NEAR(hit.along, c.along, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, GridRay, ::testing::ValuesIn(kRays), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (ch == ' ') ch = '_';
  return n;
});

TEST(Grid, RaysNeverLeaveTheMap) {
  // An open grid with no walls at all: the outside is the wall.
  const world::Grid open(4, 4, std::vector<std::uint8_t>(16, 0), 1);
  const world::RayHit hit = open.CastRay({0.5f, 0.5f}, {1, 0.3f}, 1000);
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.cellX, 4);
  EXPECT_EQ(hit.wall, 1);
  // From outside, or from inside a wall, the ray stops at once.
  EXPECT_TRUE(open.CastRay({-3, 1}, {1, 0}, 10).hit);
  EXPECT_EQ(Room().CastRay({7, 5}, {1, 0}, 10).distance, 0);
  // A zero direction goes nowhere.
  EXPECT_FALSE(Room().CastRay({3, 3}, {0, 0}, 10).hit);
  // Wrongly sized cells are treated as open floor, never read out of range.
  const world::Grid wrong(4, 4, std::vector<std::uint8_t>(3, 1));
  EXPECT_FALSE(wrong.IsWall(3, 3));
}

TEST(Grid, LineOfSight) {
  const world::Grid room = Room();
  EXPECT_TRUE(room.HasLineOfSight({3, 3}, {9, 3}));    // along the open top row
  EXPECT_FALSE(room.HasLineOfSight({3, 5}, {9, 5}));   // the pillar between
  EXPECT_TRUE(room.HasLineOfSight({3, 5}, {5.9f, 5}));  // stops short of it
  EXPECT_TRUE(room.HasLineOfSight({3, 3}, {3, 3}));
  EXPECT_FALSE(room.HasLineOfSight({3, 3}, {7, 5}));  // the target stands in the pillar
  EXPECT_FALSE(room.HasLineOfSight({3, 7}, {9, 3.5f}));  // the diagonal clips the pillar
}

TEST(FlowField, LeadsRoundTheWalls) {
  const world::Grid room = Room();
  const world::FlowField field(room, {9, 5});  // east of the pillar
  EXPECT_EQ(field.StepsFrom({9, 5}), 0);
  EXPECT_EQ(field.StepsFrom({5, 5}), 4);  // round the pillar, not through it
  EXPECT_EQ(field.StepsFrom({7, 5}), world::FlowField::kUnreachable);
  const Vec2 way = field.DirectionFrom({5, 5});
  // From west of the pillar the next step goes up or down, never into it.
  EXPECT_NEAR(std::abs(way.y), 1, 1e-3f);
  EXPECT_EQ(field.DirectionFrom({-5, -5}), (Vec2{}));
}

// A field kept and retargeted answers as a field searched in full for the same goal, whatever
// order it is asked in: same steps and the same direction from every cell, after goals that stay
// in their cell, move one cell, jump across the map, fall in a wall or off the map, and after a
// different map of the same size takes the old one's place.
TEST(FlowField, KeptFieldAnswersAsAFullSearch) {
  struct Case {
    const char* name;
    int width, height;
    int wallPercent;
  };
  const Case cases[] = {
      {"open yard", 24, 16, 0}, {"rubble", 24, 16, 25}, {"maze-like", 17, 17, 45}, {"one row", 40, 1, 10}, {"one cell", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(static_cast<unsigned>(c.width * 131 + c.wallPercent));
    auto make_grid = [&] {
      std::vector<std::uint8_t> cells(static_cast<std::size_t>(c.width * c.height));
      for (auto& cell : cells) cell = static_cast<int>(random() % 100) < c.wallPercent ? 1 : 0;
      return world::Grid(c.width, c.height, cells, 2);
    };
    auto point = [&](float margin) {
      std::uniform_real_distribution<float> x(-margin, static_cast<float>(c.width) * 2 + margin);
      std::uniform_real_distribution<float> y(-margin, static_cast<float>(c.height) * 2 + margin);
      return Vec2{x(random), y(random)};
    };
    const world::Grid first = make_grid(), second = make_grid();
    std::vector<Vec2> probes;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) probes.push_back({static_cast<float>(x) * 2 + 0.7f, static_cast<float>(y) * 2 + 1.3f});
    for (int i = 0; i < 20; ++i) probes.push_back(point(3));

    world::FlowField kept;
    Vec2 goal = point(0);
    for (int round = 0; round < 24; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      switch (round % 4) {
        case 0: goal = goal + Vec2{0.3f, -0.2f}; break;  // most likely the same cell
        case 1: goal = goal + Vec2{2.0f, 0.0f}; break;   // the next cell over
        case 2: goal = point(0); break;                  // anywhere on the map
        case 3: goal = point(6); break;                  // off the map now and then
      }
      const world::Grid& grid = round < 12 ? first : second;
      kept.Retarget(grid, goal);
      const world::FlowField full(grid, goal);
      std::shuffle(probes.begin(), probes.end(), random);
      // Asked in part only, now and then, so the next goal finds a search left half done.
      const std::size_t asked = round % 3 == 0 ? probes.size() / 5 : probes.size();
      for (std::size_t i = 0; i < asked; ++i) {
        const Vec2 at = probes[i];
        ASSERT_EQ(kept.StepsFrom(at), full.StepsFrom(at)) << at.x << ", " << at.y;
        const Vec2 kept_way = kept.DirectionFrom(at), full_way = full.DirectionFrom(at);
        ASSERT_EQ(kept_way.x, full_way.x) << at.x << ", " << at.y;
        ASSERT_EQ(kept_way.y, full_way.y) << at.x << ", " << at.y;
      }
    }
  }
}

}  // namespace
