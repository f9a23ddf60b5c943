#pragma once
// What every way of drawing the 3D view shares, so that each gives the same pixels: the eye's
// projection onto the frame, the light falling off with distance into fog, the flat colours of
// pictures that were not loaded, and the shading of one pixel.
#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/world/picture.h"
#include "platform/world/tile_map.h"
#include "platform/world/vec2.h"
#include "platform/world/view.h"

namespace world::drawing {

inline constexpr float kFogDistance = 40;   // world units at which the light has fallen to its floor
inline constexpr float kFarthest = 400;     // rays stop here (the map's edge always comes first)
inline constexpr int kDarkest = 64;         // of 256: the least light anything gets
inline constexpr std::uint32_t kOpaque = 0xFF000000u;

// Scales the colour channels by `light` / 256, two channels per multiply.
inline std::uint32_t Shade(std::uint32_t pixel, std::uint32_t light) {
  const std::uint32_t rb = ((pixel & 0x00FF00FFu) * light >> 8) & 0x00FF00FFu;
  const std::uint32_t g = ((pixel & 0x0000FF00u) * light >> 8) & 0x0000FF00u;
  return rb | g | kOpaque;
}

#if defined(__SSE2__)
// Shade of four pixels at once: each channel times `light16` (the light in every 16-bit lane)
// over 256, exactly as Shade computes it (a channel times at most 256 fits in 16 bits).
inline __m128i Shade4(__m128i pixels, __m128i light16) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), light16), 8);
  const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), light16), 8);
  return _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(kOpaque)));
}
#endif

inline std::uint32_t LightAt(float distance, float side) {
  const float f = std::clamp(1 - distance / kFogDistance, 0.0f, 1.0f);
  const float light = (static_cast<float>(kDarkest) + (256 - kDarkest) * f) * side;
  return static_cast<std::uint32_t>(std::clamp(light, 0.0f, 256.0f));
}

// The eye's view on a frame of `width` x `height`: a screen column's ray, the rows walls reach
// from the horizon, which moves with the pitch (looking up or down shears the picture).
struct Projection {
  float halfFov = 0;   // tangent of half the field of view
  float focal = 0;     // pixels per unit of height at unit depth
  float horizon = 0;   // the row level with the eye
  float above = 0, below = 0;  // wall above and below the eye, world units
  Vec2 dir, right;     // along the view and across it, to the right

  Projection(const View& view, int width, int height) {
    // The field of view spans the width of a 16:9 view as high as this one (see FocalLength).
    focal = FocalLength(view, height);
    halfFov = (static_cast<float>(width) / 2) / focal;
    horizon = static_cast<float>(height) / 2 - std::tan(std::clamp(view.pitch, -89.0f, 89.0f) * kDegrees) * focal;
    above = view.wallHeight - view.eyeHeight;
    below = view.eyeHeight;
    dir = YawDirection(view.yaw);
    right = {dir.y, -dir.x};
  }
};

// Flat colours for pictures that were not loaded.
inline constexpr std::uint32_t kWallColours[kWallTextureCount] = {
    Picture::Pack(150, 150, 145), Picture::Pack(160, 70, 55), Picture::Pack(110, 120, 130),
    Picture::Pack(150, 110, 60), Picture::Pack(170, 150, 100), Picture::Pack(60, 120, 50)};
inline constexpr std::uint32_t kCeiling = Picture::Pack(92, 98, 110);
inline constexpr std::uint32_t kFloor = Picture::Pack(120, 104, 84);
inline constexpr std::uint32_t kBodyColour = Picture::Pack(90, 40, 40);

}  // namespace world::drawing
