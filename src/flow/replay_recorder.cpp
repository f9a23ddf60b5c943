/*
 * Writes one run out as a replay while it happens: a header describing the launch, a line for each
 * finished frame, and an end line. Inputs and events gather in pending_ until FrameDone writes
 * them with the frame's duration, or Finish moves the leftovers into the end line. The three line
 * builders share chain_, so lines are built in the order they are written.
 */
#include "flow/replay_recorder.h"

#include <cerrno>
#include <system_error>

#include "flow/application.h"
#include "flow/frame_capture.h"
#include "platform/replay/replay_digests.h"
#include "platform/replay/replay_profile.h"
#include "platform/version.h"

namespace flow {

std::unique_ptr<ReplayRecorder> ReplayRecorder::Start(Application& app, const LaunchOptions& options,
                                                      const std::filesystem::path& file, std::string* error) {
  replay::Header header;
  header.game = std::string(platform::GameVersion());
  header.recordedBy = options.recorded_by;
  header.seed = options.seed;
  header.loadFrames = options.load_frames < 0 ? 0 : options.load_frames;
  header.playerPresent = app.input().PlayerPresent();
  // Digested before the file is opened, so content that cannot be read leaves a replay already at
  // that path untouched.
  const auto content = replay::ContentDigest(app.engine().ContentFolder(), error);
  if (!content) return nullptr;
  header.content = *content;
  header.startProfile = replay::ProfileJson(app.prefs().Entries());
  header.profile = replay::ProfileDigest(header.startProfile);

  auto recorder = std::unique_ptr<ReplayRecorder>(new ReplayRecorder(app, file));
  recorder->out_.open(file, std::ios::binary | std::ios::trunc);
  if (!recorder->out_) {
    // errno is captured first, before building the message can change it.
    std::error_code ec(errno, std::generic_category());
    *error = "cannot write the replay " + file.string() + ": " + ec.message();
    return nullptr;
  }
  recorder->Write(replay::HeaderLine(header, recorder->chain_));
  if (!recorder->out_) {
    *error = "cannot write the replay " + file.string();
    return nullptr;
  }
  return recorder;
}

void ReplayRecorder::Write(const std::string& line) {
  if (!out_) return;
  // Line by line, so a run that is killed leaves every frame it finished.
  out_ << line << '\n' << std::flush;
  if (!out_) app_.engine().Log("The replay " + file_.string() + " could not be written on; it ends here, unfinished");
}

void ReplayRecorder::Input(const replay::Input& input) {
  if (!finished_) pending_.inputs.push_back(input);
}

void ReplayRecorder::Event(const std::string& name, const replay::Json& params) {
  if (!finished_) pending_.events.push_back(replay::EventJson(name, params));
}

void ReplayRecorder::FrameDone(double dt) {
  if (finished_) return;
  // Raised before the line is made and never reset, so the end line's frame count equals the last
  // frame's number.
  pending_.number += 1;
  pending_.dt = dt;
  Write(replay::FrameLine(pending_, chain_));
  pending_.inputs.clear();
  pending_.events = replay::Json::array();
}

void ReplayRecorder::Finish() {
  if (finished_) return;
  // Set before the last frame is drawn: whatever that drawing reports is ignored, and a failed
  // digest still leaves the recorder finished.
  finished_ = true;
  replay::End end;
  end.frames = pending_.number;
  end.inputs = std::move(pending_.inputs);
  end.events = std::move(pending_.events);
  end.profile = replay::ProfileJson(app_.prefs().Entries());
  std::string error;
  end.frameHash = DrawnFrameDigest(app_, &error);
  if (end.frameHash.empty()) {
    app_.engine().Log("The replay " + file_.string() + " has no end: the last frame could not be drawn (" + error + ")");
    return;
  }
  Write(replay::EndLine(end, chain_));
}

}  // namespace flow
