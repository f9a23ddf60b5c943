// A replay played again headless, and the verdict told.
#include <ostream>

#include "flow/replay_player.h"
#include "flow/run_modes.h"

namespace flow {

int RunReplay(LaunchOptions options, const std::filesystem::path& replay, std::ostream& out, std::ostream& err) {
  // The game's log would bury the verdict; the differences say what matters.
  if (!options.log) options.log = [](const std::string&) {};
  std::string error;
  auto player = ReplayPlayer::Open(replay, std::move(options), &error);
  if (!player) {
    err << "strikeline: cannot replay " << replay.string() << ": " << error << '\n';
    return 1;
  }
  const ReplayVerdict verdict = player->Finish();
  TellVerdict(replay, verdict, out, err);
  return verdict.same() ? 0 : 1;
}

}  // namespace flow
