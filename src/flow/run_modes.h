#pragma once
// The ways the game runs, as the command line chooses them. Each returns the exit status.
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "flow/application.h"

namespace flow {

// The exit status of a run that ended: 0, or 1 with one line on `err` when the final save failed.
int QuitStatus(Application& app, std::ostream& err);

// The game headless, played by driver commands read from `in`; answers go to `out`, and a launch
// that is refused is told on `err` in one line (status 1).
int RunAutomation(LaunchOptions options, std::istream& in, std::ostream& out, std::ostream& err);

// The game in a window, played with mouse and keyboard, heard on the audio device. Without a
// display: one line on `err` naming the headless ways to run the game (status 1).
int RunWindow(LaunchOptions options, std::ostream& err);

// The game headless: runs the driver commands of `script` (none: one frame), then saves the last
// frame, drawn in memory, as a PNG. Answers go to `out`; a refusal is one line on `err` (status 1).
int RunScreenshot(LaunchOptions options, const std::filesystem::path& png,
                  const std::optional<std::filesystem::path>& script, std::ostream& out, std::ostream& err);

// A replay played again headless (replay_player.h): one line on `out` when it is the recorded run
// (status 0), else the differences on `err` (status 1); a replay that cannot be played is one
// line on `err` saying why (status 1).
int RunReplay(LaunchOptions options, const std::filesystem::path& replay, std::ostream& out, std::ostream& err);

// A replay played again in a window to be watched: Space pauses, 1, 2 and 4 play it at that many
// times its speed, the right arrow steps a frame while paused, Escape or closing the window ends
// it. The verdict is shown at the end and told as RunReplay tells it.
int WatchReplay(LaunchOptions options, const std::filesystem::path& replay, std::ostream& out, std::ostream& err);

}  // namespace flow
