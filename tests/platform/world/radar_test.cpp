#include "platform/world/radar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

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

// FNV-1a of a frame's bytes.
std::uint64_t Fnv(const world::FrameBuffer& frame) {
  std::uint64_t fnv = 1469598103934665603ull;
  for (const std::uint32_t p : frame.pixels)
    for (int shift = 0; shift < 32; shift += 8) fnv = (fnv ^ (p >> shift & 0xFF)) * 1099511628211ull;
  return fnv;
}

// Paints the radar over a frame of random pixels, a row of dots at a time and two at a time,
// and expects the frame's digest of each to be `fnv`.
void ExpectPaintedBothWays(int width, int height, std::mt19937& random, const RadarPlacement& radar, Vec2 player, float yaw,
                           float fieldOfView, const std::vector<Vec2>& enemies, std::uint64_t fnv) {
  world::FrameBuffer under(width, height);
  for (std::size_t i = 0; i < under.pixels.size(); ++i) under.pixels[i] = static_cast<std::uint32_t>(random()) | 0xFF000000u;
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "two rows at a time" : "a row at a time");
    world::FrameBuffer frame = under;
    world::RadarPainter painter;
    painter.UseWideLanes(wide);
    painter.Paint(frame, radar, player, yaw, fieldOfView, enemies);
    EXPECT_EQ(Fnv(frame), fnv) << "0x" << std::hex << Fnv(frame);
  }
}

// The same picture, byte for byte, as the radar painted when every shape was worked out over its
// whole box (the figures below are of frames painted then): sizes from the 3D view's smallest to
// the window's, marks off the centre by fractions of a pixel, a radar cut by the frame's edges,
// thin rings, enemies in range, on the rim and beyond.
TEST(Radar, PaintsTheSamePictureAsWhenEveryShapeWasPaintedOverItsBox) {
  struct Case {
    const char* what;
    int width, height;
    RadarPlacement radar;
    float yaw, fieldOfView;
    std::uint32_t seed;
    std::uint64_t fnv;
  };
  const Case cases[] = {
      {"window size", 1280, 720, {109.7f, 180.3f, 79.4f, 30}, 37, 66, 1, 0xc558bc54a063fe20ull},
      {"160 by 120 view", 160, 120, {13.7f, 22.5f, 9.9f, 30}, 200, 70, 2, 0x248abc8d53c13340ull},
      {"cut by the top left", 300, 200, {10.25f, 6.75f, 40, 20}, 123, 90, 3, 0x3c40316f82d94509ull},
      {"cut by the bottom right", 300, 200, {290.6f, 195.1f, 60, 25}, 310, 50, 4, 0x2206967f2983c3c7ull},
      {"large and thin-ringed", 640, 480, {320, 240, 230.5f, 40}, 0, 110, 5, 0xa26eb5c3efa54c9eull},
      {"smallest drawn", 64, 64, {32.3f, 31.8f, 4.2f, 10}, 5, 66, 6, 0x66835e4de85155e6ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 random(c.seed);
    std::uniform_real_distribution<float> place(-c.radar.range * 1.4f, c.radar.range * 1.4f);
    const Vec2 player{50.3f, -20.7f};
    std::vector<Vec2> enemies;
    for (int i = 0; i < 30; ++i) enemies.push_back({player.x + place(random), player.y + place(random)});
    ExpectPaintedBothWays(c.width, c.height, random, c.radar, player, c.yaw, c.fieldOfView, enemies, c.fnv);
  }
}

// Enemies crowding a door or a corner put their dots over one another, where the order they are
// painted in shows; the figures are of frames painted before the dots were painted two rows at a
// time. Crowds within a pixel of each other, several on one spot, a crowd cut by the frame's
// right or bottom edge, frames of odd widths.
TEST(Radar, PaintsCrowdsOfOverlappingMarksAsBefore) {
  struct Case {
    const char* what;
    int width, height;
    RadarPlacement radar;
    float spread;  // floor units around each crowd's middle
    std::uint32_t seed;
    std::uint64_t fnv;
  };
  const Case cases[] = {
      {"160 by 120 view, two crowds", 160, 120, {13.75f, 37.5f, 9.675f, 30}, 3, 11, 0x68de1da761c831eaull},
      {"tight crowds", 160, 120, {13.75f, 37.5f, 9.675f, 30}, 0.5f, 12, 0x915e70a54f68fcf1ull},
      {"cut by the right edge, odd width", 157, 119, {151.3f, 60.6f, 9.7f, 30}, 4, 13, 0xb99fbee57960e1dfull},
      {"cut by the bottom edge", 161, 121, {40.2f, 116.9f, 9.9f, 30}, 4, 14, 0x94bb1ba0d49af800ull},
      {"window size", 1280, 720, {109.7f, 180.3f, 79.4f, 30}, 2, 15, 0xe2349ed0b4e105daull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 random(c.seed);
    std::uniform_real_distribution<float> middle(-c.radar.range * 0.6f, c.radar.range * 0.6f);
    std::uniform_real_distribution<float> near(-c.spread, c.spread);
    const Vec2 player{50.3f, -20.7f};
    const Vec2 crowds[3] = {{player.x + middle(random), player.y + middle(random)},
                            {player.x + middle(random), player.y + middle(random)},
                            {player.x + c.radar.range * 0.3f, player.y + c.radar.range * 0.05f}};
    std::vector<Vec2> enemies;
    for (int i = 0; i < 30; ++i) {
      const Vec2 at = crowds[i % 3];
      // One crowd stands on a single spot, the others jostle.
      enemies.push_back(i % 3 == 2 ? at : Vec2{at.x + near(random), at.y + near(random)});
    }
    ExpectPaintedBothWays(c.width, c.height, random, c.radar, player, 20, 66, enemies, c.fnv);
  }
}

// A painter kept from frame to frame paints what a fresh one paints, whatever changed since the
// last frame: only the player and enemies, or the radar's place, size, field of view or frame.
TEST(Radar, AKeptPainterPaintsAsAFreshOneAfterEveryChange) {
  struct Frame {
    const char* what;
    int width, height;
    RadarPlacement radar;
    float yaw, fieldOfView;
  };
  const Frame frames[] = {
      {"first frame", 320, 240, {60.5f, 70.25f, 40, 20}, 10, 66},
      {"turned, the same placement", 320, 240, {60.5f, 70.25f, 40, 20}, 95, 66},
      {"moved across the frame", 320, 240, {200.75f, 120, 40, 20}, 95, 66},
      {"larger", 320, 240, {200.75f, 120, 70.5f, 20}, 95, 66},
      {"another field of view", 320, 240, {200.75f, 120, 70.5f, 20}, 95, 90},
      {"another frame of the same length", 240, 320, {200.75f, 120, 70.5f, 20}, 95, 90},
      {"too small to draw, then back", 240, 320, {200.75f, 120, 3, 20}, 95, 90},
      {"back", 240, 320, {200.75f, 120, 70.5f, 20}, 95, 90},
  };
  world::RadarPainter kept;
  std::mt19937 random(7);
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    std::uniform_real_distribution<float> place(-30, 30);
    std::vector<Vec2> enemies;
    for (int i = 0; i < 12; ++i) enemies.push_back({place(random), place(random)});
    world::FrameBuffer frame(f.width, f.height);
    for (auto& p : frame.pixels) p = static_cast<std::uint32_t>(random()) | 0xFF000000u;
    world::FrameBuffer fresh = frame;
    kept.Paint(frame, f.radar, {1, 2}, f.yaw, f.fieldOfView, enemies);
    world::DrawRadar(fresh, f.radar, {1, 2}, f.yaw, f.fieldOfView, enemies);
    EXPECT_TRUE(frame.pixels == fresh.pixels);
  }
}

}  // namespace
