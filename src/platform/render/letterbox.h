#pragma once
// The reference canvas fitted into a window of any size: scaled evenly, centred, bars on the
// sides that do not fit.
#include <SDL.h>

#include "platform/engine/math.h"
#include "platform/render/canvas_layout.h"

namespace render {

class Letterbox {
 public:
  // `width` x `height`: the drawable size in pixels.
  static Letterbox Fit(int width, int height);

  float scale() const { return scale_; }
  SDL_FRect ToPixels(const CanvasRect& rect) const;
  engine::Vec2 ToCanvas(float pixel_x, float pixel_y) const;
  // The canvas itself in pixels (everything outside is bars).
  SDL_Rect Viewport() const;

 private:
  float scale_ = 1, offset_x_ = 0, offset_y_ = 0;
};

}  // namespace render
