#pragma once
// Writes a replay of one run as it goes (the format: platform/replay/replay_file.h): the header
// when the application starts, one line when each frame has run, the end line when the run ends.
// The application hands it what reached the game: the player's input events, the driver
// commands a replay keeps, writes to the profile from outside the game (the bot's level choice),
// and the analytics events as they are logged.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/replay/replay_file.h"

namespace flow {

class Application;
struct LaunchOptions;

class ReplayRecorder {
 public:
  // Writes the header of `app` as launched, before its first frame, to `file` (replacing it).
  // Nothing, with `*error` set, when the file cannot be written or the content cannot be read.
  static std::unique_ptr<ReplayRecorder> Start(Application& app, const LaunchOptions& options,
                                               const std::filesystem::path& file, std::string* error);

  void Input(const replay::Input& input);
  void Event(const std::string& name, const replay::Json& params);
  // A frame of `dt` has run, with what came in since the last.
  void FrameDone(double dt);
  // The end line: what came after the last frame, the profile and the frame as drawn now. Once
  // finished, nothing more is written.
  void Finish();

 private:
  ReplayRecorder(Application& app, std::filesystem::path file) : app_(app), file_(std::move(file)) {}
  void Write(const std::string& line);

  Application& app_;
  std::filesystem::path file_;
  std::ofstream out_;
  replay::LineChain chain_;
  replay::Frame pending_;  // what came in since the last frame
  bool finished_ = false;
};

}  // namespace flow
