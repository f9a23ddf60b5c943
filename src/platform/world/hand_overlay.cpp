#include "platform/world/hand_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/world/view_drawing.h"

namespace world {
namespace {

using drawing::kOpaque;

// Draws `picture` scaled into the rectangle, skipping see-through pixels. Texel steps in 16.16
// fixed point: a division per pixel would cost more than the rest of the frame's hand.
void Blit(const Picture& picture, FrameBuffer& fb, int left, int top, int width, int height) {
  if (picture.empty() || width <= 0 || height <= 0) return;
  const int x0 = std::max(left, 0), x1 = std::min(left + width, fb.width);
  const int y0 = std::max(top, 0), y1 = std::min(top + height, fb.height);
  if (x0 >= x1 || y0 >= y1) return;
  const std::int64_t step_u = (static_cast<std::int64_t>(picture.width) << 16) / width;
  const std::int64_t step_v = (static_cast<std::int64_t>(picture.height) << 16) / height;
  const std::int64_t last_u = picture.width - 1, last_v = picture.height - 1;
  for (int y = y0; y < y1; ++y) {
    const std::int64_t v = std::min((static_cast<std::int64_t>(y - top) * step_v) >> 16, last_v);
    const std::uint32_t* src = &picture.pixels[static_cast<std::size_t>(v) * static_cast<std::size_t>(picture.width)];
    std::uint32_t* dst = &fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width)];
    std::int64_t u = static_cast<std::int64_t>(x0 - left) * step_u;
    // Without a branch: the cut-out edges of the hand's pictures would mislead every guess.
    for (int x = x0; x < x1; ++x, u += step_u) {
      const std::uint32_t p = src[std::min(u >> 16, last_u)];
      dst[x] = Picture::Alpha(p) >= 128 ? p | kOpaque : dst[x];
    }
  }
}

}  // namespace

void DrawHand(const View& view, const PictureSet& pictures, FrameBuffer& fb) {
  const int w = fb.width, h = fb.height;
  // Pictures are drawn for a 1280 x 720 screen and scaled with its height.
  const float scale = static_cast<float>(h) / 720;
  if (view.weapon != HeldWeapon::None) {
    const bool rifle = view.weapon == HeldWeapon::Rifle;
    const Picture& pic = rifle ? pictures.rifleView : pictures.pistolView;
    const int pw = static_cast<int>(640 * scale), ph = static_cast<int>(400 * scale);
    // The rifle comes up from the bottom right, the pistol sits in the middle.
    const int left = rifle ? w / 2 + static_cast<int>(40 * scale) : (w - pw) / 2;
    const int top = h - ph;
    if (view.muzzleFlash) {
      const int fw = static_cast<int>(200 * scale);
      const int mx = rifle ? left + pw / 5 : left + pw / 2;
      const int my = top + static_cast<int>(20 * scale);
      if (pictures.muzzleFlash.empty()) {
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

}  // namespace world
