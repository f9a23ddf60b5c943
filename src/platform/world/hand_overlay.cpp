/*
 * Draws the held weapon, its muzzle flash and the hit marker over the frame. Draw works out each
 * picture's place and size from the frame's height and passes them to Blit. Blit keeps a scaled
 * copy in the slot it is given and rebuilds it only when the source picture or the size changes,
 * so other frames pay just for copying rows with a yes-or-no alpha test.
 */
#include "platform/world/hand_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/world/view_drawing.h"

namespace world {

void HandOverlay::Blit(Scaled& kept, const Picture& picture, FrameBuffer& fb, int left, int top, int width, int height) {
  if (picture.empty() || width <= 0 || height <= 0) return;
  // Only the copying is clipped, not the scaled picture, so one that slides partly off the frame
  // is not scaled again. The loops below rely on these limits and make no bounds tests.
  const int x0 = std::max(left, 0), x1 = std::min(left + width, fb.width);
  const int y0 = std::max(top, 0), y1 = std::min(top + height, fb.height);
  if (x0 >= x1 || y0 >= y1) return;
  if (kept.serial != picture.serial || kept.source != picture.pixels.data() || kept.sourceWidth != picture.width || kept.sourceHeight != picture.height ||
      kept.width != width || kept.height != height) {
    // Texel steps in 16.16 fixed point, as the drawing always chose them.
    const std::int64_t step_u = (static_cast<std::int64_t>(picture.width) << 16) / width;
    // A picture 200 high drawn 400 high gives 32768, half a texel, so rows 0 and 1 both read
    // source row 0.
    const std::int64_t step_v = (static_cast<std::int64_t>(picture.height) << 16) / height;
    const std::int64_t last_u = picture.width - 1, last_v = picture.height - 1;
    kept.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int j = 0; j < height; ++j) {
      const std::int64_t v = std::min((static_cast<std::int64_t>(j) * step_v) >> 16, last_v);
      const std::uint32_t* src = &picture.pixels[static_cast<std::size_t>(v) * static_cast<std::size_t>(picture.width)];
      std::uint32_t* row = &kept.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(width)];
      std::int64_t u = 0;
      for (int i = 0; i < width; ++i, u += step_u) row[i] = src[std::min(u >> 16, last_u)];
    }
    // The key is recorded once the pixels are built, so it does not describe a half-made copy.
    kept.serial = picture.serial;
    kept.source = picture.pixels.data();
    kept.sourceWidth = picture.width;
    kept.sourceHeight = picture.height;
    kept.width = width;
    kept.height = height;
  }
  for (int y = y0; y < y1; ++y) {
    // The copy is addressed from its own corner: with left = -10 the row starts at its column 10.
    const std::uint32_t* src = &kept.pixels[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0 - left)];
    std::uint32_t* dst = &fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width) + static_cast<std::size_t>(x0)];
    const int count = x1 - x0;
    int x = 0;
#if defined(__SSE2__)
    // Four at a time: where alpha's top bit is set the picture's pixel, made opaque.
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(drawing::kOpaque));
    for (; x + 4 <= count; x += 4) {
      const __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
      // The arithmetic shift spreads the top bit over all 32, giving a mask of ones for alpha 128
      // and up and of zeros below, which picks a pixel without branching.
      const __m128i shows = _mm_srai_epi32(over, 31);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                       _mm_or_si128(_mm_and_si128(shows, _mm_or_si128(over, opaque)), _mm_andnot_si128(shows, under)));
    }
#endif
    // Finishes the last one to three pixels, or the whole row without SSE2, by the same threshold.
    for (; x < count; ++x) dst[x] = Picture::Alpha(src[x]) >= 128 ? src[x] | drawing::kOpaque : dst[x];
  }
}

void HandOverlay::Draw(const View& view, const PictureSet& pictures, FrameBuffer& fb) {
  const int w = fb.width, h = fb.height;
  // Pictures are drawn for a 1280 x 720 screen and scaled with its height.
  const float scale = static_cast<float>(h) / 720;
  if (view.weapon != HeldWeapon::None) {
    const bool rifle = view.weapon == HeldWeapon::Rifle;
    const Picture& pic = rifle ? pictures.rifleView : pictures.pistolView;
    // On a frame 1080 high the scale is 1.5 and the weapon takes 960 x 600.
    const int pw = static_cast<int>(640 * scale), ph = static_cast<int>(400 * scale);
    // The rifle comes up from the bottom right, the pistol sits in the middle.
    const int left = rifle ? w / 2 + static_cast<int>(40 * scale) : (w - pw) / 2;
    const int top = h - ph;
    // The flash goes first so that the weapon covers the part of it that lies behind.
    if (view.muzzleFlash) {
      const int fw = static_cast<int>(200 * scale);
      const int mx = rifle ? left + pw / 5 : left + pw / 2;
      const int my = top + static_cast<int>(20 * scale);
      // Without a picture a plain square half of fw wide stands in. It writes to the frame
      // directly, so its loop limits do the clipping.
      if (pictures.muzzleFlash.empty()) {
        for (int y = std::max(my - fw / 4, 0); y < std::min(my + fw / 4, h); ++y)
          for (int x = std::max(mx - fw / 4, 0); x < std::min(mx + fw / 4, w); ++x)
            fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = Picture::Pack(255, 210, 90);
      } else {
        Blit(flash_, pictures.muzzleFlash, fb, mx - fw / 2, my - fw / 2, fw, fw);
      }
    }
    // Rifle and pistol have a slot each, so switching between them at the same frame size scales
    // nothing again.
    Blit(rifle ? rifle_ : pistol_, pic, fb, left, top, pw, ph);
  }
  if (view.hitMarker) {
    // The floor of 4 keeps the marker from vanishing on a very small frame.
    const int mw = std::max(static_cast<int>(64 * scale), 4);
    if (pictures.hitMarker.empty()) {
      // Each i sets one pixel on both diagonals, which together form a cross.
      for (int i = -mw / 2; i < mw / 2; ++i)
        for (const int sign : {1, -1}) {
          const int x = w / 2 + i, y = h / 2 + sign * i;
          // Leaves about the middle third open: with mw = 64, i from -10 to 10 is skipped and the
          // aim point stays visible.
          if (x >= 0 && x < w && y >= 0 && y < h && std::abs(i) > mw / 6)
            fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = Picture::Pack(255, 255, 255);
        }
    } else {
      Blit(marker_, pictures.hitMarker, fb, w / 2 - mw / 2, h / 2 - mw / 2, mw, mw);
    }
  }
}

}  // namespace world
