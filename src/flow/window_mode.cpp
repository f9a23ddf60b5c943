// The game in a window: SDL events in as the player's input events, one frame of the game, the
// level's 3D view and the widgets over it drawn, presented; the mouse held by the level or free as
// the game's input says.
#include <SDL.h>

#include <ostream>

#include "flow/frame_pacing.h"
#include "flow/game_window.h"
#include "flow/run_modes.h"
#include "platform/engine/link_opener.h"
#include "platform/input/window_events.h"
#include "platform/sound/sdl_audio_backend.h"

namespace flow {

int RunWindow(LaunchOptions options, std::ostream& err) {
  // Fingers are heard as themselves; a mouse made up from them would fire and look as well.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  auto window = GameWindow::Open(err);
  if (!window) return 1;
  // Controllers are welcome, not needed: without them the game plays on.
  render::SdlLibraries controllers(SDL_INIT_GAMECONTROLLER);

  std::string audio_error;
  std::unique_ptr<sound::AudioBackend> device;
  if (!options.audio_out && !options.make_audio) {
    device = sound::SdlAudioBackend::Open(&audio_error);
    options.make_audio = [&device] { return std::move(device); };
  }
  engine::SystemLinkOpener browser;
  if (!options.link_opener) options.link_opener = &browser;

  options.player_present = true;  // someone sits at the window from the start
  options.recorded_by = "window";
  std::string error;
  auto app = Application::Launch(std::move(options), &error);
  if (!app) {
    err << "strikeline: " << error << '\n';
    return 1;
  }
  engine::Engine& engine = app->engine();
  if (!audio_error.empty()) engine.Log("No audio device (" + audio_error + "); the game runs silent");
  if (!controllers.ok()) engine.Log("No game controllers (" + controllers.error() + "); keyboard, mouse and touch play");

  window->Show(engine);
  input::PlayerInput& player = app->input();
  // A touch screen shows the level's touch controls until a mouse or a key is used.
  if (SDL_GetNumTouchDevices() > 0) player.devices().Use(input::Device::Touch);
  // Keyboard, mouse, fingers and controllers, all into the player's input.
  input::WindowInput hands(player.bindings());
  const Uint64 ticks_per_second = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  while (running && !engine.QuitRequested()) {
    const input::WindowGeometry geometry = window->Geometry();
    for (SDL_Event event; SDL_PollEvent(&event);) {
      switch (hands.Feed(event, geometry, player)) {
        case input::WindowRequest::Quit: running = false; break;
        case input::WindowRequest::ToggleFullScreen: window->ToggleFullScreen(); break;
        case input::WindowRequest::Screenshot: window->SaveScreenshot(); break;
        case input::WindowRequest::None: break;
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    app->Frame(FrameSeconds(last, now, ticks_per_second));
    last = now;
    // Relative mode while the level holds the mouse: look without a pointer reaching the edge.
    window->CaptureMouse(player.MouseCaptured());
    window->Draw(player.Feedback(), now);
  }
  return QuitStatus(*app, err);
}

}  // namespace flow
