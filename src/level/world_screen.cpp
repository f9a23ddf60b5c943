#include "level/world_screen.h"

#include "platform/engine/engine.h"
#include "level/level_world.h"

namespace level {

const world::FrameBuffer* WorldScreen::Draw(engine::Engine& engine, int width, int height) {
  LevelWorld* world = engine.FindBehaviour<LevelWorld>();
  if (!world || !world->Ready() || width <= 0 || height <= 0) return nullptr;
  if (frame_.width != width || frame_.height != height) frame_.Resize(width, height);
  renderer_.Render(world->grid(), world->View(), pictures_, frame_);
  return &frame_;
}

}  // namespace level
