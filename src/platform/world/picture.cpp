#include "platform/world/picture.h"

#include <cstring>

namespace world {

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

void FrameBuffer::Resize(int w, int h) {
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

}  // namespace world
