#include "level/world_screen.h"

#include "platform/engine/engine.h"
#include "level/level_world.h"

namespace level {

LevelWorld* WorldScreen::World(engine::Engine& engine) {
  // Looking for it walks every behaviour of the scene; the reference reads empty once its scene
  // has gone, and it is looked for again.
  if (LevelWorld* kept = world_.get(); kept && kept->IsRunning()) return kept;
  LevelWorld* found = engine.FindBehaviour<LevelWorld>();
  world_ = found ? engine::Ref<LevelWorld>(found->object().handle(), found) : engine::Ref<LevelWorld>();
  return found;
}

bool WorldScreen::BeforeFrame(engine::Engine& engine, const world::DeviceInput& input) {
  LevelWorld* world = World(engine);
  if (!world) return false;
  world->SetControls(world::ControlsFrom(input));
  return world->WantsMouseCaptured();
}

const world::FrameBuffer* WorldScreen::Draw(engine::Engine& engine, int width, int height) {
  LevelWorld* world = World(engine);
  if (!world || !world->Ready() || width <= 0 || height <= 0) return nullptr;
  if (frame_.width != width || frame_.height != height) frame_.Resize(width, height);
  world->FillView(view_);
  renderer_.Render(world->grid(), view_, pictures_, frame_);
  return &frame_;
}

}  // namespace level
