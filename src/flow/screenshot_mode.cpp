// A screenshot without a display: the driver plays the script, the software renderer draws the
// last frame into memory (a level's 3D view under its widgets, as the window shows it), and it
// is saved as a PNG.
#include <fstream>
#include <ostream>

#include "flow/run_modes.h"
#include "level/world_screen.h"
#include "platform/automation/automation_driver.h"
#include "platform/render/surface_canvas.h"
#include "platform/render/world_pictures.h"

namespace flow {
namespace {

// The reference canvas, unscaled.
constexpr int kWidth = 1280, kHeight = 720;

}  // namespace

int RunScreenshot(LaunchOptions options, const std::filesystem::path& png,
                  const std::optional<std::filesystem::path>& script, std::ostream& out, std::ostream& err) {
  std::ifstream commands;
  if (script) {
    commands.open(*script);
    if (!commands) {
      err << "strikeline: cannot read the script " << script->string() << '\n';
      return 1;
    }
  }
  std::string error;
  auto app = Application::Launch(std::move(options), &error);
  if (!app) {
    err << "strikeline: " << error << '\n';
    return 1;
  }
  engine::Engine& engine = app->engine();
  // The level runs as in the window, with nobody at the keys.
  level::WorldScreen world;
  auto frame = [&](double dt) {
    world.BeforeFrame(engine, {});
    app->Frame(dt);
  };
  automation::AutomationDriver driver(engine, frame);
  app->ExposeTo(driver);
  if (script) driver.Run(commands, out);
  // The first scene is loaded in the first frame.
  if (engine.frame() == 0) frame(1.0 / 60.0);

  auto canvas = render::SurfaceCanvas::Create(engine, kWidth, kHeight, &error);
  if (!canvas) {
    err << "strikeline: " << error << '\n';
    return 1;
  }
  world.SetPictures(render::LoadWorldPictures(engine.ContentFolder(), [&engine](const std::string& line) { engine.Log(line); }));
  canvas->Draw({}, world.Draw(engine, kWidth, kHeight));
  if (!render::SavePng(canvas->surface(), png, &error)) {
    err << "strikeline: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace flow
