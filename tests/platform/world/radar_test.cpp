#include "platform/world/radar.h"

#include <gtest/gtest.h>

namespace {

using world::RadarPlacement;
using world::Vec2;

// Where enemies show for a player at (10, 10): ahead is up, the view's right is right, and an
// enemy beyond the range is pinned to the rim in its direction.
TEST(Radar, PlacesEnemiesAroundThePlayerAsTheViewFacesThem) {
  const RadarPlacement radar{100, 100, 50, 25};  // 2 pixels a floor unit
  struct Case {
    const char* what;
    float yaw;
    Vec2 enemy;
    float x, y;
    bool beyond;
  };
  const Case cases[] = {
      {"ahead, looking along +z", 0, {10, 20}, 0, -20, false},
      {"to the right, looking along +z", 0, {15, 10}, 10, 0, false},  // the view's right is +x at yaw 0
      {"behind", 0, {10, 0}, 0, 20, false},
      {"ahead, looking along +x", 90, {20, 10}, 0, -20, false},
      {"on the rim exactly", 0, {10, 35}, 0, -50, false},
      {"beyond the range, pinned to the rim", 0, {10, 110}, 0, -50, true},
      {"beyond, diagonally", 0, {-90, -90}, -35.355f, 35.355f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const world::RadarMark mark = world::PlaceOnRadar(radar, {10, 10}, c.yaw, c.enemy);
    EXPECT_NEAR(mark.x, c.x, 0.01);
    EXPECT_NEAR(mark.y, c.y, 0.01);
    EXPECT_EQ(mark.beyond, c.beyond);
  }
}

bool Reddish(std::uint32_t p) { return (p & 0xFF) > 180 && (p >> 8 & 0xFF) < 110 && (p >> 16 & 0xFF) < 100; }

// The radar paints only inside its disc: a mark for each enemy (a dot inside, an arrow at the rim
// for one beyond), the rest of the frame untouched.
TEST(Radar, PaintsAMarkForEachEnemyAndNothingOutsideItsDisc) {
  world::FrameBuffer frame(200, 200);
  for (auto& p : frame.pixels) p = world::Picture::Pack(90, 120, 90);
  const world::FrameBuffer before = frame;
  const RadarPlacement radar{100, 100, 50, 25};
  world::DrawRadar(frame, radar, {0, 0}, 0, 66, {{0, 10}, {0, -100}});
  EXPECT_TRUE(Reddish(frame.At(100, 80))) << "the dot ahead";
  EXPECT_TRUE(Reddish(frame.At(100, 146))) << "the arrow on the rim behind";
  EXPECT_FALSE(Reddish(frame.At(100, 120))) << "nothing between";
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - 100, dy = static_cast<float>(y) + 0.5f - 100;
      if (dx * dx + dy * dy > 52 * 52) {
        ASSERT_EQ(frame.At(x, y), before.At(x, y)) << "at " << x << "," << y;
      }
    }
  // A radar partly off the frame paints the part inside (the sanitizers watch the rest).
  world::FrameBuffer small(40, 40);
  world::DrawRadar(small, {5, 5, 30, 10}, {0, 0}, 0, 66, {{0, 5}});
  EXPECT_NE(small.At(5, 5), 0u);
}

}  // namespace
