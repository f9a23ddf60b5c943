#pragma once
// Small widget scenes for the window's tests: a content folder with pictures made on the spot,
// scene text written in screen terms, and a canvas in memory to draw them on.
#include <SDL.h>

#include <memory>
#include <string>

#include "support/temp_folder.h"
#include "platform/engine/engine.h"
#include "platform/render/surface_canvas.h"

namespace render_test {

// A UiRect placing its object at `left`, `top` (y down), `w` x `h` inside its parent.
std::string Box(float left, float top, float w, float h);
// An object of the scene: its behaviours (JSON objects, comma-separated) and children.
std::string Obj(const std::string& name, const std::string& behaviours, const std::string& children = "",
                bool active = true);
std::string ImageOf(const std::string& sprite, engine::Color color = {},
                    const std::string& fill_method = "None", float fill_amount = 1);
std::string TextOf(const std::string& text, int size, const std::string& alignment, engine::Color color);

class UiScene {
 public:
  UiScene();
  // content/sprites/NAME.png, one colour all over.
  void WriteSprite(const std::string& name, int w, int h, engine::Color color);
  // The same with a frame: the pixels within `frame` of an edge are `edge`, the rest `middle`.
  void WriteFramedSprite(const std::string& name, int w, int h, int frame, engine::Color edge, engine::Color middle);
  // content/sprites/pictures.json, as given.
  void WritePictureLayouts(const std::string& json);
  // Loads {"objects": [objects]} and runs its first frame.
  void Load(const std::string& objects);
  // Draws the current frame at `width` x `height` (a new canvas when the size changes).
  void Draw(int width = 1280, int height = 720, const render::PointerFeedback& pointer = {});
  engine::Color Pixel(int x, int y) const { return canvas_->PixelAt(x, y); }
  render::SurfaceCanvas& canvas() { return *canvas_; }

  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& content() const { return folder_.path(); }

 private:
  test_support::TempFolder folder_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<render::SurfaceCanvas> canvas_;
  int width_ = 0, height_ = 0;
  int scenes_ = 0;
};

// Near enough to a colour (blending and scaling round by a step or two).
bool Near(engine::Color got, engine::Color want, int slack = 6);
// A colour for test messages.
std::string Describe(engine::Color c);

}  // namespace render_test
