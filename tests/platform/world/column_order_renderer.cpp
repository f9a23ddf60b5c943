// The 3D view as the game first drew it, kept unchanged for the comparison test: every pixel
// written column by column straight into the frame, the hand scaled pixel by pixel over it.
// Only the light and the flat colours come from the game.
#include "platform/world/column_order_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/world/view_drawing.h"

namespace world {

using namespace drawing;

namespace {

// Draws `picture` scaled into the rectangle, skipping see-through pixels. Texel steps in 16.16
// fixed point: a division per pixel would cost more than the rest of the frame's hand.
void Blit(const Picture& picture, FrameBuffer& fb, int left, int top, int width, int height) {
  // Also keeps the step divisions below from dividing by zero.
  if (picture.empty() || width <= 0 || height <= 0) return;
  const int x0 = std::max(left, 0), x1 = std::min(left + width, fb.width);
  const int y0 = std::max(top, 0), y1 = std::min(top + height, fb.height);
  if (x0 >= x1 || y0 >= y1) return;
  // Source texels per screen pixel. A picture 640 wide drawn 320 wide gives 131072, two texels a
  // pixel, so every second column is taken.
  const std::int64_t step_u = (static_cast<std::int64_t>(picture.width) << 16) / width;
  const std::int64_t step_v = (static_cast<std::int64_t>(picture.height) << 16) / height;
  const std::int64_t last_u = picture.width - 1, last_v = picture.height - 1;
  for (int y = y0; y < y1; ++y) {
    const std::int64_t v = std::min((static_cast<std::int64_t>(y - top) * step_v) >> 16, last_v);
    const std::uint32_t* src = &picture.pixels[static_cast<std::size_t>(v) * static_cast<std::size_t>(picture.width)];
    std::uint32_t* dst = &fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width)];
    // Starts at the first visible column. A picture hanging 10 pixels off the left edge begins
    // with the texel of its tenth column, so it is cut off, not shifted or squeezed.
    std::int64_t u = static_cast<std::int64_t>(x0 - left) * step_u;
    for (int x = x0; x < x1; ++x, u += step_u) {
      const std::uint32_t p = src[std::min(u >> 16, last_u)];
      // A texel is either drawn whole or skipped, with no blending; the frame's pixel is written
      // fully opaque either way.
      if (Picture::Alpha(p) >= 128) dst[x] = p | kOpaque;
    }
  }
}


// Draws the flash, then the weapon, then the hit marker, each over the last, so the weapon covers
// the lower part of the flash. It must run after DrawWorld, which overwrites every pixel of the
// frame.
void DrawHand(const View& view, const PictureSet& pictures, FrameBuffer& fb) {
  const int w = fb.width, h = fb.height;
  // Pictures are drawn for a 1280 x 720 screen and scaled with its height.
  const float scale = static_cast<float>(h) / 720;
  if (view.weapon != HeldWeapon::None) {
    const bool rifle = view.weapon == HeldWeapon::Rifle;
    const Picture& pic = rifle ? pictures.rifleView : pictures.pistolView;
    // On a 1280 x 720 frame the weapon is 640 x 400 with its top at 320. The rifle's left edge is
    // at 680, running past the right side, and the pistol's is at 320.
    const int pw = static_cast<int>(640 * scale), ph = static_cast<int>(400 * scale);
    // The rifle comes up from the bottom right, the pistol sits in the middle.
    const int left = rifle ? w / 2 + static_cast<int>(40 * scale) : (w - pw) / 2;
    const int top = h - ph;
    if (view.muzzleFlash) {
      const int fw = static_cast<int>(200 * scale);
      // The muzzle sits a fifth of the way across the rifle picture and in the middle of the
      // pistol's. At 1280 x 720 that is x = 808 and x = 640.
      const int mx = rifle ? left + pw / 5 : left + pw / 2;
      const int my = top + static_cast<int>(20 * scale);
      if (pictures.muzzleFlash.empty()) {
        // Without a picture the flash is a plain square half as wide, 100 pixels at full scale. It
        // writes to the frame directly, so it has to clip itself as Blit would.
        for (int y = std::max(my - fw / 4, 0); y < std::min(my + fw / 4, h); ++y)
          for (int x = std::max(mx - fw / 4, 0); x < std::min(mx + fw / 4, w); ++x)
            fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = Picture::Pack(255, 210, 90);
      } else {
        Blit(pictures.muzzleFlash, fb, mx - fw / 2, my - fw / 2, fw, fw);
      }
    }
    Blit(pic, fb, left, top, pw, ph);
  }
  if (view.hitMarker) {
    const int mw = std::max(static_cast<int>(64 * scale), 4);
    if (pictures.hitMarker.empty()) {
      // Draws two crossing diagonals and leaves the middle open. At 720 rows mw is 64, so i runs
      // from -32 to 31 and only offsets beyond 10 are painted, which keeps the aim point visible.
      for (int i = -mw / 2; i < mw / 2; ++i)
        for (const int sign : {1, -1}) {
          const int x = w / 2 + i, y = h / 2 + sign * i;
          if (x >= 0 && x < w && y >= 0 && y < h && std::abs(i) > mw / 6)
            fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = Picture::Pack(255, 255, 255);
        }
    } else {
      Blit(pictures.hitMarker, fb, w / 2 - mw / 2, h / 2 - mw / 2, mw, mw);
    }
  }
}


}  // namespace

void ColumnOrderRenderer::Render(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& target) {
  if (target.width <= 0 || target.height <= 0) return;
  // A side shorter than 2 would halve to 0 and leave nothing to draw into, so such frames are
  // drawn at full size.
  if (!view.halfResolution || target.width < 2 || target.height < 2) {
    DrawWorld(grid, view, pictures, target);
    DrawHand(view, pictures, target);
    return;
  }
  // The half-size buffer is kept between frames and resized only when the target changes. It needs
  // no clearing, because DrawWorld fills every pixel.
  if (half_.width != target.width / 2 || half_.height != target.height / 2) half_.Resize(target.width / 2, target.height / 2);
  DrawWorld(grid, view, pictures, half_);
  DrawHand(view, pictures, half_);
  ScaleUpTwice(half_, target);
}

// Fills rows_ with the background first, then casts one ray per column, recording the wall's
// distance in depth_. DrawSprites comes last because it reads depth_ to hide what stands behind
// walls.
void ColumnOrderRenderer::DrawWorld(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& fb) {
  const int w = fb.width, h = fb.height;
  // The projection is the game's (the field of view across a 16:9 view); the drawing order is what
  // this renderer keeps from the first one.
  const float focal = FocalLength(view, h);
  // Despite its name this is the tangent of half the horizontal angle: a frame 1280 wide with a
  // focal length of 640 gives 1, which is 45 degrees to each side.
  const float half_fov = (static_cast<float>(w) / 2) / focal;
  // A positive pitch looks down and moves the horizon up the frame. The clamp keeps the tangent
  // finite near straight up and down.
  const float horizon = static_cast<float>(h) / 2 - std::tan(std::clamp(view.pitch, -89.0f, 89.0f) * kDegrees) * focal;
  const float above = view.wallHeight - view.eyeHeight, below = view.eyeHeight;

  // Floor and ceiling: one shade per row, by the distance that row looks at.
  rows_.resize(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    // Measured from the pixel's centre. By similar triangles a floor row lies at eye height *
    // focal / from: with the eye at 1.1, a focal length of 600 and a row 110 below the horizon, 6
    // units away. The lower limit of 0.5 avoids a division by zero when the horizon falls on a
    // pixel centre.
    const float from = static_cast<float>(y) + 0.5f - horizon;
    if (from < 0) rows_[static_cast<std::size_t>(y)] = Shade(kCeiling, LightAt(above * focal / -from, 1));
    else rows_[static_cast<std::size_t>(y)] = Shade(kFloor, LightAt(below * focal / std::max(from, 0.5f), 1));
  }

  const Vec2 dir = YawDirection(view.yaw);
  // The view direction turned a quarter to the right: (0, 1) gives (1, 0).
  const Vec2 right{dir.y, -dir.x};
  // Columns whose ray hits nothing stay at infinity, so no sprite is hidden there. Without this
  // reset they would keep the wall distances of the last frame.
  depth_.assign(static_cast<std::size_t>(w), std::numeric_limits<float>::infinity());
  const std::size_t stride = static_cast<std::size_t>(w);
  for (int x = 0; x < w; ++x) {
    const float across = (2 * (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 1) * half_fov;
    // The part of the ray along dir is exactly 1, so dividing a hit's distance by the ray's length
    // gives its depth. With across at 0.75 the length is 1.25, and a hit 5 away has depth 4.
    const Vec2 ray = dir + right * across;
    const RayHit hit = grid.CastRay(view.eye, ray, kFarthest);
    std::uint32_t* column = &fb.pixels[static_cast<std::size_t>(x)];
    if (!hit.hit) {
      for (int y = 0; y < h; ++y) column[static_cast<std::size_t>(y) * stride] = rows_[static_cast<std::size_t>(y)];
      continue;
    }
    // Distance along the view direction, not along the ray: no fish-eye bulge.
    const float perp = std::max(hit.distance / Length(ray), 1e-3f);
    // Never below 0.001, even when the eye is inside a wall and the ray stops at distance 0, so
    // the divisions by perp below stay finite.
    depth_[static_cast<std::size_t>(x)] = perp;
    const float top = horizon - above * focal / perp;
    const float bottom = horizon + below * focal / perp;
    // Picks the first row whose centre is at or below the edge: an edge at 10.3 gives row 10, one
    // at 10.6 gives row 11. The end row is found the same way and held at y0 or more, so the three
    // runs of the column meet without gap or overlap.
    const int y0 = std::clamp(static_cast<int>(std::ceil(top - 0.5f)), 0, h);
    const int y1 = std::clamp(static_cast<int>(std::ceil(bottom - 0.5f)), y0, h);
    for (int y = 0; y < y0; ++y) column[static_cast<std::size_t>(y) * stride] = rows_[static_cast<std::size_t>(y)];
    // Walls facing along y are drawn darker, so the two faces of a corner can be told apart.
    const std::uint32_t light = LightAt(perp, hit.acrossX ? 1.0f : 0.78f);
    // Wall values count from 1 and textures from 0; values above the last texture use the last
    // one.
    const std::size_t wall = static_cast<std::size_t>(std::clamp(static_cast<int>(hit.wall) - 1, 0, kWallTextureCount - 1));
    const Picture& tex = pictures.walls[wall];
    if (tex.empty()) {
      const std::uint32_t c = Shade(kWallColours[wall], light);
      for (int y = y0; y < y1; ++y) column[static_cast<std::size_t>(y) * stride] = c;
    } else {
      // The clamp catches a hit at the very end of the face, where along is 1 and the product
      // equals the width.
      int u = std::clamp(static_cast<int>(hit.along * static_cast<float>(tex.width)), 0, tex.width - 1);
      // Faces seen from the far side read the texture the other way, so it never looks mirrored.
      if ((hit.acrossX && ray.x < 0) || (!hit.acrossX && ray.y > 0)) u = tex.width - 1 - u;
      // Texture rows in 16.16 fixed point.
      const double span = static_cast<double>(bottom - top);
      const auto step = static_cast<std::int64_t>(static_cast<double>(tex.height) * 65536.0 / span);
      // Starts at the texel under the centre of y0, not at the top of the texture. With the wall's
      // top at -100, a span of 400 and 64 texture rows, row 0 of the frame begins at 100.5 * 64 /
      // 400, texture row 16.
      std::int64_t v = static_cast<std::int64_t>((static_cast<double>(y0) + 0.5 - top) * static_cast<double>(tex.height) * 65536.0 / span);
      const std::uint32_t* texels = tex.pixels.data() + u;
      const std::int64_t last = tex.height - 1;
      for (int y = y0; y < y1; ++y, v += step) {
        const std::int64_t row = std::clamp<std::int64_t>(v >> 16, 0, last);
        column[static_cast<std::size_t>(y) * stride] = Shade(texels[row * tex.width], light);
      }
    }
    for (int y = y1; y < h; ++y) column[static_cast<std::size_t>(y) * stride] = rows_[static_cast<std::size_t>(y)];
  }
  DrawSprites(view, pictures, fb, focal, horizon);
}

void ColumnOrderRenderer::DrawSprites(const View& view, const PictureSet& pictures, FrameBuffer& fb, float focal, float horizon) {
  const Vec2 dir = YawDirection(view.yaw);
  const Vec2 right{dir.y, -dir.x};
  order_.clear();
  for (std::size_t i = 0; i < view.sprites.size(); ++i) {
    const float depth = Dot(view.sprites[i].position - view.eye, dir);
    // Drops sprites behind the eye and those so close that dividing by their depth would blow them
    // up.
    if (depth > 0.1f) order_.push_back({depth, i});
  }
  // Far ones first, so the near ones cover them.
  std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const int w = fb.width, h = fb.height;
  for (const auto& [depth, index] : order_) {
    const SpriteView& s = view.sprites[index];
    const float lateral = Dot(s.position - view.eye, right);
    // With a frame 1280 wide and a focal length of 640, a sprite 2 units to the right at depth 10
    // is centred on 640 + 128 = 768.
    const float centre = static_cast<float>(w) / 2 + lateral * focal / depth;
    const float width = 2 * s.halfWidth * focal / depth;
    const float height = s.height * focal / depth;
    // Adding height to this gives horizon + eyeHeight * focal / depth, the same line where a wall
    // at that depth meets the floor, so sprites stand on the ground.
    const float top = horizon - (s.height - view.eyeHeight) * focal / depth;
    const float left = centre - width / 2;
    const int x0 = std::max(static_cast<int>(std::ceil(left - 0.5f)), 0);
    const int x1 = std::min(static_cast<int>(std::ceil(left + width - 0.5f)), w);
    const int y0 = std::max(static_cast<int>(std::ceil(top - 0.5f)), 0);
    const int y1 = std::min(static_cast<int>(std::ceil(top + height - 0.5f)), h);
    if (x0 >= x1 || y0 >= y1) continue;
    const std::uint32_t light = LightAt(depth, 1);
    const auto found = pictures.sprites.find(s.picture);
    // A picture that is missing and one that is empty are treated alike: the sprite becomes a flat
    // block of kBodyColour.
    const Picture* pic = found != pictures.sprites.end() && !found->second.empty() ? &found->second : nullptr;
    for (int x = x0; x < x1; ++x) {
      // Tested for each column, so a sprite half behind a corner is cut at the corner. Sprites do
      // not write depth_; among themselves only the far-to-near order decides.
      if (depth >= depth_[static_cast<std::size_t>(x)]) continue;
      std::uint32_t* column = &fb.pixels[static_cast<std::size_t>(x)];
      if (!pic) {
        for (int y = y0; y < y1; ++y) column[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)] = Shade(kBodyColour, light);
        continue;
      }
      // Measured from the unclipped left edge, so a sprite partly outside the frame keeps its
      // scale.
      const int u = std::clamp(static_cast<int>((static_cast<float>(x) + 0.5f - left) / width * static_cast<float>(pic->width)), 0, pic->width - 1);
      const std::uint32_t* texels = pic->pixels.data() + u;
      const std::int64_t step = static_cast<std::int64_t>(static_cast<double>(pic->height) * 65536.0 / static_cast<double>(height));
      std::int64_t v = static_cast<std::int64_t>((static_cast<double>(y0) + 0.5 - top) * static_cast<double>(pic->height) * 65536.0 /
                                                 static_cast<double>(height));
      const std::int64_t last = pic->height - 1;
      for (int y = y0; y < y1; ++y, v += step) {
        const std::uint32_t p = texels[std::clamp<std::int64_t>(v >> 16, 0, last) * pic->width];
        if (Picture::Alpha(p) >= 128) column[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)] = Shade(p, light);
      }
    }
  }
}

}  // namespace world
