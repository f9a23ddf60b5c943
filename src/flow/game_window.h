#pragma once
// The game's window, for playing and for watching a replay: SDL's video, a resizable window with
// its renderer (vsync where the driver has it), and each frame the level's 3D view with the
// widgets over it, then whatever the caller draws on top.
#include <SDL.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "flow/world_screen.h"
#include "platform/input/window_events.h"
#include "platform/render/sdl_libraries.h"
#include "platform/render/ui_renderer.h"

namespace engine {
class Engine;
}

namespace flow {

class GameWindow {
 public:
  // Nothing when there is no display to open a window on: then one line on `err` says why and
  // names the headless ways to run the game.
  static std::unique_ptr<GameWindow> Open(std::ostream& err);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Draws `engine`'s scenes from now on: its widgets, its content's pictures.
  void Show(engine::Engine& engine);

  // Where the drawable pixels are: the letterbox, the pixels per window coordinate (above 1 on
  // high-density screens) and the drawable size a finger's place is a fraction of.
  input::WindowGeometry Geometry() const;
  // Draws the current frame, then `overlay` over it, and presents it. Without vsync, waits out
  // the rest of a 60th of a second since `frame_began` (an SDL performance counter).
  void Draw(const render::PointerFeedback& pointer, Uint64 frame_began,
            const std::function<void(render::UiRenderer&)>& overlay = {});

  void ToggleFullScreen();
  // Relative mouse mode: the pointer stays put while the level holds the mouse.
  void CaptureMouse(bool captured);
  // Saves what the window shows as a PNG in the current folder; the outcome goes to the log.
  void SaveScreenshot();

 private:
  GameWindow() = default;

  render::SdlLibraries video_{SDL_INIT_VIDEO};
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  bool captured_ = false;
  engine::Engine* engine_ = nullptr;
  std::unique_ptr<render::UiRenderer> ui_;
  flow::WorldScreen world_;
};

}  // namespace flow
