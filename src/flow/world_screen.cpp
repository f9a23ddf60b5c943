/*
 * Renders the running level into a frame buffer kept here and paints the radar over it. Draw finds
 * the world, lets it fill view_ and renders from that; DrawRadar then places enemies with the same
 * view, so it has to come after both. The returned pointer is to frame_, which the next Draw
 * overwrites.
 */
#include "flow/world_screen.h"

#include <algorithm>

#include "level/level_world.h"
#include "level/radar.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/canvas_layout.h"
#include "platform/render/letterbox.h"
#include "platform/world/radar.h"

namespace flow {

const world::FrameBuffer* WorldScreen::Draw(engine::Engine& engine, int width, int height) {
  level::LevelWorld* world = level::RunningWorld(engine, world_);
  if (!world || !world->Ready() || width <= 0 || height <= 0) return nullptr;
  if (frame_.width != width || frame_.height != height) frame_.Resize(width, height);
  world->FillView(view_);
  renderer_.Render(world->grid(), view_, pictures_, frame_);
  DrawRadar(engine, *world, view_);
  return &frame_;
}

void WorldScreen::DrawRadar(const engine::Engine& engine, const level::LevelWorld& world, const world::View& view) {
  // Kept while it runs, as the world is: looking for it walks every behaviour of the scene.
  if (const level::Radar* kept = radar_.get(); !kept || !kept->IsRunning()) {
    level::Radar* found = engine.FindBehaviour<level::Radar>();
    radar_ = found ? engine::Ref<level::Radar>(found->object().handle(), found) : engine::Ref<level::Radar>();
  }
  const level::Radar* radar = radar_.get();
  // Written as a negation so that a NaN range is turned away along with zero and negative ones.
  if (!radar || !(radar->range > 0)) return;
  // The canvas is fitted into the view as into the window the view is stretched over.
  const SDL_FRect at = render::Letterbox::Fit(frame_.width, frame_.height).ToPixels(render::PlacedRect(radar->object()));
  world::RadarPlacement placement;
  placement.centerX = at.x + at.w / 2;
  placement.centerY = at.y + at.h / 2;
  // Half the shorter side, scaled by the inner fraction: a rectangle of 200 by 160 with 0.9 gives
  // 80 * 0.9 = 72.
  placement.radius = std::min(at.w, at.h) / 2 * std::clamp(radar->innerFraction, 0.0f, 1.0f);
  placement.range = radar->range;
  world.LivingEnemyPositions(enemies_);
  radar_painter_.Paint(frame_, placement, view.eye, view.yaw, world::AngleAcross(view, frame_.width, frame_.height),
                       enemies_);
}

}  // namespace flow
