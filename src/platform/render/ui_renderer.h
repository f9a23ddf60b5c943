#pragma once
// Draws the loaded scenes' widgets into an SDL renderer, fitted to its output: images (sprite,
// tint, horizontal, vertical and radial fill), texts (size, alignment, colour), buttons with
// hover, pressed and not-interactable looks, then the ad network's overlays on top.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/engine/handle.h"
#include "platform/engine/widgets.h"
#include "platform/render/canvas_layout.h"
#include "platform/render/letterbox.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"

namespace engine {
class Engine;
}

namespace render {

// What the pointer is doing, for the buttons' looks.
struct PointerFeedback {
  engine::ObjectHandle hovered;  // the button under the pointer
  engine::ObjectHandle pressed;  // the button the pointer went down on
};

class UiRenderer {
 public:
  // Pictures come from the engine's content folder; problems go to the engine's log.
  UiRenderer(SDL_Renderer* renderer, engine::Engine& engine);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Clears the renderer's target and draws one frame (it does not present).
  void Draw(const PointerFeedback& pointer = {});

  // The fit of the canvas to the renderer's output as of the last Draw.
  const Letterbox& letterbox() const { return letterbox_; }
  const TextCache& texts() const { return texts_; }

  // --- primitives in canvas coordinates, for the window's own overlays
  void FillRect(const CanvasRect& rect, engine::Color color);
  // `owner`: any address that stays the same for this text from frame to frame.
  void DrawLabel(const void* owner, const std::string& text, int font_size, engine::Color color, const CanvasRect& rect,
                 engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);

 private:
  struct ImageLook {
    engine::Color color;
    bool highlight = false;
  };
  void DrawImage(const UiNode& node, const engine::Image& image, const ImageLook& look);
  void FillPixels(const SDL_FRect& dst, engine::Color color);
  void DrawRadial(const SDL_FRect& dst, const Sprite* sprite, engine::Color color, float amount);
  void DrawText(const void* owner, engine::ObjectHandle object, const TextLook& look, const SDL_FRect& dst,
                engine::TextAlignment alignment);
  void DrawButtonLook(const UiNode& node, const engine::Button& button, const PointerFeedback& pointer);

  SDL_Renderer* renderer_;
  engine::Engine& engine_;
  SpriteCache sprites_;
  TextCache texts_;
  Letterbox letterbox_;
  std::uint64_t frames_ = 0;
};

}  // namespace render
