// The game in a window: SDL events in as the player's input events, one frame of the game, the
// level's 3D view and the widgets over it drawn, presented; the mouse held by the level or free as
// the game's input says.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <ostream>

#include "flow/frame_pacing.h"
#include "flow/run_modes.h"
#include "level/world_screen.h"
#include "platform/engine/link_opener.h"
#include "platform/input/window_events.h"
#include "platform/render/sdl_libraries.h"
#include "platform/render/surface_canvas.h"
#include "platform/render/ui_renderer.h"
#include "platform/render/world_pictures.h"
#include "platform/sound/sdl_audio_backend.h"

namespace flow {
namespace {

// Without vsync the loop waits out the rest of a 60th of a second itself.
constexpr double kFrameSecondsWithoutVsync = 1.0 / 60.0;

void SayNoDisplay(std::ostream& err, const std::string& why) {
  err << "strikeline: no display to open a window on (" << why
      << "); run headless with `strikeline --automation` (driver commands on standard input), "
         "`strikeline --bot N` (the bot plays N levels) or `strikeline --screenshot FILE [--script FILE]`\n";
}

// SDL falls back to drawing nowhere when there is no display; a player would see nothing, so
// that counts as none unless SDL_VIDEODRIVER asked for it.
std::string DisplayMissing() {
  const bool asked = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return {};
}

bool DrawsNowhere(const char* driver) {
  const std::string_view name = driver ? driver : "";
  return std::getenv("SDL_VIDEODRIVER") == nullptr && (name == "offscreen" || name == "dummy");
}

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

float PixelsPerPoint(SDL_Window* window, SDL_Renderer* renderer) {
  int points = 0, pixels = 0, h = 0;
  SDL_GetWindowSize(window, &points, &h);
  SDL_GetRendererOutputSize(renderer, &pixels, &h);
  return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

std::string ScreenshotName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string("strikeline-") + stamp + ".png";
}

// The 3D view is drawn at the window's shape but no larger than the reference canvas, then
// stretched over the window: a full-screen 4K window costs what 1280x720 does.
struct ViewSize {
  int width = 0, height = 0;
};
ViewSize ViewSizeFor(SDL_Renderer* renderer) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return {};
  const double shrink = std::min({1.0, 1280.0 / width, 720.0 / height});
  return {std::max(1, static_cast<int>(width * shrink)), std::max(1, static_cast<int>(height * shrink))};
}

void ToggleFullScreen(SDL_Window* window) {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

int RunWindow(LaunchOptions options, std::ostream& err) {
  if (const std::string missing = DisplayMissing(); !missing.empty()) {
    SayNoDisplay(err, missing);
    return 1;
  }
  render::SdlLibraries video(SDL_INIT_VIDEO);
  if (!video.ok()) {
    SayNoDisplay(err, video.error());
    return 1;
  }
  if (DrawsNowhere(SDL_GetCurrentVideoDriver())) {
    SayNoDisplay(err, "only SDL's offscreen video driver is available");
    return 1;
  }
  Window w;
  w.window = SDL_CreateWindow("Strikeline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w.window) {
    SayNoDisplay(err, SDL_GetError());
    return 1;
  }
  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!w.renderer) {
    SayNoDisplay(err, SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w.renderer, &info);
  const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

  std::string audio_error;
  std::unique_ptr<sound::AudioBackend> device;
  if (!options.audio_out && !options.make_audio) {
    device = sound::SdlAudioBackend::Open(&audio_error);
    options.make_audio = [&device] { return std::move(device); };
  }
  engine::SystemLinkOpener browser;
  if (!options.link_opener) options.link_opener = &browser;

  std::string error;
  auto app = Application::Launch(std::move(options), &error);
  if (!app) {
    err << "strikeline: " << error << '\n';
    return 1;
  }
  engine::Engine& engine = app->engine();
  if (!audio_error.empty()) engine.Log("No audio device (" + audio_error + "); the game runs silent");

  render::UiRenderer ui(w.renderer, engine);
  input::PlayerInput& player = app->input();
  player.SetPlayerPresent();  // someone sits at the window from the start
  bool captured = false;
  level::WorldScreen world;
  world.SetPictures(render::LoadWorldPictures(engine.ContentFolder(), [&engine](const std::string& line) { engine.Log(line); }));
  const Uint64 ticks_per_second = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  while (running && !engine.QuitRequested()) {
    const float pixels_per_point = PixelsPerPoint(w.window, w.renderer);
    for (SDL_Event event; SDL_PollEvent(&event);) {
      const input::WindowEvent translated = input::Translate(event, ui.letterbox(), player.bindings(), pixels_per_point);
      if (translated.input) player.Handle(*translated.input);
      switch (translated.request) {
        case input::WindowRequest::Quit: running = false; break;
        case input::WindowRequest::ToggleFullScreen: ToggleFullScreen(w.window); break;
        case input::WindowRequest::Screenshot: {
          const std::string file = ScreenshotName();
          std::string shot_error;
          engine.Log(render::SaveRendererPng(w.renderer, file, &shot_error) ? "Screenshot saved: " + file : shot_error);
          break;
        }
        case input::WindowRequest::None: break;
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    app->Frame(FrameSeconds(last, now, ticks_per_second));
    last = now;
    // Relative mode while the level holds the mouse: look without a pointer reaching the edge.
    if (player.MouseCaptured() != captured) {
      captured = player.MouseCaptured();
      SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    }
    const ViewSize view = ViewSizeFor(w.renderer);
    ui.Draw(player.Feedback(), world.Draw(engine, view.width, view.height));
    SDL_RenderPresent(w.renderer);
    if (!vsync) {
      const double busy = FrameSeconds(now, SDL_GetPerformanceCounter(), ticks_per_second);
      if (busy < kFrameSecondsWithoutVsync) SDL_Delay(static_cast<Uint32>((kFrameSecondsWithoutVsync - busy) * 1000.0));
    }
  }
  return QuitStatus(*app, err);
}

}  // namespace flow
