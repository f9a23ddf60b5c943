#include "platform/world/raycast_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/world/column_order_renderer.h"

namespace {

using world::FrameBuffer;
using world::Picture;
using world::View;

// A 10 x 10 room of 2-unit cells with a wall cell at (5, 2); the eye at (3, 5) looking east.
world::Grid WalledRoom() {
  std::vector<std::uint8_t> cells(100, 0);
  for (int i = 0; i < 10; ++i) {
    cells[static_cast<std::size_t>(i)] = cells[static_cast<std::size_t>(90 + i)] = 1;
    cells[static_cast<std::size_t>(i * 10)] = cells[static_cast<std::size_t>(i * 10 + 9)] = 1;
  }
  cells[2 * 10 + 5] = 3;
  return world::Grid(10, 10, cells, 2);
}

View Looking() {
  View v;
  v.eye = {3, 5};
  v.yaw = 90;
  v.eyeHeight = 1;
  v.wallHeight = 2;
  return v;
}

FrameBuffer Draw(const View& v, const world::PictureSet& pictures = {}, int w = 160, int h = 90) {
  FrameBuffer fb(w, h);
  world::RaycastRenderer().Render(WalledRoom(), v, pictures, fb);
  return fb;
}

Picture Solid(int w, int h, std::uint32_t colour) { return {w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), colour)}; }

TEST(RaycastRenderer, WallsFillTheMiddleCeilingAndFloorTheRest) {
  const FrameBuffer fb = Draw(Looking());
  // The pillar's face 7 units ahead spans the middle rows; top and bottom rows differ from it.
  const std::uint32_t wall = fb.At(80, 45);
  EXPECT_NE(fb.At(80, 0), wall);
  EXPECT_NE(fb.At(80, 89), wall);
  EXPECT_NE(fb.At(80, 0), fb.At(80, 89));
  for (std::uint32_t p : fb.pixels) ASSERT_EQ(Picture::Alpha(p), 255);
  // A nearer wall is taller: looking west at the outer wall 1 unit away fills nearly every row.
  View west = Looking();
  west.yaw = -90;
  const FrameBuffer near = Draw(west);
  EXPECT_EQ(near.At(80, 5), near.At(80, 45));
}

TEST(RaycastRenderer, WallTexturesAreSampledAndShaded) {
  world::PictureSet pictures;
  pictures.walls[2] = Solid(64, 64, Picture::Pack(0, 200, 0));
  const FrameBuffer fb = Draw(Looking(), pictures);
  const std::uint32_t p = fb.At(80, 45);
  EXPECT_EQ(p & 0xFF, 0u);             // no red
  EXPECT_GT((p >> 8) & 0xFF, 60u);     // green, dimmed by distance
  EXPECT_LT((p >> 8) & 0xFF, 200u);
}

TEST(RaycastRenderer, SpritesAreHiddenBehindWallsByTheDepthBuffer) {
  const FrameBuffer empty = Draw(Looking());
  View front = Looking();
  front.sprites.push_back({{6, 5}, 1.8f, 0.45f, "enemy_rifleman"});  // between the eye and the pillar
  EXPECT_NE(Draw(front).At(80, 50), empty.At(80, 50));
  View behind = Looking();
  behind.sprites.push_back({{15, 5}, 1.8f, 0.45f, "enemy_rifleman"});  // past the pillar
  EXPECT_EQ(Draw(behind).pixels, empty.pixels);
  View back = Looking();
  back.sprites.push_back({{1, 5}, 1.8f, 0.45f, "enemy_rifleman"});  // behind the eye
  EXPECT_EQ(Draw(back).pixels, empty.pixels);
  // See-through texels of a sprite leave the wall showing.
  world::PictureSet clear;
  clear.sprites["enemy_rifleman"] = Solid(64, 128, Picture::Pack(255, 0, 0, 0));
  EXPECT_EQ(Draw(front, clear).pixels, empty.pixels);
}

TEST(RaycastRenderer, TheHandTheFlashAndTheMarker) {
  const FrameBuffer empty = Draw(Looking(), {}, 320, 180);
  world::PictureSet pictures;
  pictures.rifleView = Solid(320, 200, Picture::Pack(10, 10, 10));
  View armed = Looking();
  armed.weapon = world::HeldWeapon::Rifle;
  const FrameBuffer held = Draw(armed, pictures, 320, 180);
  EXPECT_EQ(held.At(300, 178), Picture::Pack(10, 10, 10));  // bottom right
  EXPECT_EQ(held.At(10, 178), empty.At(10, 178));
  armed.muzzleFlash = true;
  EXPECT_NE(Draw(armed, pictures, 320, 180).pixels, held.pixels);
  View marked = Looking();
  marked.hitMarker = true;
  EXPECT_NE(Draw(marked, {}, 320, 180).pixels, empty.pixels);
}

TEST(RaycastRenderer, LowGraphicsDrawHalfTheResolution) {
  View low = Looking();
  low.halfResolution = true;
  low.yaw = 75;
  const FrameBuffer fb = Draw(low, {}, 160, 90);
  for (int y = 0; y + 1 < 90; y += 2)
    for (int x = 0; x + 1 < 160; x += 2) {
      ASSERT_EQ(fb.At(x, y), fb.At(x + 1, y));
      ASSERT_EQ(fb.At(x, y), fb.At(x, y + 1));
    }
  // An odd size still fills every pixel.
  const FrameBuffer odd = Draw(low, {}, 161, 91);
  EXPECT_EQ(odd.At(160, 90), odd.At(159, 89));
}

TEST(RaycastRenderer, PicturesByTheirSpriteNames) {
  world::PictureSet set;
  EXPECT_TRUE(set.Put("wall_4", Solid(64, 64, 1)));
  EXPECT_TRUE(set.Put("enemy_heavy_dead", Solid(128, 64, 2)));
  EXPECT_TRUE(set.Put("muzzle_flash", Solid(8, 8, 3)));
  EXPECT_FALSE(set.Put("menu_background", Solid(8, 8, 4)));
  EXPECT_EQ(set.walls[4].width, 64);
  EXPECT_EQ(set.sprites.at("enemy_heavy_dead").width, 128);
  const auto names = world::PictureSet::SpriteNames();
  EXPECT_EQ(names.size(), 6u + 6u + 4u);
  for (const std::string& n : names) EXPECT_TRUE(world::PictureSet().Put(n, {})) << n;
  std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(Picture::FromRgba(2, 1, bytes, 8).pixels[1], Picture::Pack(5, 6, 7, 8));
  EXPECT_TRUE(Picture::FromRgba(2, 2, bytes, 8).empty());
}

// The field of view spans a 16:9 view's width: such a view sees exactly it, a wider one more at
// the sides, a narrower one less, and what shows above and below (the focal length against the
// height) stays the same for every shape.
TEST(RaycastProjection, TheFieldOfViewSpansTheWidthOfASixteenByNineView) {
  const struct {
    float fov;
    int width, height;
    float across;
  } cases[] = {
      {90, 1280, 720, 90}, {60, 640, 360, 60}, {110, 1280, 720, 110},
      {90, 1720, 720, 106.7f},  // 21:9
      {90, 960, 720, 73.7f},    // 4:3
  };
  for (const auto& c : cases) {
    world::View view;
    view.fieldOfView = c.fov;
    EXPECT_NEAR(world::AngleAcross(view, c.width, c.height), c.across, 0.1f) << c.fov << " at " << c.width << "x" << c.height;
  }
  world::View narrow, wide;
  narrow.fieldOfView = 60;
  wide.fieldOfView = 110;
  EXPECT_GT(world::FocalLength(narrow, 720), 1.5f * world::FocalLength(wide, 720)) << "a narrow view magnifies";
  EXPECT_FLOAT_EQ(world::FocalLength(narrow, 720), 2 * world::FocalLength(narrow, 360));
}

// The drawn world follows the field of view: the pillar ahead stands taller in a narrow view.
TEST(RaycastProjection, ANarrowFieldOfViewDrawsThePillarTaller) {
  const auto pillar_rows = [](float fov) {
    View v = Looking();
    v.fieldOfView = fov;
    const FrameBuffer fb = Draw(v);
    int rows = 0;
    for (int y = 0; y < fb.height; ++y) rows += fb.At(80, y) == fb.At(80, 45);
    return rows;
  };
  EXPECT_GT(pillar_rows(60), pillar_rows(82));
  EXPECT_GT(pillar_rows(82), pillar_rows(110));
}

// --- the same picture as the renderer the game first had ---------------------------------------

namespace same_picture {

// A yard walled round with crate stacks of every texture, bodies standing about and lying dead.
world::Grid Yard() {
  constexpr int kSize = 24;
  std::vector<std::uint8_t> cells(kSize * kSize, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1 || (x % 5 == 2 && y % 4 == 2))
        cells[static_cast<std::size_t>(y * kSize + x)] = static_cast<std::uint8_t>(1 + (x * 3 + y) % world::kWallTextureCount);
  return world::Grid(kSize, kSize, cells, 2);
}

// Textures with see-through stripes, so that every branch of the drawing shows.
Picture Striped(int w, int h, int seed) {
  Picture p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto v = static_cast<std::uint8_t>((x * 11 + y * 5 + seed * 37) & 0xFF);
      // Clear, just below and at the see-through line, and solid.
      const std::uint8_t alpha = (x + seed) % 7 == 0 ? 0 : x % 5 == 0 ? 127 : x % 5 == 1 ? 128 : 255;
      p.pixels[static_cast<std::size_t>(y * w + x)] = Picture::Pack(v, static_cast<std::uint8_t>(v * 3), static_cast<std::uint8_t>(255 - v), alpha);
    }
  return p;
}

// A body's outline: each column drawn only between a top and a bottom of its own, edged by texels
// just below and at the see-through line; some columns wholly clear, one drawn in a single row,
// some reaching the picture's first or last row.
Picture Outline(int w, int h) {
  Picture p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), Picture::Pack(0, 0, 0, 0))};
  for (int x = 0; x < w; ++x) {
    if (x % 9 == 4) continue;  // clear
    const int top = x == 1 ? h / 2 : x % 6 == 0 ? 0 : (x * 7) % (h / 3) + 1;
    const int bottom = x == 1 ? h / 2 : x % 4 == 0 ? h - 1 : h - 2 - (x * 5) % (h / 4);
    for (int y = top; y <= bottom; ++y) {
      const auto v = static_cast<std::uint8_t>((x * 13 + y * 3) & 0xFF);
      const std::uint8_t alpha = y == top || y == bottom ? 128 : y == top + 1 ? 127 : 255;
      p.pixels[static_cast<std::size_t>(y * w + x)] = Picture::Pack(v, static_cast<std::uint8_t>(255 - v), 60, alpha);
    }
    if (top > 0) p.pixels[static_cast<std::size_t>((top - 1) * w + x)] = Picture::Pack(9, 9, 9, 127);  // just not drawn
  }
  return p;
}

world::PictureSet Pictures() {
  world::PictureSet set;
  for (int i = 0; i < world::kWallTextureCount; ++i)
    if (i != 4) set.walls[static_cast<std::size_t>(i)] = Striped(32 + 16 * i, 64 - 8 * i, i);  // wall_4 flat
  set.sprites["enemy_rifleman"] = Striped(48, 96, 7);
  set.sprites["enemy_heavy_dead"] = Striped(100, 50, 8);
  set.sprites["enemy_officer"] = Outline(40, 100);  // enemy_heavy flat
  set.rifleView = Striped(320, 200, 9);
  set.pistolView = Striped(160, 100, 10);
  set.muzzleFlash = Striped(64, 64, 11);
  return set;  // no hit marker picture: the drawn cross
}

struct Scene {
  const char* name;
  int width, height;
  float yaw, pitch;
  world::Vec2 eye;
  world::HeldWeapon weapon;
  bool flash, marker, half, pictures;
};

View ViewOf(const Scene& s) {
  View v;
  v.eye = s.eye;
  v.eyeHeight = 1.1f;
  v.yaw = s.yaw;
  v.pitch = s.pitch;
  v.weapon = s.weapon;
  v.muzzleFlash = s.flash;
  v.hitMarker = s.marker;
  v.halfResolution = s.half;
  const char* kinds[] = {"enemy_rifleman", "enemy_heavy", "enemy_officer", "enemy_heavy_dead"};
  for (int i = 0; i < 24; ++i) {
    const bool dead = i % 4 == 3;
    v.sprites.push_back({{3.0f + static_cast<float>(i % 6) * 7.1f, 4.0f + static_cast<float>(i / 6) * 9.3f}, dead ? 0.9f : 1.8f,
                         dead ? 0.9f : 0.45f, kinds[i % 4]});
  }
  v.sprites.push_back({{s.eye.x + 0.4f, s.eye.y + 0.4f}, 1.8f, 0.45f, "enemy_rifleman"});  // right in the face
  // Outlines near enough that every texel row shows on several rows, one cut by the frame.
  v.sprites.push_back({s.eye + world::YawDirection(s.yaw + 8) * 2.2f, 1.8f, 0.45f, "enemy_officer"});
  v.sprites.push_back({s.eye + world::YawDirection(s.yaw - 6) * 1.3f, 1.8f, 0.45f, "enemy_officer"});
  // Two on the same spot: equally far, so their order decides which shows.
  world::SpriteView twin;
  twin.position = s.eye + world::YawDirection(s.yaw) * 3;
  for (const std::string picture : {"enemy_heavy_dead", "enemy_rifleman"}) {
    twin.picture = picture;
    v.sprites.push_back(twin);
  }
  return v;
}

TEST(RaycastRenderer, DrawsTheSamePictureAsTheColumnOrderRenderer) {
  using world::HeldWeapon;
  const Scene scenes[] = {
      {"wide, rifle, flash and marker", 320, 180, 40, 0, {5, 5}, HeldWeapon::Rifle, true, true, false, true},
      {"looking down a corridor of crates", 256, 144, 0, 0, {11, 3}, HeldWeapon::Pistol, true, false, false, true},
      {"looking up", 200, 150, 130, -35, {20, 30}, HeldWeapon::Rifle, false, true, false, true},
      {"looking down", 200, 150, 250, 50, {30, 20}, HeldWeapon::None, false, false, false, true},
      {"odd size", 161, 91, 75, 7, {8, 40}, HeldWeapon::Pistol, true, true, false, true},
      {"low graphics", 320, 180, 200, -10, {40, 40}, HeldWeapon::Rifle, true, true, true, true},
      {"low graphics at an odd size", 161, 91, 310, 12, {14, 9}, HeldWeapon::Pistol, false, true, true, true},
      {"flat shapes, no pictures", 240, 135, 60, 0, {5, 30}, HeldWeapon::Rifle, true, true, false, false},
      {"taller than wide", 90, 160, 15, 0, {25, 5}, HeldWeapon::None, false, false, false, true},
      {"one row", 64, 1, 33, 0, {5, 5}, HeldWeapon::Rifle, false, true, false, true},
      {"one column", 1, 48, 33, 0, {5, 5}, HeldWeapon::Rifle, false, false, false, true},
      {"tiny", 3, 2, 200, 0, {40, 40}, HeldWeapon::Pistol, true, true, true, true},
      {"full size", 1280, 720, 20, 3, {6, 6}, HeldWeapon::Rifle, true, true, false, true},
      {"full size at an odd width, looking up", 1283, 721, 160, -20, {30, 12}, HeldWeapon::Pistol, true, false, false, true},
      {"full size, low graphics", 1600, 900, 300, 8, {12, 40}, HeldWeapon::Rifle, true, true, true, true},
  };
  const world::Grid grid = Yard();
  const world::PictureSet with = Pictures();
  world::RaycastRenderer renderer;  // one renderer over every scene, as the window keeps one
  world::ColumnOrderRenderer column_order;
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.name);
    const View view = ViewOf(s);
    const world::PictureSet& pictures = s.pictures ? with : world::PictureSet{};
    FrameBuffer fast(s.width, s.height), first(s.width, s.height);
    renderer.Render(grid, view, pictures, fast);
    column_order.Render(grid, view, pictures, first);
    const auto differ = std::mismatch(fast.pixels.begin(), fast.pixels.end(), first.pixels.begin());
    if (differ.first != fast.pixels.end()) {
      const auto at = static_cast<int>(differ.first - fast.pixels.begin());
      ADD_FAILURE() << "first different pixel at (" << at % s.width << ", " << at / s.width << "): " << std::hex << *differ.first
                    << " instead of " << *differ.second;
    }
  }
}

}  // namespace same_picture

}  // namespace
