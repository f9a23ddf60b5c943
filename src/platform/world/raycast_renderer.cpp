#include "platform/world/raycast_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/world/hand_overlay.h"
#include "platform/world/view_drawing.h"

namespace world {
namespace {

using namespace drawing;

// Square tiles of the column buffer turned into rows: small enough that a tile's source
// columns and destination rows all stay in the first-level cache.
constexpr std::size_t kTile = 16;
// Columns drawn before they are turned into rows: while a band is drawn and turned, it stays in
// the second-level cache (64 columns of 720 pixels are 184 KB).
constexpr int kBand = 64;

// Pixels (x0..x1, y0..y1) of the column-ordered `columns` into `rows` (a frame `w` wide), one
// at a time.
void TileToRows(const std::uint32_t* columns, std::uint32_t* rows, std::size_t w, std::size_t h, std::size_t x0,
                std::size_t x1, std::size_t y0, std::size_t y1) {
  for (std::size_t y = y0; y < y1; ++y)
    for (std::size_t x = x0; x < x1; ++x) rows[y * w + x] = columns[x * h + y];
}

// Columns x0..x1 of the frame, laid out column by column in `columns` (each of the frame's
// height), into the rows of `fb`, four by four pixels at a time where the processor has the
// registers for it.
void ColumnsToRows(const std::uint32_t* columns, int x0, int x1, FrameBuffer& fb) {
  const std::size_t w = static_cast<std::size_t>(fb.width), h = static_cast<std::size_t>(fb.height);
  const std::size_t band = static_cast<std::size_t>(x1 - x0);
  std::uint32_t* rows = fb.pixels.data() + x0;
  for (std::size_t tx = 0; tx < band; tx += kTile) {
    const std::size_t tx1 = std::min(tx + kTile, band);
    for (std::size_t ty = 0; ty < h; ty += kTile) {
      const std::size_t ty1 = std::min(ty + kTile, h);
#if defined(__SSE2__)
      const std::size_t x4 = tx + (tx1 - tx) / 4 * 4, y4 = ty + (ty1 - ty) / 4 * 4;
      for (std::size_t x = tx; x < x4; x += 4)
        for (std::size_t y = ty; y < y4; y += 4) {
          const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + x * h + y));
          const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + (x + 1) * h + y));
          const __m128i c2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + (x + 2) * h + y));
          const __m128i c3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + (x + 3) * h + y));
          const __m128i low01 = _mm_unpacklo_epi32(c0, c1), low23 = _mm_unpacklo_epi32(c2, c3);
          const __m128i high01 = _mm_unpackhi_epi32(c0, c1), high23 = _mm_unpackhi_epi32(c2, c3);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + y * w + x), _mm_unpacklo_epi64(low01, low23));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + (y + 1) * w + x), _mm_unpackhi_epi64(low01, low23));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + (y + 2) * w + x), _mm_unpacklo_epi64(high01, high23));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + (y + 3) * w + x), _mm_unpackhi_epi64(high01, high23));
        }
      TileToRows(columns, rows, w, h, x4, tx1, ty, ty1);  // the columns left over on the right
      TileToRows(columns, rows, w, h, tx, x4, y4, ty1);   // and the rows left at the bottom
#else
      TileToRows(columns, rows, w, h, tx, tx1, ty, ty1);
#endif
    }
  }
}

// How many steps from `v` (by `step`, not negative) stay below `end`, at most `most`.
int RowsBefore(std::int64_t v, std::int64_t step, std::int64_t end, int most) {
  if (v >= end) return 0;
  if (step <= 0) return most;
  return static_cast<int>(std::min<std::int64_t>((end - v + step - 1) / step, most));
}

}  // namespace

float FocalLength(const View& view, int height) {
  const float half_across = std::tan(std::clamp(view.fieldOfView, 10.0f, 170.0f) * kDegrees / 2);
  const float wide = static_cast<float>(height) * 16.0f / 9.0f;
  return std::max(wide, 1.0f) / 2 / half_across;
}

float AngleAcross(const View& view, int width, int height) {
  return 2 * std::atan(static_cast<float>(width) / 2 / FocalLength(view, height)) / kDegrees;
}

void RaycastRenderer::Render(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& target) {
  if (target.width <= 0 || target.height <= 0) return;
  if (!view.halfResolution || target.width < 2 || target.height < 2) {
    DrawWorld(grid, view, pictures, target);
    hand_.Draw(view, pictures, target);
    return;
  }
  if (half_.width != target.width / 2 || half_.height != target.height / 2) half_.Resize(target.width / 2, target.height / 2);
  DrawWorld(grid, view, pictures, half_);
  hand_.Draw(view, pictures, half_);
  ScaleUpTwice(half_, target);
}

void RaycastRenderer::DrawWorld(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& fb) {
  const int w = fb.width, h = fb.height;
  const Projection p(view, w, h);
  // Floor and ceiling: one shade per row, by the distance that row looks at.
  rows_.resize(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const float from = static_cast<float>(y) + 0.5f - p.horizon;
    if (from < 0) rows_[static_cast<std::size_t>(y)] = Shade(kCeiling, LightAt(p.above * p.focal / -from, 1));
    else rows_[static_cast<std::size_t>(y)] = Shade(kFloor, LightAt(p.below * p.focal / std::max(from, 0.5f), 1));
  }
  PlaceSprites(view, pictures, p, w, h);
  depth_.assign(static_cast<std::size_t>(w), std::numeric_limits<float>::infinity());
  columns_.resize(static_cast<std::size_t>(std::min(kBand, w)) * static_cast<std::size_t>(h));
  for (int x0 = 0; x0 < w; x0 += kBand) {
    const int x1 = std::min(x0 + kBand, w);
    DrawWalls(grid, view, pictures, p, x0, x1, h);
    DrawSprites(x0, x1, h);
    ColumnsToRows(columns_.data(), x0, x1, fb);
  }
}

void RaycastRenderer::DrawWalls(const Grid& grid, const View& view, const PictureSet& pictures, const Projection& p, int x0,
                                int x1, int h) {
  const std::uint32_t* rows = rows_.data();
  const std::size_t hh = static_cast<std::size_t>(h);
  const int w = static_cast<int>(depth_.size());
  // First every column's wall, then the columns' pixels: the rays and the divisions after them
  // are a chain of waits each, which the processor overlaps from column to column only when
  // nothing long stands between them.
  walls_.resize(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    WallSpan& span = walls_[static_cast<std::size_t>(x - x0)];
    const float across = (2 * (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 1) * p.halfFov;
    const Vec2 ray = p.dir + p.right * across;
    const RayHit hit = grid.CastRay(view.eye, ray, kFarthest);
    span.texels = nullptr;
    if (!hit.hit) {
      span.y0 = span.y1 = h;  // floor and ceiling rows all the way down
      span.sky = true;
      continue;
    }
    span.sky = false;
    // Distance along the view direction, not along the ray: no fish-eye bulge.
    const float perp = std::max(hit.distance / Length(ray), 1e-3f);
    depth_[static_cast<std::size_t>(x)] = perp;
    const float top = p.horizon - p.above * p.focal / perp;
    const float bottom = p.horizon + p.below * p.focal / perp;
    span.y0 = std::clamp(static_cast<int>(std::ceil(top - 0.5f)), 0, h);
    span.y1 = std::clamp(static_cast<int>(std::ceil(bottom - 0.5f)), span.y0, h);
    span.light = LightAt(perp, hit.acrossX ? 1.0f : 0.78f);
    const std::size_t wall = static_cast<std::size_t>(std::clamp(static_cast<int>(hit.wall) - 1, 0, kWallTextureCount - 1));
    const Picture& tex = pictures.walls[wall];
    if (tex.empty()) {
      span.flat = Shade(kWallColours[wall], span.light);
    } else if (span.y0 < span.y1) {  // (a wall of no height has no texture steps to take)
      int u = std::clamp(static_cast<int>(hit.along * static_cast<float>(tex.width)), 0, tex.width - 1);
      // Faces seen from the far side read the texture the other way, so it never looks mirrored.
      if ((hit.acrossX && ray.x < 0) || (!hit.acrossX && ray.y > 0)) u = tex.width - 1 - u;
      // Texture rows in 16.16 fixed point.
      const double extent = static_cast<double>(bottom - top);
      span.step = static_cast<std::int64_t>(static_cast<double>(tex.height) * 65536.0 / extent);
      span.v = static_cast<std::int64_t>((static_cast<double>(span.y0) + 0.5 - top) * static_cast<double>(tex.height) * 65536.0 / extent);
      span.texels = tex.pixels.data() + u;
      span.last = tex.height - 1;
      span.pitch = tex.width;
    }
  }
  for (int x = x0; x < x1; ++x) {
    const WallSpan& span = walls_[static_cast<std::size_t>(x - x0)];
    std::uint32_t* column = &columns_[static_cast<std::size_t>(x - x0) * hh];
    if (span.sky) {
      std::memcpy(column, rows, hh * sizeof(std::uint32_t));
      continue;
    }
    const int y0 = span.y0, y1 = span.y1;
    std::memcpy(column, rows, static_cast<std::size_t>(y0) * sizeof(std::uint32_t));
    if (!span.texels) {
      if (y0 < y1) std::fill(column + y0, column + y1, span.flat);
    } else {
      // Locals: the column's stores could otherwise be taken to change the picture's size.
      const std::uint32_t* texels = span.texels;
      const std::int64_t last = span.last, pitch = span.pitch, step = span.step;
      const std::uint32_t light = span.light;
      std::int64_t v = span.v;
      // The rows clamped to the picture's first and last, and those between, which need no
      // clamping: the same texels as clamping every row.
      int y = y0;
      for (; y < y1 && v < 0; ++y, v += step) column[y] = Shade(texels[0], light);
      const int inside = y + RowsBefore(v, step, (last + 1) << 16, y1 - y);
#if defined(__SSE2__)
      const __m128i light16 = _mm_set1_epi16(static_cast<short>(light));
      for (; y + 4 <= inside; y += 4) {
        const std::uint32_t t0 = texels[(v >> 16) * pitch], t1 = texels[((v + step) >> 16) * pitch];
        const std::uint32_t t2 = texels[((v + 2 * step) >> 16) * pitch], t3 = texels[((v + 3 * step) >> 16) * pitch];
        v += 4 * step;
        const __m128i four = _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1), static_cast<int>(t0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(column + y), Shade4(four, light16));
      }
#endif
      for (; y < inside; ++y, v += step) column[y] = Shade(texels[(v >> 16) * pitch], light);
      for (; y < y1; ++y) column[y] = Shade(texels[last * pitch], light);
    }
    std::memcpy(column + y1, rows + y1, static_cast<std::size_t>(h - y1) * sizeof(std::uint32_t));
  }
}

void RaycastRenderer::PlaceSprites(const View& view, const PictureSet& pictures, const Projection& p, int w, int h) {
  order_.clear();
  order_.reserve(view.sprites.size());  // however many come into view, no growing mid-play
  spans_.reserve(view.sprites.size());
  for (std::size_t i = 0; i < view.sprites.size(); ++i) {
    const float depth = Dot(view.sprites[i].position - view.eye, p.dir);
    if (depth > 0.1f) order_.push_back({depth, i});
  }
  // Far ones first, so the near ones cover them.
  std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  spans_.clear();
  sprite_rows_.clear();
  // Room for every sprite at the frame's full height, so the list does not grow as bodies come
  // near (a frame allocates only when there are more bodies or a taller frame than before).
  sprite_rows_.reserve(view.sprites.size() * static_cast<std::size_t>(h));
  for (const auto& [depth, index] : order_) {
    const SpriteView& s = view.sprites[index];
    SpriteSpan span;
    span.depth = depth;
    const float lateral = Dot(s.position - view.eye, p.right);
    const float centre = static_cast<float>(w) / 2 + lateral * p.focal / depth;
    span.width = 2 * s.halfWidth * p.focal / depth;
    span.height = s.height * p.focal / depth;
    span.top = p.horizon - (s.height - view.eyeHeight) * p.focal / depth;
    span.left = centre - span.width / 2;
    span.x0 = std::max(static_cast<int>(std::ceil(span.left - 0.5f)), 0);
    span.x1 = std::min(static_cast<int>(std::ceil(span.left + span.width - 0.5f)), w);
    span.y0 = std::max(static_cast<int>(std::ceil(span.top - 0.5f)), 0);
    span.y1 = std::min(static_cast<int>(std::ceil(span.top + span.height - 0.5f)), h);
    if (span.x0 >= span.x1 || span.y0 >= span.y1) continue;
    span.light = LightAt(depth, 1);
    const auto found = pictures.sprites.find(s.picture);
    span.picture = found != pictures.sprites.end() && !found->second.empty() ? &found->second : nullptr;
    if (const Picture* pic = span.picture) {
      span.opaque = OpaqueColumnsOf(*pic, pictures);
      // The picture's rows down the sprite are the same in every column: worked out once, as
      // offsets into a column of texels (16.16 fixed point, clamped to the picture).
      const std::int64_t step = static_cast<std::int64_t>(static_cast<double>(pic->height) * 65536.0 / static_cast<double>(span.height));
      std::int64_t v = static_cast<std::int64_t>((static_cast<double>(span.y0) + 0.5 - span.top) * static_cast<double>(pic->height) *
                                                 65536.0 / static_cast<double>(span.height));
      const std::int64_t last = pic->height - 1, pitch = pic->width;
      span.rows = sprite_rows_.size();
      span.v0 = v;
      span.step = step;
      for (int y = span.y0; y < span.y1; ++y, v += step)
        sprite_rows_.push_back(static_cast<std::size_t>(std::clamp<std::int64_t>(v >> 16, 0, last) * pitch));
    }
    spans_.push_back(span);
  }
}

const std::pair<int, int>* RaycastRenderer::OpaqueColumnsOf(const Picture& picture, const PictureSet& pictures) {
  for (const OpaqueRows& kept : opaque_)
    if (kept.serial == picture.serial) return kept.columns.data();
  // Worked out for the whole set at once, so no body's picture first seen in play (a death's)
  // allocates mid-level; a set seen long ago is let go.
  if (opaque_.size() > 4 * (pictures.sprites.size() + 1)) opaque_.clear();
  const auto work_out = [this](const Picture& pic) {
    OpaqueRows rows;
    rows.serial = pic.serial;
    rows.columns.assign(static_cast<std::size_t>(pic.width), {pic.height, -1});
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x)
        if (Picture::Alpha(pic.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width) + static_cast<std::size_t>(x)]) >= 128) {
          auto& [first, last] = rows.columns[static_cast<std::size_t>(x)];
          first = std::min(first, y);
          last = y;
        }
    opaque_.push_back(std::move(rows));
  };
  // By entry, not a structured binding: the sanitized build's clang 14 cannot capture those.
  for (const auto& entry : pictures.sprites) {
    const auto& pic = entry.second;
    if (!pic.empty() && pic.serial != picture.serial &&
        std::none_of(opaque_.begin(), opaque_.end(), [&](const OpaqueRows& kept) { return kept.serial == pic.serial; }))
      work_out(pic);
  }
  work_out(picture);
  return opaque_.back().columns.data();
}

void RaycastRenderer::DrawSprites(int band_x0, int band_x1, int h) {
  const std::size_t hh = static_cast<std::size_t>(h);
  for (const SpriteSpan& s : spans_) {
    const Picture* pic = s.picture;
    for (int x = std::max(s.x0, band_x0); x < std::min(s.x1, band_x1); ++x) {
      if (s.depth >= depth_[static_cast<std::size_t>(x)]) continue;
      std::uint32_t* column = &columns_[static_cast<std::size_t>(x - band_x0) * hh];
      if (!pic) {
        std::fill(column + s.y0, column + s.y1, Shade(kBodyColour, s.light));
        continue;
      }
      const int u = std::clamp(static_cast<int>((static_cast<float>(x) + 0.5f - s.left) / s.width * static_cast<float>(pic->width)), 0,
                               pic->width - 1);
      // Only the rows that reach the column's drawn texels: above and below them the picture
      // is clear and the column stays as it is.
      const auto [first, last] = s.opaque[u];
      if (first > last) continue;
      const int rows_down = s.y1 - s.y0;
      const int begin = first == 0 ? 0 : RowsBefore(s.v0, s.step, std::int64_t{first} << 16, rows_down);
      const int count = last == pic->height - 1 ? rows_down : RowsBefore(s.v0, s.step, std::int64_t{last + 1} << 16, rows_down);
      const std::uint32_t* texels = pic->pixels.data() + u;
      const std::size_t* rows = &sprite_rows_[s.rows];
      const std::uint32_t light = s.light;
      std::uint32_t* down = column + s.y0;
      int k = begin;
#if defined(__SSE2__)
      // Four at a time: the opaque ones (alpha's top bit set) shaded over what is there.
      const __m128i light16 = _mm_set1_epi16(static_cast<short>(light));
      for (; k + 4 <= count; k += 4) {
        const __m128i four = _mm_set_epi32(static_cast<int>(texels[rows[k + 3]]), static_cast<int>(texels[rows[k + 2]]),
                                           static_cast<int>(texels[rows[k + 1]]), static_cast<int>(texels[rows[k]]));
        const __m128i opaque = _mm_srai_epi32(four, 31);
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + k));
        const __m128i over = _mm_or_si128(_mm_and_si128(opaque, Shade4(four, light16)), _mm_andnot_si128(opaque, under));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(down + k), over);
      }
#endif
      // Without a branch: a body's cut-out edges would mislead every guess.
      for (; k < count; ++k) {
        const std::uint32_t texel = texels[rows[k]];
        down[k] = Picture::Alpha(texel) >= 128 ? Shade(texel, light) : down[k];
      }
    }
  }
}

}  // namespace world
