/*
 * Owns the SDL window and renderer and puts the game's frames on them. Open creates both or
 * explains on the error stream why it cannot; Show then ties the window to an engine and must come
 * before Geometry, Draw or SaveScreenshot, which use what it sets. Each Draw renders the 3D view,
 * the widgets and any overlay, presents them, and paces the loop itself when the renderer has no
 * vsync.
 */
#include "flow/game_window.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string_view>

#include "flow/frame_pacing.h"
#include "platform/engine/engine.h"
#include "platform/render/surface_canvas.h"
#include "platform/render/world_pictures.h"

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
  // A driver named in SDL_VIDEODRIVER is taken as a deliberate choice, so the display variables
  // are not consulted.
  const bool asked = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return {};
}

// Works on the driver SDL actually picked, so it can be asked only after video has started. A null
// name counts as a real driver.
bool DrawsNowhere(const char* driver) {
  const std::string_view name = driver ? driver : "";
  return std::getenv("SDL_VIDEODRIVER") == nullptr && (name == "offscreen" || name == "dummy");
}

// Local time to the second, with no folder, so the file lands in the working directory.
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
  // A failed query or an empty output gives 0 by 0, which also keeps zero out of the divisions
  // below.
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return {};
  // The tighter side decides, and 1.0 prevents enlarging: 2560x1440 gives 0.5 and a 1280x720 view,
  // while 800x600 stays as it is.
  const double shrink = std::min({1.0, 1280.0 / width, 720.0 / height});
  // A very flat window could round down to nothing: 5000x1 shrinks by 0.256, and its height is
  // held at 1.
  return {std::max(1, static_cast<int>(width * shrink)), std::max(1, static_cast<int>(height * shrink))};
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(std::ostream& err) {
  if (const std::string missing = DisplayMissing(); !missing.empty()) {
    SayNoDisplay(err, missing);
    return nullptr;
  }
  // Owned from the start, so each early return below also destroys whatever has been created so
  // far.
  auto w = std::unique_ptr<GameWindow>(new GameWindow);
  if (!w->video_.ok()) {
    SayNoDisplay(err, w->video_.error());
    return nullptr;
  }
  if (DrawsNowhere(SDL_GetCurrentVideoDriver())) {
    SayNoDisplay(err, "only SDL's offscreen video driver is available");
    return nullptr;
  }
  w->window_ = SDL_CreateWindow("Strikeline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    SayNoDisplay(err, SDL_GetError());
    return nullptr;
  }
  // Hardware with vsync is tried first; the software renderer is the fallback, and only when that
  // fails too is there no window.
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    SayNoDisplay(err, SDL_GetError());
    return nullptr;
  }
  // Asks what the renderer really provides, not what was requested. If the query fails, the zeroed
  // flags leave vsync off and Draw does the waiting.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w->renderer_, &info);
  w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return w;
}

// Goes from dependents to owners: textures, renderer, window. The null tests cover a window that
// Open gave up on halfway.
GameWindow::~GameWindow() {
  ui_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void GameWindow::Show(engine::Engine& engine) {
  engine_ = &engine;
  ui_ = std::make_unique<render::UiRenderer>(renderer_, engine);
  world_.SetPictures(render::LoadWorldPictures(engine.ContentFolder(), [&engine](const std::string& line) { engine.Log(line); }));
}

input::WindowGeometry GameWindow::Geometry() const {
  int points = 0, pixels = 0, h = 0, pixels_h = 0;
  SDL_GetWindowSize(window_, &points, &h);
  SDL_GetRendererOutputSize(renderer_, &pixels, &pixels_h);
  input::WindowGeometry geometry;
  geometry.letterbox = ui_->letterbox();
  // On a high-density display 1280 points may be 2560 pixels, giving 2.0. The ratio comes from the
  // widths alone and falls back to 1 when either is unknown.
  geometry.pixelsPerPoint = points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
  geometry.width = pixels;
  geometry.height = pixels_h;
  return geometry;
}

void GameWindow::Draw(const render::PointerFeedback& pointer, Uint64 frame_began,
                      const std::function<void(render::UiRenderer&)>& overlay) {
  const ViewSize view = ViewSizeFor(renderer_);
  // The world is rendered before the widgets because its picture is an argument of their drawing.
  // The overlay comes last, on top, but before the frame is presented.
  ui_->Draw(pointer, world_.Draw(*engine_, view.width, view.height));
  if (overlay) overlay(*ui_);
  SDL_RenderPresent(renderer_);
  // With vsync the present call already waits for the display, and a second wait would slow the
  // game.
  if (vsync_) return;
  const double busy = FrameSeconds(frame_began, SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency());
  // A frame that took 10 ms leaves about 6.67, cut to a 6 ms wait. Frames at or over a 60th of a
  // second do not wait, and the test keeps the unsigned cast from seeing a negative number.
  if (busy < kFrameSecondsWithoutVsync) SDL_Delay(static_cast<Uint32>((kFrameSecondsWithoutVsync - busy) * 1000.0));
}

void GameWindow::ToggleFullScreen() {
  // Reads the state from SDL instead of keeping a flag, so it cannot drift from what the window
  // really is.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::CaptureMouse(bool captured) {
  // Repeated requests for the same state return here, so callers may ask every frame without
  // switching SDL's mode again.
  if (captured == captured_) return;
  captured_ = captured;
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void GameWindow::SaveScreenshot() {
  const std::string file = ScreenshotName();
  std::string error;
  // Success and failure both end as one line in the engine's log; nothing is returned to the
  // caller.
  engine_->Log(render::SaveRendererPng(renderer_, file, &error) ? "Screenshot saved: " + file : error);
}

}  // namespace flow
