#pragma once
// What is drawn over the 3D view at the front of the eye, row by row into the finished frame:
// the weapon in hand, its muzzle flash and the hit marker, from pictures made for a 1280 x 720
// screen and scaled with the frame's height. Each picture is scaled once to the size it is
// drawn at and kept while that size lasts, so a frame only copies its opaque pixels over.
#include <cstdint>
#include <vector>

#include "platform/world/picture.h"
#include "platform/world/picture_set.h"
#include "platform/world/view.h"

namespace world {

class HandOverlay {
 public:
  void Draw(const View& view, const PictureSet& pictures, FrameBuffer& fb);

 private:
  // A picture scaled to width x height, texel for texel as a scaled copy picks them.
  struct Scaled {
    std::uint64_t serial = 0;  // of the picture
    const std::uint32_t* source = nullptr;
    int sourceWidth = 0, sourceHeight = 0;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
  };
  // Draws `picture` scaled into the rectangle, skipping see-through pixels.
  static void Blit(Scaled& kept, const Picture& picture, FrameBuffer& fb, int left, int top, int width, int height);

  Scaled rifle_, pistol_, flash_, marker_;
};

}  // namespace world
