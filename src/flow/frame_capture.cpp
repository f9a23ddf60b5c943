/*
 * Runs the game without a window: Frame advances it, while Draw only renders its present state,
 * first the 3D view and then the canvas over it. Draw may therefore be repeated without moving the
 * game on. The application is held by reference and must outlive the capture.
 */
#include "flow/frame_capture.h"

#include "platform/render/world_pictures.h"
#include "platform/replay/replay_digests.h"

namespace flow {

std::unique_ptr<FrameCapture> FrameCapture::Create(Application& app, std::string* error) {
  auto canvas = render::SurfaceCanvas::Create(app.engine(), kWidth, kHeight, error);
  if (!canvas) return nullptr;
  return std::unique_ptr<FrameCapture>(new FrameCapture(app, std::move(canvas)));
}

FrameCapture::FrameCapture(Application& app, std::unique_ptr<render::SurfaceCanvas> canvas)
    : app_(app), canvas_(std::move(canvas)) {
  engine::Engine& engine = app_.engine();
  world_.SetPictures(render::LoadWorldPictures(engine.ContentFolder(), [&engine](const std::string& line) { engine.Log(line); }));
}

void FrameCapture::Frame(double seconds) { app_.Frame(seconds); }

render::SurfaceCanvas& FrameCapture::Draw() {
  // The view comes first because the canvas takes it as its background; it is also kept for
  // LastView.
  view_ = world_.Draw(app_.engine(), kWidth, kHeight);
  canvas_->Draw(app_.input().Feedback(), view_);
  return *canvas_;
}

std::string DrawnFrameDigest(Application& app, std::string* error) {
  auto capture = FrameCapture::Create(app, error);
  // Create has already filled in `*error`.
  if (!capture) return {};
  return replay::FrameDigest(*capture->Draw().surface());
}

}  // namespace flow
