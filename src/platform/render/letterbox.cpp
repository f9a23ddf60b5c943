/*
 * Works out one even scale and a centring offset for a window, then maps canvas rectangles to
 * pixels and pointer positions back with the same two values, so drawing and hits agree.
 */
#include "platform/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace render {

Letterbox Letterbox::Fit(int width, int height) {
  Letterbox box;
  // At least one pixel a side keeps the scale above zero, as ToCanvas divides by it.
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  // For 1920x1200 the ratios are 1.5 and about 1.67; 1.5 wins, leaving bars of (1200 - 1080) / 2 =
  // 60 above and below.
  box.scale_ = std::min(w / kFullCanvas.w, h / kFullCanvas.h);
  box.offset_x_ = std::floor((w - kFullCanvas.w * box.scale_) / 2);
  box.offset_y_ = std::floor((h - kFullCanvas.h * box.scale_) / 2);
  return box;
}

SDL_FRect Letterbox::ToPixels(const CanvasRect& rect) const {
  return {offset_x_ + rect.x * scale_, offset_y_ + rect.y * scale_, rect.w * scale_, rect.h * scale_};
}

engine::Vec2 Letterbox::ToCanvas(float pixel_x, float pixel_y) const {
  return {(pixel_x - offset_x_) / scale_, (pixel_y - offset_y_) / scale_};
}

SDL_Rect Letterbox::Viewport() const {
  return {static_cast<int>(offset_x_), static_cast<int>(offset_y_), static_cast<int>(std::lround(kFullCanvas.w * scale_)),
          static_cast<int>(std::lround(kFullCanvas.h * scale_))};
}

}  // namespace render
