// A screenshot without a display: the driver plays the script, the software renderer draws the
// last frame into memory (a level's 3D view under its widgets, as the window shows it), and it
// is saved as a PNG.
#include <fstream>
#include <ostream>

#include "flow/frame_capture.h"
#include "flow/run_modes.h"
#include "platform/automation/automation_driver.h"

namespace flow {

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
  options.recorded_by = "screenshot";
  std::string error;
  auto app = Application::Launch(std::move(options), &error);
  if (!app) {
    err << "strikeline: " << error << '\n';
    return 1;
  }
  auto capture = FrameCapture::Create(*app, &error);
  if (!capture) {
    err << "strikeline: " << error << '\n';
    return 1;
  }
  automation::AutomationDriver driver(app->engine(), [&capture](double dt) { capture->Frame(dt); });
  app->ExposeTo(driver);
  if (script) driver.Run(commands, out);
  // The first scene is loaded in the first frame.
  if (app->engine().frame() == 0) capture->Frame(1.0 / 60.0);

  if (!render::SavePng(capture->Draw().surface(), png, &error)) {
    err << "strikeline: " << error << '\n';
    return 1;
  }
  capture.reset();
  return QuitStatus(*app, err);
}

}  // namespace flow
