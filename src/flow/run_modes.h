#pragma once
// The ways the game runs, as the command line chooses them. Each returns the exit status.
#include <iosfwd>

#include "flow/application.h"

namespace flow {

// The game headless, played by driver commands read from `in`; answers go to `out`, and a launch
// that is refused is told on `err` in one line (status 1).
int RunAutomation(LaunchOptions options, std::istream& in, std::ostream& out, std::ostream& err);

// Until the window exists: tells the headless ways to run the game (status 1).
int RunWithoutWindow(std::ostream& err);

}  // namespace flow
