/*
 * Plays the game headless from driver commands and turns the closing of a run into an exit status,
 * 1 when the progress could not be saved.
 */
#include "flow/run_modes.h"

#include <istream>
#include <ostream>

#include "platform/automation/automation_driver.h"

namespace flow {

int RunAutomation(LaunchOptions options, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string error;
  auto app = Application::Launch(std::move(options), &error);
  if (!app) {
    err << "strikeline: " << error << '\n';
    return 1;
  }
  // The driver steps whole application frames through this callback, not the engine alone.
  automation::AutomationDriver driver(app->engine(), [&app](double dt) { app->Frame(dt); });
  app->ExposeTo(driver);
  driver.Run(in, out);
  return QuitStatus(*app, err);
}

int QuitStatus(Application& app, std::ostream& err) {
  if (const auto failure = app.Close()) {
    err << "strikeline: progress can't be saved: " << *failure << '\n';
    return 1;
  }
  return 0;
}

}  // namespace flow
