#pragma once
// What a window does with the 3D level each frame, in two calls around the engine's step:
//
//   world::DeviceInput input = ...;                 // keys and mouse sampled this frame
//   const bool capture = screen.BeforeFrame(engine, input);
//   SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
//   app.Frame(seconds);
//   if (const world::FrameBuffer* view = screen.Draw(engine, width, height))
//     ...upload view->pixels as an SDL_PIXELFORMAT_RGBA32 texture and copy it to the whole window...
//   ...then draw the scene's UI widgets over it...
//
// Outside a story scene both calls do nothing and Draw gives nullptr. The pictures come from the
// window's own loader (SDL_image over content/sprites, one per PictureSet::SpriteNames()).
#include "platform/world/picture.h"
#include "platform/world/player_controls.h"
#include "platform/world/raycast_renderer.h"

namespace engine {
class Engine;
}

namespace level {

class LevelWorld;

class WorldScreen {
 public:
  void SetPictures(world::PictureSet pictures) { pictures_ = std::move(pictures); }

  // Hands the frame's controls to the level and says whether the mouse
  // belongs to the game: true while play runs, false when paused, ended, dead or in a menu.
  bool BeforeFrame(engine::Engine& engine, const world::DeviceInput& input);
  // The level as the player sees it, at `width` x `height`, with the HUD's radar (if it shows)
  // painted over it, under the widgets; nullptr outside a level.
  const world::FrameBuffer* Draw(engine::Engine& engine, int width, int height);

 private:
  void DrawRadar(const engine::Engine& engine, const LevelWorld& world, const world::View& view);

  world::PictureSet pictures_;
  world::RaycastRenderer renderer_;
  world::FrameBuffer frame_;
};

}  // namespace level
