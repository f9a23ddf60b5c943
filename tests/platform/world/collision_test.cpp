#include "platform/world/collision.h"

#include <gtest/gtest.h>

namespace {

using world::Vec2;

// A corridor of cells 1 unit wide: wall along the whole row y = 0, open rows y = 1..3, wall
// at y = 4, and a wall cell at (5, 2).
world::Grid Corridor() {
  std::vector<std::uint8_t> cells(10 * 5, 0);
  for (int x = 0; x < 10; ++x) {
    cells[static_cast<std::size_t>(x)] = 1;
    cells[static_cast<std::size_t>(40 + x)] = 1;
  }
  for (int y = 0; y < 5; ++y) {
    cells[static_cast<std::size_t>(y * 10)] = 1;
    cells[static_cast<std::size_t>(y * 10 + 9)] = 1;
  }
  cells[2 * 10 + 5] = 1;
  return world::Grid(10, 5, cells, 1);
}

TEST(Collision, SlidesAlongAWallInsteadOfStopping) {
  const world::Grid g = Corridor();
  // Walking diagonally into the top wall: the push into it is lost, the run along it kept.
  const Vec2 end = world::SlideMove(g, {2, 1.5f}, {1, -1}, 0.25f);
  EXPECT_NEAR(end.x, 3, 1e-4f);
  EXPECT_NEAR(end.y, 1.25f, 1e-2f);  // resting against the wall at y = 1
  EXPECT_FALSE(world::Overlaps(g, end, 0.25f));
}

TEST(Collision, StopsAtAWallHeadOn) {
  const world::Grid g = Corridor();
  const Vec2 end = world::SlideMove(g, {3, 2.5f}, {3, 0}, 0.25f);
  EXPECT_NEAR(end.x, 5 - 0.25f, 1e-2f);
  EXPECT_FLOAT_EQ(end.y, 2.5f);
}

TEST(Collision, AFastMoveCannotTunnel) {
  const world::Grid g = Corridor();
  // One frame's move far longer than the wall is thick.
  const Vec2 end = world::SlideMove(g, {3, 2.5f}, {50, 0}, 0.25f);
  EXPECT_LT(end.x, 5);
}

TEST(Collision, BodyAtRestAgainstAWallCanLeave) {
  const world::Grid g = Corridor();
  const Vec2 resting = world::SlideMove(g, {3, 2.5f}, {3, 0}, 0.25f);
  const Vec2 back = world::SlideMove(g, resting, {-1, 0}, 0.25f);
  EXPECT_NEAR(back.x, resting.x - 1, 1e-4f);
  // Pressing on into the wall changes nothing.
  EXPECT_EQ(world::SlideMove(g, resting, {0.1f, 0}, 0.25f).x, resting.x);
  // Nonsense moves are ignored.
  EXPECT_EQ(world::SlideMove(g, resting, {std::nanf(""), 1}, 0.25f), resting);
}

}  // namespace
