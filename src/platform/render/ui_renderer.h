#pragma once
// Draws the loaded scenes' widgets into an SDL renderer, fitted to its output: images (sprite,
// tint, horizontal, vertical and radial fill), texts (size, alignment, colour), buttons with
// hover, pressed and not-interactable looks, then the ad network's overlays on top. Under them
// all it can show a picture made elsewhere (the level's 3D view) over the whole output.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/engine/handle.h"
#include "platform/engine/widgets.h"
#include "platform/render/canvas_layout.h"
#include "platform/render/letterbox.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"
#include "platform/world/picture.h"

namespace engine {
class Engine;
}

namespace render {

// What the pointer is doing, for the buttons' looks.
struct PointerFeedback {
  engine::ObjectHandle hovered;  // the button under the pointer
  engine::ObjectHandle pressed;  // the button the pointer went down on
  engine::ObjectHandle focused;  // the widget the keys' or a controller's focus is on, while it shows
  bool adFocused = false;        // the focus is on the shown ad's button
};

class UiRenderer {
 public:
  // Pictures come from the engine's content folder; problems go to the engine's log.
  UiRenderer(SDL_Renderer* renderer, engine::Engine& engine);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Draws one frame over the renderer's whole target (it does not present): `under`, stretched
  // to the output, or black, then the widgets.
  void Draw(const PointerFeedback& pointer = {}, const world::FrameBuffer* under = nullptr);

  // The fit of the canvas to the renderer's output as of the last Draw.
  const Letterbox& letterbox() const { return letterbox_; }
  const TextCache& texts() const { return texts_; }
  const SpriteCache& sprites() const { return sprites_; }

  // --- primitives in canvas coordinates, for the window's own overlays
  void FillRect(const CanvasRect& rect, engine::Color color);
  // The outline that shows where the keys' or a controller's focus is, around `rect`.
  void DrawFocusRing(const CanvasRect& rect);
  void DrawLabel(const std::string& text, int font_size, engine::Color color, const CanvasRect& rect,
                 engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);

 private:
  struct ImageLook {
    engine::Color color;
    bool highlight = false;
  };
  void DrawImage(const UiNode& node, const engine::Image& image, const ImageLook& look);
  void FillPixels(const SDL_FRect& dst, engine::Color color);
  void DrawRadial(const SDL_FRect& dst, const Sprite* sprite, engine::Color color, float amount);
  // The node is an opaque picture over the whole canvas, no button (its looks change).
  bool CoversCanvas(const UiNode& node);
  void Clear(int width, int height, bool canvas_covered);
  void DrawUnder(const world::FrameBuffer& picture, int width, int height);
  void DrawText(const TextLook& look, const SDL_FRect& dst,
                engine::TextAlignment alignment);
  void DrawButtonLook(const UiNode& node, const engine::Button& button, const PointerFeedback& pointer);

  SDL_Renderer* renderer_;
  engine::Engine& engine_;
  SpriteCache sprites_;
  TextCache texts_;
  Letterbox letterbox_;
  SDL_Texture* under_ = nullptr;  // streaming, RGBA32, re-made when the picture's size changes
  int under_width_ = 0, under_height_ = 0;
};

}  // namespace render
