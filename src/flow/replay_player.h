#pragma once
// Plays a replay again (platform/replay/replay_file.h). The game is launched as it was recorded:
// the same version, content, seed, load frames and starting profile, in a profile folder of its
// own that is removed afterwards. Then each frame's inputs are given as they came (input events
// through the player's input, driver commands through a driver) and the frame runs with its
// recorded time. What the run logs, the profile it leaves and the frame it ends on are compared
// with the recording's.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "flow/application.h"
#include "platform/replay/replay_file.h"
#include "platform/temporary_folder.h"

namespace automation {
class AutomationDriver;
}

namespace flow {

struct ReplayVerdict {
  std::uint64_t frames = 0;      // played
  std::size_t events = 0;        // logged on playback
  std::size_t profileKeys = 0;   // in the profile it left
  std::string frameHash;         // of the frame it ended on
  // Where the playback was not the recorded run, the first divergence of events first; empty
  // when it was the same.
  std::vector<std::string> differences;
  bool same() const { return differences.empty(); }
};

class ReplayPlayer {
 public:
  // Reads and checks the whole replay, then launches the game for it. Nothing, with `*error`
  // set, when it cannot be played: a line not as recorded (named), another version of the game,
  // other content, or, when `options.profile` is given, a profile there that is not the one the
  // replay started from (that folder is only read). From `options` come the content, the sound's
  // way out and the log; everything else comes from the replay.
  static std::unique_ptr<ReplayPlayer> Open(const std::filesystem::path& file, LaunchOptions options,
                                            std::string* error);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  const replay::Header& header() const { return replay_.header; }
  std::uint64_t FrameCount() const { return replay_.frames.size(); }
  std::uint64_t FramesPlayed() const { return played_; }
  bool AtEnd() const { return played_ == replay_.frames.size(); }
  // The recorded time of the next frame (0 at the end).
  double NextFrameSeconds() const;

  // The next recorded frame: its inputs, then the frame itself.
  void PlayFrame();
  // Plays what is left, then what came after the last frame, and compares the end (once: later
  // calls give the same verdict).
  ReplayVerdict Finish();
  // The differences found so far.
  const std::vector<std::string>& differences() const { return differences_; }

  Application& app() { return *app_; }

 private:
  ReplayPlayer() = default;
  void Give(const std::vector<replay::Input>& inputs, const std::string& when);
  void CompareEvents(const replay::Json& recorded, const std::string& when);

  replay::Replay replay_;
  std::unique_ptr<platform::TemporaryFolder> profile_folder_;  // removed after the application
  std::unique_ptr<Application> app_;
  std::unique_ptr<automation::AutomationDriver> driver_;
  std::uint64_t played_ = 0;
  replay::Json logged_ = replay::Json::array();  // events logged since the last comparison
  std::size_t events_ = 0;
  bool events_diverged_ = false;
  bool finished_ = false;
  std::vector<std::string> differences_;
  ReplayVerdict verdict_;  // once finished
};

// The verdict as the replay modes tell it: one line on `out` for the recorded run, else the
// differences on `err`, one a line.
void TellVerdict(const std::filesystem::path& file, const ReplayVerdict& verdict, std::ostream& out, std::ostream& err);

}  // namespace flow
