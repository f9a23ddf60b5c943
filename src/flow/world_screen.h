#pragma once
// What a window draws of the 3D level each frame, after the engine's step:
//
//   app.Frame(seconds);
//   if (const world::FrameBuffer* view = screen.Draw(engine, width, height))
//     ...upload view->pixels as an SDL_PIXELFORMAT_RGBA32 texture and copy it to the whole window...
//   ...then draw the scene's UI widgets over it...
//
// Outside a story scene Draw gives nullptr. The pictures come from the window's own loader
// (SDL_image over content/sprites, one per PictureSet::SpriteNames()). The level's controls go
// in through the application (input::PlayerInput), not here.
#include <vector>

#include "platform/engine/handle.h"
#include "platform/world/picture.h"
#include "platform/world/radar.h"
#include "platform/world/raycast_renderer.h"

namespace engine {
class Engine;
}
namespace level {
class LevelWorld;
class Radar;
}

namespace flow {

class WorldScreen {
 public:
  void SetPictures(world::PictureSet pictures) { pictures_ = std::move(pictures); }

  // The level as the player sees it, at `width` x `height`, with the HUD's radar (if it shows)
  // painted over it, under the widgets; nullptr outside a level.
  const world::FrameBuffer* Draw(engine::Engine& engine, int width, int height);

 private:
  void DrawRadar(const engine::Engine& engine, const level::LevelWorld& world, const world::View& view);

  engine::Ref<level::LevelWorld> world_;  // as last found
  engine::Ref<level::Radar> radar_;        // the same
  world::View view_;
  std::vector<world::Vec2> enemies_;  // the living ones' places, for the radar
  world::PictureSet pictures_;
  world::RaycastRenderer renderer_;
  world::FrameBuffer frame_;
  world::RadarPainter radar_painter_;  // keeps the radar's fixed parts laid out
};

}  // namespace flow
