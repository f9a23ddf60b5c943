/*
 * Carries JSON commands to the game and brings back its answers by two routes, a direct call into
 * an application in this process or one line of text each way over pipes to a child. Both routes
 * meet in Send, on which Ok and Error build their checks. The child route turns a lost game into
 * an ordinary failed answer, so callers see one answer shape whichever route they use. Commands go
 * strictly one at a time, since answers carry nothing here that matches them to a command.
 */
#include "scenarios/driver_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

#include "flow/application.h"
#include "flow/frame_capture.h"
#include "platform/automation/automation_driver.h"

extern char** environ;

namespace scenario {

std::filesystem::path ShippedContent() { return std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content"; }

// An answer without an "ok" field counts as a failure here, and as a success in Error, so a
// malformed answer fails either check. EXPECT_EQ does not stop the test, and the answer is still
// returned.
Json Driver::Ok(const Json& command) {
  Json answer = Send(command);
  EXPECT_EQ(answer.value("ok", false), true) << command.dump() << " -> " << answer.dump();
  return answer;
}

std::string Driver::Error(const Json& command) {
  const Json answer = Send(command);
  EXPECT_EQ(answer.value("ok", true), false) << command.dump() << " -> " << answer.dump();
  return answer.value("error", std::string());
}

// --- in this process --------------------------------------------------------------------

GameSession::GameSession(const LaunchSettings& settings) {
  flow::LaunchOptions options;
  options.profile = settings.profile;
  options.content = settings.content;
  options.seed = settings.seed;
  options.load_frames = settings.loadFrames;
  // Set before Launch so that lines logged during the launch are kept too. The callback holds this
  // session's address.
  options.log = [this](const std::string& line) { log_.push_back(line); };
  options.audio_out = settings.audioOut;
  options.record = settings.record;
  std::string error;
  app_ = flow::Application::Launch(std::move(options), &error);
  if (!app_) throw std::runtime_error("the game did not launch: " + error);
  if (settings.drawn) {
    capture_ = flow::FrameCapture::Create(*app_, &error);
    if (!capture_) throw std::runtime_error("no frames can be drawn: " + error);
  }
  // The driver advances the game only through this callback, so a drawn session sends every driver
  // frame through the capture instead of straight to the application.
  driver_ = std::make_unique<automation::AutomationDriver>(app_->engine(), [this](double dt) {
    if (capture_) capture_->Frame(dt);
    else app_->Frame(dt);
  });
  app_->ExposeTo(*driver_);
}

GameSession::~GameSession() {
  // Users go before what they use: the driver holds the application's engine and the capture was
  // made from the application. log_ is still alive while the application shuts down.
  driver_.reset();
  capture_.reset();
  app_.reset();
}

render::SurfaceCanvas& GameSession::Draw() {
  if (!capture_) throw std::logic_error("the session was launched without drawn frames");
  return capture_->Draw();
}

Json GameSession::Send(const Json& command) { return Json::parse(driver_->Handle(command.dump())); }

engine::Engine& GameSession::engine() { return app_->engine(); }

// --- as a child process -----------------------------------------------------------------

DriverProcess::DriverProcess(const LaunchSettings& settings) {
  signal(SIGPIPE, SIG_IGN);  // a child that died must show as a failed write, not end the tests
  int in[2], out[2];
  // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 below
  // lose that flag and survive as its stdin and stdout.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // audioOut, drawn and record are not passed on. The list is complete before argv takes pointers
  // into its strings, and must outlive the spawn call.
  const std::vector<std::string> args{STRIKELINE_BINARY,
                                      "--automation",
                                      "--profile",
                                      settings.profile.string(),
                                      "--content",
                                      settings.content.string(),
                                      "--seed",
                                      std::to_string(settings.seed),
                                      "--load-frames",
                                      std::to_string(settings.loadFrames)};
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, STRIKELINE_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // While this process held the write end, a read after the child's death would wait forever
  // instead of reporting end of file.
  close(out[1]);
  to_child_ = in[1];
  from_child_ = out[0];
  if (spawned != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + std::string(STRIKELINE_BINARY));
  }
}

DriverProcess::~DriverProcess() {
  if (pid_ > 0) Kill();
  if (to_child_ >= 0) close(to_child_);
  if (from_child_ >= 0) close(from_child_);
}

Json DriverProcess::Send(const Json& command) {
  const std::string line = command.dump() + "\n";
  // A pipe may take only part of a long line, so writing resumes at the first unsent byte.
  for (std::size_t sent = 0; sent < line.size();) {
    const ssize_t n = write(to_child_, line.data() + sent, line.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Json{{"ok", false}, {"error", "the game is gone (write failed)"}};
    sent += static_cast<std::size_t>(n);
  }
  for (;;) {
    // Looks for a whole line before reading, as one read can end mid-line or run past it. With
    // "{}\n{" pending, "{}" is returned and "{" stays for the next call.
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      const std::string answer = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return Json::parse(answer);
    }
    char buffer[65536];
    const ssize_t n = read(from_child_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Json{{"ok", false}, {"error", "the game is gone (no answer)"}};
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

int DriverProcess::Quit() {
  // The answer is ignored because the child may exit without giving one.
  Send(Json{{"cmd", "quit"}});
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // The child is reaped and its number may be reused, so the destructor must no longer signal it.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DriverProcess::Kill() {
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

long DriverProcess::ResidentKiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

}  // namespace scenario
