#include "platform/world/radar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#endif

namespace world {
namespace {

struct Rgba {
  std::uint8_t r, g, b;
  float a;  // 0..1
};

constexpr Rgba kDisc{14, 20, 24, 0.55f};
constexpr Rgba kRing{200, 210, 215, 0.18f};
constexpr Rgba kWedge{230, 240, 240, 0.10f};
constexpr Rgba kPlayer{245, 248, 245, 0.95f};
constexpr Rgba kEnemy{235, 64, 52, 1.0f};
constexpr Rgba kEnemyEdge{40, 8, 8, 0.9f};

// The weight (0..256) of a shape of colour `c` covering `coverage` (0..1) of a pixel.
std::uint32_t Weight(const Rgba& c, float coverage) {
  return static_cast<std::uint32_t>(std::clamp(c.a * coverage, 0.0f, 1.0f) * 256.0f);
}

void BlendWeighted(std::uint32_t& p, const Rgba& c, std::uint32_t a) {
  const std::uint32_t keep = 256 - a;
  const std::uint32_t r = ((p & 0xFF) * keep + c.r * a) >> 8;
  const std::uint32_t g = ((p >> 8 & 0xFF) * keep + c.g * a) >> 8;
  const std::uint32_t b = ((p >> 16 & 0xFF) * keep + c.b * a) >> 8;
  p = r | g << 8 | b << 16 | 0xFF000000u;
}

// `coverage` of the pixel (0..1) by a shape of colour `c`, blended over what is there.
void Blend(std::uint32_t& p, const Rgba& c, float coverage) {
  const std::uint32_t a = Weight(c, coverage);
  if (a != 0) BlendWeighted(p, c, a);
}

// Every pixel of the box around a shape (clipped to the frame) gets the colour by its coverage:
// `inside` gives the signed distance of a pixel's centre from the shape's edge, positive inside,
// and the edge is smoothed over one pixel. `rows` narrows each row to the runs of pixels the shape
// can touch (a superset: `inside` still decides each pixel), so round shapes skip the corners of
// their box and rings their hole.
struct Runs {
  int count = 0;
  int from[2], to[2];  // pixel columns, both ends included
};

// `cover(x, y, coverage)` is told of each pixel a shape touches, row by row.
template <class Inside, class Rows, class Sink>
void Cover(const FrameBuffer& frame, float left, float top, float right, float bottom, Inside inside, Rows rows, Sink cover) {
  const int x0 = std::max(0, static_cast<int>(std::floor(left)));
  const int x1 = std::min(frame.width - 1, static_cast<int>(std::ceil(right)));
  const int y0 = std::max(0, static_cast<int>(std::floor(top)));
  const int y1 = std::min(frame.height - 1, static_cast<int>(std::ceil(bottom)));
  for (int y = y0; y <= y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    const Runs runs = rows(py);
    for (int run = 0; run < runs.count; ++run) {
      const int from = std::max(x0, runs.from[run]), to = std::min(x1, runs.to[run]);
      for (int x = from; x <= to; ++x) {
        const float d = inside(static_cast<float>(x) + 0.5f, py);
        if (d > -0.5f) cover(x, y, std::min(1.0f, d + 0.5f));
      }
    }
  }
}

// Every column of the frame, for shapes whose rows are not narrowed.
Runs WholeRow(const FrameBuffer& frame) { return Runs{1, {0, 0}, {frame.width - 1, 0}}; }

// Blends a shape of colour `c` into the frame by what it covers of each pixel.
auto Painter(FrameBuffer& frame, const Rgba& c) {
  return [&frame, &c](int x, int y, float coverage) {
    Blend(frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)], c, coverage);
  };
}

// The signed distance from a circle's edge, the square root taken only near the edge.
float FromCircle(float dx, float dy, float r) {
  const float d2 = dx * dx + dy * dy;
  if (d2 <= (r - 1) * (r - 1) && r > 1) return 1;
  if (d2 >= (r + 1) * (r + 1)) return -1;
  return r - std::sqrt(d2);
}

// The columns of a row `dy` from a circle's centre `cx` where |dx| may be below `reach`, with a
// pixel to spare each side; none when the row is beyond it.
bool Chord(float cx, float dy, float reach, int* from, int* to) {
  const float left = reach * reach - dy * dy;
  if (!(left > 0)) return false;
  const float half = std::sqrt(left);
  *from = static_cast<int>(std::floor(cx - half - 0.5f)) - 1;
  *to = static_cast<int>(std::ceil(cx + half - 0.5f)) + 1;
  return true;
}

// Beyond r + 1 from the centre FromCircle says -1: nothing is painted there.
Runs DiscRuns(float cx, float dy, float r) {
  Runs runs;
  if (Chord(cx, dy, r + 1, &runs.from[0], &runs.to[0])) runs.count = 1;
  return runs;
}

template <class Sink>
void Disc(const FrameBuffer& frame, float cx, float cy, float r, Sink sink) {
  Cover(frame, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, [&](float x, float y) { return FromCircle(x - cx, y - cy, r); },
        [&](float y) { return DiscRuns(cx, y - cy, r); }, sink);
}

template <class Sink>
void Ring(const FrameBuffer& frame, float cx, float cy, float r, float width, Sink sink) {
  const float half = width / 2;
  const float outer = r + half, inner = r - half;
  const auto rows = [&](float y) {
    const float dy = y - cy;
    Runs runs = DiscRuns(cx, dy, outer);
    // Within inner - 1 of the centre FromCircle(inner) says 1, so the ring says -1: the hole. Its
    // columns are kept half a pixel inside that chord.
    const float hole = inner - 1;
    const float left = hole * hole - dy * dy;
    if (runs.count == 1 && inner > 1 && left >= 1) {
      const float half_chord = std::sqrt(left);
      const int first = static_cast<int>(std::ceil(cx - half_chord)), last = static_cast<int>(std::floor(cx + half_chord - 1));
      if (first <= last) {
        runs.count = 2;
        runs.from[1] = last + 1;
        runs.to[1] = runs.to[0];
        runs.to[0] = first - 1;
      }
    }
    return runs;
  };
  Cover(frame, cx - r - width, cy - r - width, cx + r + width, cy + r + width, [&](float x, float y) {
    return std::min(FromCircle(x - cx, y - cy, r + half), -FromCircle(x - cx, y - cy, r - half));
  }, rows, sink);
}

// A triangle by its corners, in either winding.
template <class Sink>
void Triangle(const FrameBuffer& frame, const float (&px)[3], const float (&py)[3], Sink sink) {
  const float area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
  if (std::abs(area) < 1e-6f) return;
  const float sign = area > 0 ? 1.0f : -1.0f;
  // Each edge's line as nx x + ny y + k: the signed distance, positive on the triangle's side.
  float nx[3], ny[3], k[3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const float ex = px[j] - px[i], ey = py[j] - py[i];
    const float length = std::max(std::hypot(ex, ey), 1e-6f);
    nx[i] = -sign * ey / length;
    ny[i] = sign * ex / length;
    k[i] = -(nx[i] * px[i] + ny[i] * py[i]);
  }
  Cover(frame, std::min({px[0], px[1], px[2]}), std::min({py[0], py[1], py[2]}), std::max({px[0], px[1], px[2]}),
        std::max({py[0], py[1], py[2]}), [&](float x, float y) {
          return std::min({nx[0] * x + ny[0] * y + k[0], nx[1] * x + ny[1] * y + k[1], nx[2] * x + ny[2] * y + k[2]});
        }, [&](float) { return WholeRow(frame); }, sink);
}

#if defined(__SSE2__)
// FromCircle for four pixels whose squared distances are `d2` and distances `d`.
__m128 FromCircle4(__m128 d2, __m128 d, float r) {
  const __m128 inner = r > 1 ? _mm_cmple_ps(d2, _mm_set1_ps((r - 1) * (r - 1))) : _mm_setzero_ps();
  const __m128 outer = _mm_cmpge_ps(d2, _mm_set1_ps((r + 1) * (r + 1)));
  const __m128 band = _mm_sub_ps(_mm_set1_ps(r), d);
  const __m128 edges = _mm_or_ps(_mm_and_ps(outer, _mm_set1_ps(-1)), _mm_andnot_ps(outer, band));
  return _mm_or_ps(_mm_and_ps(inner, _mm_set1_ps(1)), _mm_andnot_ps(inner, edges));
}

// Weight for four pixels `inside` (signed distances from a shape's edge) by a shape of alpha `a`,
// 0 where the shape does not reach.
__m128i Weight4(__m128 inside, float a) {
  const __m128 reached = _mm_cmpgt_ps(inside, _mm_set1_ps(-0.5f));
  const __m128 coverage = _mm_min_ps(_mm_add_ps(inside, _mm_set1_ps(0.5f)), _mm_set1_ps(1));
  const __m128 clamped = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_set1_ps(a), coverage), _mm_setzero_ps()), _mm_set1_ps(1));
  return _mm_and_si128(_mm_cvttps_epi32(_mm_mul_ps(clamped, _mm_set1_ps(256))), _mm_castps_si128(reached));
}

// BlendWeighted for four pixels, each by its own weight; a pixel of weight 0 is left as it was.
__m128i Blend4(__m128i pixels, __m128i weights, const Rgba& c) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i w16 = _mm_packs_epi32(weights, weights);  // w0 w1 w2 w3 w0 w1 w2 w3
  const __m128i pairs = _mm_unpacklo_epi16(w16, w16);     // w0 w0 w1 w1 w2 w2 w3 w3
  const __m128i w_low = _mm_unpacklo_epi32(pairs, pairs), w_high = _mm_unpackhi_epi32(pairs, pairs);
  const __m128i full = _mm_set1_epi16(256);
  const __m128i colour = _mm_setr_epi16(c.r, c.g, c.b, 0, c.r, c.g, c.b, 0);
  // p * keep + c * a stays below 2^16 since keep + a is 256.
  const auto half = [&](__m128i p, __m128i w) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(full, w)), _mm_mullo_epi16(colour, w)), 8);
  };
  const __m128i blended = _mm_or_si128(
      _mm_packus_epi16(half(_mm_unpacklo_epi8(pixels, zero), w_low), half(_mm_unpackhi_epi8(pixels, zero), w_high)),
      _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  const __m128i untouched = _mm_cmpeq_epi32(weights, zero);
  return _mm_or_si128(_mm_and_si128(untouched, pixels), _mm_andnot_si128(untouched, blended));
}
#endif

#if defined(__SSE2__)
// One row of a dot's pixels, columns from..to, four at a time; `dxx` holds (x + 0.5 - cx)^2 for
// the columns from `x0` on, with three to spare past the last.
void DotRow(FrameBuffer& frame, int y, int from, int to, float dy2_row, const float* dxx, int x0, float edge, float dot) {
  const __m128 dy2 = _mm_set1_ps(dy2_row);
  std::uint32_t* row = &frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width)];
  alignas(16) std::uint32_t under[4];
  for (int x = from; x <= to; x += 4) {
    const __m128 d2 = _mm_add_ps(_mm_loadu_ps(dxx + (x - x0)), dy2);
    const __m128 d = _mm_sqrt_ps(d2);
    const __m128i edge_weights = Weight4(FromCircle4(d2, d, edge), kEnemyEdge.a);
    const __m128i weights = Weight4(FromCircle4(d2, d, dot), kEnemy.a);
    // Pixels past `to` are beyond the edge's reach, so they blend by nothing: a whole group is
    // loaded and stored in place wherever it stays inside the row.
    if (x + 3 < frame.width) {
      auto* at = reinterpret_cast<__m128i*>(row + x);
      _mm_storeu_si128(at, Blend4(Blend4(_mm_loadu_si128(at), edge_weights, kEnemyEdge), weights, kEnemy));
      continue;
    }
    // At the frame's right edge the last pixels go through a copy, so nothing past the row is
    // read or written.
    const int lanes = std::min(4, to - x + 1);
    for (int i = 0; i < lanes; ++i) under[i] = row[x + i];
    const __m128i painted = Blend4(Blend4(_mm_load_si128(reinterpret_cast<const __m128i*>(under)), edge_weights, kEnemyEdge),
                                   weights, kEnemy);
    _mm_store_si128(reinterpret_cast<__m128i*>(under), painted);
    for (int i = 0; i < lanes; ++i) row[x + i] = under[i];
  }
}

#if defined(__x86_64__) || defined(__i386__)
#define STRIKELINE_RADAR_WIDE 1
// The same steps eight lanes at a time: two rows of four pixels, one row in each half. The
// processor's 256-bit integer steps work within halves, so each half does what Blend4 does.
__attribute__((target("avx2"))) __m256 FromCircle8(__m256 d2, __m256 d, float r) {
  const __m256 inner = r > 1 ? _mm256_cmp_ps(d2, _mm256_set1_ps((r - 1) * (r - 1)), _CMP_LE_OS) : _mm256_setzero_ps();
  const __m256 outer = _mm256_cmp_ps(d2, _mm256_set1_ps((r + 1) * (r + 1)), _CMP_GE_OS);
  const __m256 band = _mm256_sub_ps(_mm256_set1_ps(r), d);
  const __m256 edges = _mm256_or_ps(_mm256_and_ps(outer, _mm256_set1_ps(-1)), _mm256_andnot_ps(outer, band));
  return _mm256_or_ps(_mm256_and_ps(inner, _mm256_set1_ps(1)), _mm256_andnot_ps(inner, edges));
}

__attribute__((target("avx2"))) __m256i Weight8(__m256 inside, float a) {
  const __m256 reached = _mm256_cmp_ps(inside, _mm256_set1_ps(-0.5f), _CMP_GT_OS);
  const __m256 coverage = _mm256_min_ps(_mm256_add_ps(inside, _mm256_set1_ps(0.5f)), _mm256_set1_ps(1));
  const __m256 clamped = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(_mm256_set1_ps(a), coverage), _mm256_setzero_ps()), _mm256_set1_ps(1));
  return _mm256_and_si256(_mm256_cvttps_epi32(_mm256_mul_ps(clamped, _mm256_set1_ps(256))), _mm256_castps_si256(reached));
}

__attribute__((target("avx2"))) __m256i Blend8(__m256i pixels, __m256i weights, const Rgba& c) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i w16 = _mm256_packs_epi32(weights, weights);
  const __m256i pairs = _mm256_unpacklo_epi16(w16, w16);
  const __m256i w_low = _mm256_unpacklo_epi32(pairs, pairs), w_high = _mm256_unpackhi_epi32(pairs, pairs);
  const __m256i full = _mm256_set1_epi16(256);
  const __m256i colour = _mm256_setr_epi16(c.r, c.g, c.b, 0, c.r, c.g, c.b, 0, c.r, c.g, c.b, 0, c.r, c.g, c.b, 0);
  const __m256i low = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels, zero), _mm256_sub_epi16(full, w_low)), _mm256_mullo_epi16(colour, w_low)), 8);
  const __m256i high = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels, zero), _mm256_sub_epi16(full, w_high)), _mm256_mullo_epi16(colour, w_high)), 8);
  const __m256i blended = _mm256_or_si256(
      _mm256_packus_epi16(low, high),
      _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
  const __m256i untouched = _mm256_cmpeq_epi32(weights, zero);
  return _mm256_or_si256(_mm256_and_si256(untouched, pixels), _mm256_andnot_si256(untouched, blended));
}

// Rows y and y + 1 over the columns from..to that either row's chord reaches (outside its own
// chord a row blends by nothing); gives the first column left undone at the frame's right edge.
__attribute__((target("avx2"))) int DotRowPair(FrameBuffer& frame, int y, int from, int to, float dy2_first, float dy2_second,
                                               const float* dxx, int x0, float edge, float dot) {
  const __m256 dy2 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_set1_ps(dy2_first)), _mm_set1_ps(dy2_second), 1);
  std::uint32_t* first = &frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width)];
  std::uint32_t* second = first + frame.width;
  int x = from;
  for (; x <= to && x + 3 < frame.width; x += 4) {
    const __m128 columns = _mm_loadu_ps(dxx + (x - x0));
    const __m256 d2 = _mm256_add_ps(_mm256_insertf128_ps(_mm256_castps128_ps256(columns), columns, 1), dy2);
    const __m256 d = _mm256_sqrt_ps(d2);
    const __m256i edge_weights = Weight8(FromCircle8(d2, d, edge), kEnemyEdge.a);
    const __m256i weights = Weight8(FromCircle8(d2, d, dot), kEnemy.a);
    auto* a = reinterpret_cast<__m128i*>(first + x);
    auto* b = reinterpret_cast<__m128i*>(second + x);
    const __m256i under = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(a)), _mm_loadu_si128(b), 1);
    __m256i painted = Blend8(under, edge_weights, kEnemyEdge);
    // Blending by nothing leaves every pixel as it is: the dot is smaller than its edge.
    if (!_mm256_testz_si256(weights, weights)) painted = Blend8(painted, weights, kEnemy);
    _mm_storeu_si128(a, _mm256_castsi256_si128(painted));
    _mm_storeu_si128(b, _mm256_extracti128_si256(painted, 1));
  }
  return x;
}

bool HasWideLanes() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
}
#endif

// An enemy's dot: its dark edge and the dot over it in one pass over the edge's pixels (the dot
// lies inside them), four pixels of a row at a time, or with `kWide` two rows at a time, worked
// out as the one-pixel path below works them out.
template <bool kWide>
[[gnu::always_inline]] inline void PaintDot(FrameBuffer& frame, float cx, float cy, float dot, std::vector<float>& dxx) {
  const float edge = dot + 1;
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - edge - 1)));
  const int x1 = std::min(frame.width - 1, static_cast<int>(std::ceil(cx + edge + 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - edge - 1)));
  const int y1 = std::min(frame.height - 1, static_cast<int>(std::ceil(cy + edge + 1)));
  if (x0 > x1) return;
  // A column's distance across is the same in every row: squared once per dot.
  dxx.resize(static_cast<std::size_t>(x1 - x0 + 4));
  for (int x = x0; x <= x1 + 3; ++x) {
    const float dx = (static_cast<float>(x) + 0.5f) - cx;
    dxx[static_cast<std::size_t>(x - x0)] = dx * dx;
  }
  // The columns of the row `dy` from the centre where the edge can paint: only where it is more
  // than half a pixel inside (within edge + 0.5 of the centre). A 64th of a pixel spare for
  // rounding is far more than the chord's own error, so the pixel Chord spares each side is not
  // needed here. Outside them every pixel blends by nothing, so a wider run paints the same.
  const auto chord = [&](float dy, int* from, int* to) {
    if (!Chord(cx, dy, edge + 0.5f + 1.0f / 64, from, to)) return false;
    *from = std::max(x0, *from + 1);
    *to = std::min(x1, *to - 1);
    return *from <= *to;
  };
  for (int y = y0; y <= y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - cy;
#if defined(STRIKELINE_RADAR_WIDE)
    if constexpr (kWide) {
      if (y + 1 < frame.height) {
        // The pair's run is the chord of whichever row is nearer the centre.
        const float dy_next = static_cast<float>(y + 1) + 0.5f - cy;
        int from = 0, to = -1;
        if (chord(std::abs(dy) < std::abs(dy_next) ? dy : dy_next, &from, &to)) {
          const int done = DotRowPair(frame, y, from, to, dy * dy, dy_next * dy_next, dxx.data(), x0, edge, dot);
          DotRow(frame, y, done, to, dy * dy, dxx.data(), x0, edge, dot);
          DotRow(frame, y + 1, done, to, dy_next * dy_next, dxx.data(), x0, edge, dot);
        }
        ++y;
        continue;
      }
    }
#endif
    int from = 0, to = -1;
    if (chord(dy, &from, &to)) DotRow(frame, y, from, to, dy * dy, dxx.data(), x0, edge, dot);
  }
}

void EnemyDot(FrameBuffer& frame, float cx, float cy, float dot, std::vector<float>& dxx) { PaintDot<false>(frame, cx, cy, dot, dxx); }

#if defined(STRIKELINE_RADAR_WIDE)
__attribute__((target("avx2"))) void EnemyDotWide(FrameBuffer& frame, float cx, float cy, float dot, std::vector<float>& dxx) {
  PaintDot<true>(frame, cx, cy, dot, dxx);
}
#endif
#else
void EnemyDot(FrameBuffer& frame, float cx, float cy, float dot, std::vector<float>&) {
  const float edge = dot + 1;
  Disc(frame, cx, cy, edge, [&](int x, int y, float edge_coverage) {
    std::uint32_t& p = frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)];
    const float d = FromCircle(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy, dot);
    Blend(p, kEnemyEdge, edge_coverage);
    if (d > -0.5f) Blend(p, kEnemy, std::min(1.0f, d + 0.5f));
  });
}
#endif

}  // namespace

RadarMark PlaceOnRadar(const RadarPlacement& radar, Vec2 player, float yaw, Vec2 target) {
  const Vec2 ahead = YawDirection(yaw);
  const Vec2 right{ahead.y, -ahead.x};  // the view's right, as the 3D view draws it
  const Vec2 offset = target - player;
  const float scale = radar.range > 0 ? radar.radius / radar.range : 0;
  RadarMark mark{Dot(offset, right) * scale, -Dot(offset, ahead) * scale, false};
  const float out = std::hypot(mark.x, mark.y);
  if (out > radar.radius) {
    mark.x *= radar.radius / out;
    mark.y *= radar.radius / out;
    mark.beyond = true;
  }
  return mark;
}

void RadarPainter::Paint(FrameBuffer& frame, const RadarPlacement& radar, Vec2 player, float yaw, float fieldOfView,
                         const std::vector<Vec2>& enemies) {
  if (radar.radius < 4 || frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
    return;
  const float cx = radar.centerX, cy = radar.centerY, r = radar.radius;
  if (frame.width != width_ || frame.height != height_ || cx != centerX_ || cy != centerY_ || r != radius_ ||
      fieldOfView != fieldOfView_)
    Lay(frame, radar, fieldOfView);
  const Rgba* colours[kLayers] = {&kDisc, &kRing, &kWedge, &kPlayer};
  std::size_t from = 0;
  for (int layer = 0; layer < kLayers; ++layer) {
    const Rgba& c = *colours[layer];
    std::size_t i = from;
#if defined(__SSE2__)
    // A layer's pixels come row by row, left to right, so wherever four in a row follow one
    // another they are blended as one group (weights are never 0 here, so Blend4 blends all four
    // as BlendWeighted does).
    for (; i + 3 < ends_[layer]; ++i) {
      const std::uint32_t at = covered_[i].pixel;
      if (covered_[i + 3].pixel != at + 3) {
        BlendWeighted(frame.pixels[at], c, covered_[i].weight);
        continue;
      }
      const __m128i weights = _mm_setr_epi32(static_cast<int>(covered_[i].weight), static_cast<int>(covered_[i + 1].weight),
                                             static_cast<int>(covered_[i + 2].weight), static_cast<int>(covered_[i + 3].weight));
      auto* four = reinterpret_cast<__m128i*>(&frame.pixels[at]);
      _mm_storeu_si128(four, Blend4(_mm_loadu_si128(four), weights, c));
      i += 3;
    }
#endif
    for (; i < ends_[layer]; ++i) BlendWeighted(frame.pixels[covered_[i].pixel], c, covered_[i].weight);
    from = ends_[layer];
  }

  const float dot = std::max(2.5f, r * 0.06f);
#if defined(STRIKELINE_RADAR_WIDE)
  const bool wide = wide_lanes_ && HasWideLanes();
#endif
  for (const Vec2& enemy : enemies) {
    const RadarMark mark = PlaceOnRadar(radar, player, yaw, enemy);
    if (!mark.beyond) {
#if defined(STRIKELINE_RADAR_WIDE)
      if (wide) {
        EnemyDotWide(frame, cx + mark.x, cy + mark.y, dot, columns_);
        continue;
      }
#endif
      EnemyDot(frame, cx + mark.x, cy + mark.y, dot, columns_);
      continue;
    }
    // On the rim, an arrow pointing out towards it.
    const float length = std::max(std::hypot(mark.x, mark.y), 1e-6f);
    const float ux = mark.x / length, uy = mark.y / length;
    const float tip_x = cx + ux * (r - 1), tip_y = cy + uy * (r - 1);
    const float base_x = cx + ux * (r - dot * 3), base_y = cy + uy * (r - dot * 3);
    const float arrow_x[3] = {tip_x, base_x - uy * dot * 1.4f, base_x + uy * dot * 1.4f};
    const float arrow_y[3] = {tip_y, base_y + ux * dot * 1.4f, base_y - ux * dot * 1.4f};
    Triangle(frame, arrow_x, arrow_y, Painter(frame, kEnemy));
  }
}

void RadarPainter::Lay(const FrameBuffer& frame, const RadarPlacement& radar, float fieldOfView) {
  width_ = frame.width;
  height_ = frame.height;
  centerX_ = radar.centerX;
  centerY_ = radar.centerY;
  radius_ = radar.radius;
  fieldOfView_ = fieldOfView;
  covered_.clear();
  int layer = 0;
  const auto keep = [&](const Rgba& c) {
    return [this, &frame, &c](int x, int y, float coverage) {
      const std::uint32_t weight = Weight(c, coverage);
      if (weight != 0)
        covered_.push_back({static_cast<std::uint32_t>(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                                       static_cast<std::size_t>(x)),
                            weight});
    };
  };
  const auto next = [&] { ends_[layer++] = covered_.size(); };
  const float cx = radar.centerX, cy = radar.centerY, r = radar.radius;
  Disc(frame, cx, cy, r, keep(kDisc));
  next();
  Ring(frame, cx, cy, r * 0.5f, std::max(1.0f, r * 0.012f), keep(kRing));
  next();
  // What the view shows: a wedge ahead, as wide as the field of view.
  const float half = fieldOfView * 0.5f * kDegrees;
  const float wedge_x[3] = {cx, cx + std::sin(half) * r, cx - std::sin(half) * r};
  const float wedge_y[3] = {cy, cy - std::cos(half) * r, cy - std::cos(half) * r};
  Triangle(frame, wedge_x, wedge_y, keep(kWedge));
  next();
  const float s = std::max(3.0f, r * 0.07f);
  const float player_x[3] = {cx, cx + s * 0.8f, cx - s * 0.8f};
  const float player_y[3] = {cy - s * 1.2f, cy + s * 0.8f, cy + s * 0.8f};
  Triangle(frame, player_x, player_y, keep(kPlayer));
  next();
}

void DrawRadar(FrameBuffer& frame, const RadarPlacement& radar, Vec2 player, float yaw, float fieldOfView,
               const std::vector<Vec2>& enemies) {
  RadarPainter().Paint(frame, radar, player, yaw, fieldOfView, enemies);
}

}  // namespace world
