/*
 * Makes pictures from raw bytes, numbers them, and sizes and doubles frame buffers.
 */
#include "platform/world/picture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace world {

// Counts from 1, so the 0 that a fresh HandOverlay::Scaled starts with matches no numbered
// picture. The counter is atomic so that pictures made on several threads get different numbers.
std::uint64_t Picture::NextSerial() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

Picture Picture::FromRgba(int width, int height, const std::uint8_t* bytes, std::size_t size) {
  Picture out;
  if (width <= 0 || height <= 0 || !bytes) return out;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (size != count * 4) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    out.pixels[i] = Pack(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]);
  return out;
}

// Clears the pixels to 0 even when the size stays the same; a negative side becomes 0.
void FrameBuffer::Resize(int w, int h) {
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void ScaleUpTwice(const FrameBuffer& half, FrameBuffer& target) {
  if (half.width <= 0 || half.height <= 0 || target.width <= 0) return;
  const std::size_t width = static_cast<std::size_t>(target.width);
  // Whole pairs are copied without a clamp for each pixel, and the last loop fills what is left:
  // for 3 pixels into 7, pairs is 3 and covers 0 to 5, then pixel 6 repeats source pixel 2.
  const std::size_t pairs = std::min(width / 2, static_cast<std::size_t>(half.width));
  for (int y = 0; y < target.height; ++y) {
    std::uint32_t* dst = &target.pixels[static_cast<std::size_t>(y) * width];
    if (y % 2 == 1 && y / 2 < half.height) {
      std::memcpy(dst, dst - width, width * sizeof(std::uint32_t));  // the same source row as the one above
      continue;
    }
    const std::uint32_t* src = &half.pixels[static_cast<std::size_t>(std::min(y / 2, half.height - 1)) * static_cast<std::size_t>(half.width)];
    for (std::size_t i = 0; i < pairs; ++i) dst[2 * i] = dst[2 * i + 1] = src[i];
    for (std::size_t x = 2 * pairs; x < width; ++x) dst[x] = src[std::min(x / 2, static_cast<std::size_t>(half.width) - 1)];
  }
}

}  // namespace world
