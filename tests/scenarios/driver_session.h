#pragma once
// The game as a QA script drives it: one JSON command in, one JSON answer out. A session runs the
// real application in this process (fast, and watched by the sanitizers); a driver process runs
// the real executable as a child, so that a relaunch or a SIGKILL is the real thing.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace automation {
class AutomationDriver;
}
namespace engine {
class Engine;
}
namespace flow {
class Application;
class FrameCapture;
}
namespace render {
class SurfaceCanvas;
}

namespace scenario {

using Json = nlohmann::json;

// The shipped content of this checkout.
std::filesystem::path ShippedContent();

struct LaunchSettings {
  std::filesystem::path profile;
  std::filesystem::path content = ShippedContent();
  std::uint32_t seed = 1;
  int loadFrames = 5;
  std::optional<std::filesystem::path> audioOut = std::nullopt;  // the mix written to this WAV (in this process)
  bool drawn = false;  // in this process: frames can be drawn as the window would (Draw())
  std::optional<std::filesystem::path> record = std::nullopt;  // in this process: a replay written there
};

class Driver {
 public:
  virtual ~Driver() = default;
  // The answer to `command`, whatever it says.
  virtual Json Send(const Json& command) = 0;
  // The answer to `command`, which must be ok: a failure is reported with the command and its error.
  Json Ok(const Json& command);
  // The answer to `command`, which must fail: its error message.
  std::string Error(const Json& command);
};

// The application and its driver in this process.
class GameSession : public Driver {
 public:
  explicit GameSession(const LaunchSettings& settings);
  ~GameSession() override;
  Json Send(const Json& command) override;
  // The lines the game logged (they are not printed, to keep test output readable).
  const std::vector<std::string>& logLines() const { return log_; }
  // The running game's engine, for checks the driver's answers do not cover (screen geometry).
  engine::Engine& engine();
  flow::Application& app() { return *app_; }
  // The current frame drawn as the window shows it (launched with `drawn`).
  render::SurfaceCanvas& Draw();

 private:
  std::vector<std::string> log_;
  std::unique_ptr<flow::Application> app_;
  std::unique_ptr<flow::FrameCapture> capture_;
  std::unique_ptr<automation::AutomationDriver> driver_;
};

// The strikeline executable as a child process, spoken to through pipes (no shell).
class DriverProcess : public Driver {
 public:
  explicit DriverProcess(const LaunchSettings& settings);
  ~DriverProcess() override;  // kills the child if it still runs
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  Json Send(const Json& command) override;
  // Sends "quit" and waits: the exit status, or -1 when the child did not exit normally.
  int Quit();
  // Ends the child with SIGKILL, as a crash or a pulled plug would, and reaps it.
  void Kill();
  // The child's resident memory in KiB, from /proc (0 when unknown).
  long ResidentKiB() const;

 private:
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string pending_;  // read but not yet answered
};

}  // namespace scenario
