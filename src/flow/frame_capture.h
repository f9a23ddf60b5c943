#pragma once
// The game's frames drawn in memory, as the window would show them: a drawn frame is the level's 3D
// view with the widgets over it (buttons lit where the pointer rests), by SDL's software renderer
// at 1280x720. Screenshots, their tests and the whole-frame benchmark use it; no display is
// needed. Input goes in as the window's does, through the application's input().
#include <memory>
#include <string>

#include "flow/application.h"
#include "flow/world_screen.h"
#include "platform/render/surface_canvas.h"

namespace flow {

class FrameCapture {
 public:
  static constexpr int kWidth = 1280, kHeight = 720;

  // nullptr, with `*error` set, when SDL cannot draw into memory. The 3D view's pictures are
  // read from the application's content now.
  static std::unique_ptr<FrameCapture> Create(Application& app, std::string* error);

  // One frame of the game.
  void Frame(double seconds);
  // Draws the current frame; the canvas holds it until the next Draw.
  render::SurfaceCanvas& Draw();
  // The level's view as of the last Draw (nullptr outside a level).
  const world::FrameBuffer* LastView() const { return view_; }

 private:
  FrameCapture(Application& app, std::unique_ptr<render::SurfaceCanvas> canvas);

  Application& app_;
  std::unique_ptr<render::SurfaceCanvas> canvas_;
  flow::WorldScreen world_;
  const world::FrameBuffer* view_ = nullptr;
};

// The digest of the game's frame as drawn now (replay_digests.h); empty, with `*error` set, when
// it cannot be drawn. What a replay compares at its end.
std::string DrawnFrameDigest(Application& app, std::string* error);

}  // namespace flow
