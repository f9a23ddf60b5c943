// The 3D view as the game first drew it, kept unchanged for the comparison test: every pixel
// written column by column straight into the frame. Only the shared pieces (the projection, the
// light, the hand drawn over the frame) come from the game.
#include "platform/world/column_order_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/world/hand_overlay.h"
#include "platform/world/view_drawing.h"

namespace world {

using namespace drawing;

void ColumnOrderRenderer::Render(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& target) {
  if (target.width <= 0 || target.height <= 0) return;
  if (!view.halfResolution || target.width < 2 || target.height < 2) {
    DrawWorld(grid, view, pictures, target);
    DrawHand(view, pictures, target);
    return;
  }
  if (half_.width != target.width / 2 || half_.height != target.height / 2) half_.Resize(target.width / 2, target.height / 2);
  DrawWorld(grid, view, pictures, half_);
  DrawHand(view, pictures, half_);
  ScaleUpTwice(half_, target);
}

void ColumnOrderRenderer::DrawWorld(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& fb) {
  const int w = fb.width, h = fb.height;
  const float half_fov = std::tan(std::clamp(view.fieldOfView, 10.0f, 170.0f) * kDegrees / 2);
  const float focal = (static_cast<float>(w) / 2) / half_fov;
  const float horizon = static_cast<float>(h) / 2 - std::tan(std::clamp(view.pitch, -89.0f, 89.0f) * kDegrees) * focal;
  const float above = view.wallHeight - view.eyeHeight, below = view.eyeHeight;

  // Floor and ceiling: one shade per row, by the distance that row looks at.
  rows_.resize(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const float from = static_cast<float>(y) + 0.5f - horizon;
    if (from < 0) rows_[static_cast<std::size_t>(y)] = Shade(kCeiling, LightAt(above * focal / -from, 1));
    else rows_[static_cast<std::size_t>(y)] = Shade(kFloor, LightAt(below * focal / std::max(from, 0.5f), 1));
  }

  const Vec2 dir = YawDirection(view.yaw);
  const Vec2 right{dir.y, -dir.x};
  depth_.assign(static_cast<std::size_t>(w), std::numeric_limits<float>::infinity());
  const std::size_t stride = static_cast<std::size_t>(w);
  for (int x = 0; x < w; ++x) {
    const float across = (2 * (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 1) * half_fov;
    const Vec2 ray = dir + right * across;
    const RayHit hit = grid.CastRay(view.eye, ray, kFarthest);
    std::uint32_t* column = &fb.pixels[static_cast<std::size_t>(x)];
    if (!hit.hit) {
      for (int y = 0; y < h; ++y) column[static_cast<std::size_t>(y) * stride] = rows_[static_cast<std::size_t>(y)];
      continue;
    }
    // Distance along the view direction, not along the ray: no fish-eye bulge.
    const float perp = std::max(hit.distance / Length(ray), 1e-3f);
    depth_[static_cast<std::size_t>(x)] = perp;
    const float top = horizon - above * focal / perp;
    const float bottom = horizon + below * focal / perp;
    const int y0 = std::clamp(static_cast<int>(std::ceil(top - 0.5f)), 0, h);
    const int y1 = std::clamp(static_cast<int>(std::ceil(bottom - 0.5f)), y0, h);
    for (int y = 0; y < y0; ++y) column[static_cast<std::size_t>(y) * stride] = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t light = LightAt(perp, hit.acrossX ? 1.0f : 0.78f);
    const std::size_t wall = static_cast<std::size_t>(std::clamp(static_cast<int>(hit.wall) - 1, 0, kWallTextureCount - 1));
    const Picture& tex = pictures.walls[wall];
    if (tex.empty()) {
      const std::uint32_t c = Shade(kWallColours[wall], light);
      for (int y = y0; y < y1; ++y) column[static_cast<std::size_t>(y) * stride] = c;
    } else {
      int u = std::clamp(static_cast<int>(hit.along * static_cast<float>(tex.width)), 0, tex.width - 1);
      // Faces seen from the far side read the texture the other way, so it never looks mirrored.
      if ((hit.acrossX && ray.x < 0) || (!hit.acrossX && ray.y > 0)) u = tex.width - 1 - u;
      // Texture rows in 16.16 fixed point.
      const double span = static_cast<double>(bottom - top);
      const auto step = static_cast<std::int64_t>(static_cast<double>(tex.height) * 65536.0 / span);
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
    if (depth > 0.1f) order_.push_back({depth, i});
  }
  // Far ones first, so the near ones cover them.
  std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const int w = fb.width, h = fb.height;
  for (const auto& [depth, index] : order_) {
    const SpriteView& s = view.sprites[index];
    const float lateral = Dot(s.position - view.eye, right);
    const float centre = static_cast<float>(w) / 2 + lateral * focal / depth;
    const float width = 2 * s.halfWidth * focal / depth;
    const float height = s.height * focal / depth;
    const float top = horizon - (s.height - view.eyeHeight) * focal / depth;
    const float left = centre - width / 2;
    const int x0 = std::max(static_cast<int>(std::ceil(left - 0.5f)), 0);
    const int x1 = std::min(static_cast<int>(std::ceil(left + width - 0.5f)), w);
    const int y0 = std::max(static_cast<int>(std::ceil(top - 0.5f)), 0);
    const int y1 = std::min(static_cast<int>(std::ceil(top + height - 0.5f)), h);
    if (x0 >= x1 || y0 >= y1) continue;
    const std::uint32_t light = LightAt(depth, 1);
    const auto found = pictures.sprites.find(s.picture);
    const Picture* pic = found != pictures.sprites.end() && !found->second.empty() ? &found->second : nullptr;
    for (int x = x0; x < x1; ++x) {
      if (depth >= depth_[static_cast<std::size_t>(x)]) continue;
      std::uint32_t* column = &fb.pixels[static_cast<std::size_t>(x)];
      if (!pic) {
        for (int y = y0; y < y1; ++y) column[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)] = Shade(kBodyColour, light);
        continue;
      }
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
