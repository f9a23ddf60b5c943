/*
 * Paints the running level into a buffer that the screen owns and reuses from frame to frame. The
 * world is rendered first and the radar drawn over it, both from the same view, so they agree on
 * where the player stands and looks. The pointer handed out refers to that buffer, so the next
 * Draw changes what it shows.
 */
#include "level/world_screen.h"

#include <algorithm>

#include "level/level_world.h"
#include "level/radar.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/canvas_layout.h"
#include "platform/render/letterbox.h"
#include "platform/world/radar.h"

namespace level {

const world::FrameBuffer* WorldScreen::Draw(engine::Engine& engine, int width, int height) {
  LevelWorld* world = engine.FindBehaviour<LevelWorld>();
  if (!world || !world->Ready() || width <= 0 || height <= 0) return nullptr;
  if (frame_.width != width || frame_.height != height) frame_.Resize(width, height);
  const world::View view = world->View();
  renderer_.Render(world->grid(), view, pictures_, frame_);
  DrawRadar(engine, *world, view);
  return &frame_;
}

void WorldScreen::DrawRadar(const engine::Engine& engine, const LevelWorld& world, const world::View& view) {
  const Radar* radar = engine.FindBehaviour<Radar>();
  if (!radar || !(radar->range > 0)) return;
  // The canvas is fitted into the view as into the window the view is stretched over.
  const SDL_FRect at = render::Letterbox::Fit(frame_.width, frame_.height).ToPixels(render::PlacedRect(radar->object()));
  world::RadarPlacement placement;
  placement.centerX = at.x + at.w / 2;
  placement.centerY = at.y + at.h / 2;
  // The shorter side decides, so the disc stays inside an oblong rect: 200 by 180 with a fraction
  // of 0.86 gives a radius of 77.4.
  placement.radius = std::min(at.w, at.h) / 2 * std::clamp(radar->innerFraction, 0.0f, 1.0f);
  placement.range = radar->range;
  world::DrawRadar(frame_, placement, view.eye, view.yaw, world::AngleAcross(view, frame_.width, frame_.height),
                   world.LivingEnemyPositions());
}

}  // namespace level
