#include "platform/world/aim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using world::AimZone;
using world::Vec2;

world::Grid OpenField() { return world::Grid(20, 20, std::vector<std::uint8_t>(400, 0), 2); }

TEST(Aim, ZoneByHeightOnTheSprite) {
  struct Case {
    float fromTop;
    AimZone zone;
  };
  for (const Case c : {Case{0, AimZone::Head}, Case{0.19f, AimZone::Head}, Case{0.2f, AimZone::Body},
                       Case{0.6f, AimZone::Body}, Case{1, AimZone::Body}})
    EXPECT_EQ(world::ZoneAtHeight(c.fromTop), c.zone) << c.fromTop;
}

// The shooter's eye at 1.1, a 1.8-high enemy 10 units north (+y): the pitch that puts the
// crosshair at a height h on it.
float PitchFor(float h, float distance = 10) { return std::atan((1.1f - h) / distance) / world::kDegrees; }

TEST(Aim, TheAimHeightPicksHeadOrBody) {
  const world::Grid g = OpenField();
  const world::ShotTarget enemy[] = {{{10, 20}, 0.45f, 1.8f}};
  struct Case {
    float aimHeight;
    int target;
    AimZone zone;
  };
  for (const Case c : {Case{1.75f, 0, AimZone::Head}, Case{1.5f, 0, AimZone::Head}, Case{1.4f, 0, AimZone::Body},
                       Case{0.2f, 0, AimZone::Body}, Case{1.9f, -1, AimZone::Body}, Case{-0.1f, -1, AimZone::Body}}) {
    const world::ShotTrace t = world::TraceShot(g, {{10, 10}, 1.1f, 0, PitchFor(c.aimHeight), 100}, enemy);
    EXPECT_EQ(t.target, c.target) << c.aimHeight;
    if (c.target >= 0) {
      EXPECT_EQ(t.zone, c.zone) << c.aimHeight;
      EXPECT_NEAR(t.fromTop, (1.8f - c.aimHeight) / 1.8f, 1e-3f);
      EXPECT_NEAR(t.distance, 10, 1e-3f);
    }
  }
}

TEST(Aim, WallsRangeAndTheNearerBody) {
  world::Grid walled = OpenField();
  std::vector<std::uint8_t> cells(400, 0);
  cells[8 * 20 + 5] = 1;  // a wall cell at world y 16..18 in the line of fire
  walled = world::Grid(20, 20, cells, 2);
  const world::ShotTarget behind[] = {{{10, 20}, 0.45f, 1.8f}};
  EXPECT_EQ(world::TraceShot(walled, {{10, 10}, 1.1f, 0, 0, 100}, behind).target, -1);
  EXPECT_NEAR(world::TraceShot(walled, {{10, 10}, 1.1f, 0, 0, 100}, behind).distance, 6, 1e-3f);
  const world::Grid g = OpenField();
  EXPECT_EQ(world::TraceShot(g, {{10, 10}, 1.1f, 0, 0, 9}, behind).target, -1);  // out of range
  const world::ShotTarget two[] = {{{10, 20}, 0.45f, 1.8f}, {{10.3f, 15}, 0.45f, 1.8f}, {{10, 5}, 0.45f, 1.8f}};
  EXPECT_EQ(world::TraceShot(g, {{10, 10}, 1.1f, 0, 0, 100}, two).target, 1);  // nearer, and not the one behind
  // Off to the side by more than the half width: missed.
  const world::ShotTarget aside[] = {{{10.5f, 15}, 0.45f, 1.8f}};
  EXPECT_EQ(world::TraceShot(g, {{10, 10}, 1.1f, 0, 0, 100}, aside).target, -1);
}

TEST(Aim, SpreadStaysInsideTheCone) {
  EXPECT_EQ(world::SpreadOffset(0, 0.7f, 0.2f).yaw, 0);
  for (float u : {0.0f, 0.3f, 0.999f})
    for (float v : {0.0f, 0.25f, 0.6f}) {
      const world::AimOffset o = world::SpreadOffset(2, u, v);
      EXPECT_LE(std::hypot(o.yaw, o.pitch), 2 + 1e-4f);
    }
  EXPECT_NEAR(world::SpreadOffset(2, 0.999f, 0.25f).pitch, 2, 0.01f);
}

}  // namespace
