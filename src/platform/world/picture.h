#pragma once
// Pixels in memory as R, G, B, A bytes (SDL's RGBA32), one 32-bit word a pixel, rows top down.
#include <cstdint>
#include <vector>

namespace world {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // width x height, row by row
  // Tells pictures apart for what is prepared from them once (a copy shares it): a picture is
  // filled in when made and not changed afterwards; another look is another picture.
  std::uint64_t serial = NextSerial();

  bool empty() const { return width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
  // Pixel words from bytes, as they lie in memory.
  static constexpr std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(a) << 24;
  }
  static constexpr std::uint8_t Alpha(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 24); }
  // A picture of `width` x `height` from RGBA bytes (`bytes` holds width * height * 4 of them);
  // empty when the size does not fit.
  static Picture FromRgba(int width, int height, const std::uint8_t* bytes, std::size_t size);
  static std::uint64_t NextSerial();
};

// What the renderer draws into; the window shows it as one RGBA32 texture.
struct FrameBuffer {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  FrameBuffer() = default;
  FrameBuffer(int w, int h) { Resize(w, h); }
  void Resize(int w, int h);
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// Each pixel of `half` twice across and twice down over the whole of `target`, which is twice
// its size (an odd last row or column repeats the one before).
void ScaleUpTwice(const FrameBuffer& half, FrameBuffer& target);

}  // namespace world
