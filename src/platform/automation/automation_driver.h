#pragma once
// The automation driver: the game played headless by QA scripts, content checks and replays.
// One JSON object per input line, exactly one JSON object per line in answer, in order; the
// words of its commands and answers are stable (add new ones, never change an existing one).
//
// Parts of the game that are not the engine (ads, analytics, sound, the shooter kits) add their
// own commands and state entries here rather than the driver knowing them.
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/command.h"

namespace engine {
class Behaviour;
class Engine;
class GameObject;
}

namespace automation {

// Answers one command: the fields of the answer besides "ok" (an object), or throws
// CommandError. A failed command must change nothing, so read every argument before acting.
using CommandHandler = std::function<Json(const Command& command)>;
// One entry of the "state" answer.
using StateEntry = std::function<Json()>;
// Runs one frame of that many unscaled seconds.
using FrameRunner = std::function<void(double unscaled_seconds)>;

// What a replay of a driver session keeps of a command. A command that changes the game by
// itself (set_pref, click, ad_close) is kept and run again on playback. One that only reads
// (get, state), or whose whole effect reaches the game as frames or as the player's input events
// (step, tap), keeps nothing of its own: the replay holds those frames and events instead.
enum class InReplay { Command, Nothing };

class AutomationDriver {
 public:
  // `frame` runs one frame of the application; by default the engine's own step.
  explicit AutomationDriver(engine::Engine& engine, FrameRunner frame = {});

  // --- extension seam
  // Adds a command. Throws std::invalid_argument for a name already taken: a command keeps
  // one meaning. The names the driver reserves for other parts (events, ads, ad_finish,
  // ad_close, catalog, kit) answer "not available yet" until someone adds them.
  void AddCommand(std::string name, CommandHandler handler, InReplay kept = InReplay::Command);
  // Hears every command carried out that a replay keeps, after it succeeded.
  void SetReplayListener(std::function<void(const Json& command)> listener) { replay_listener_ = std::move(listener); }
  // Adds an entry to the "state" answer under `key`; throws std::invalid_argument when taken.
  void AddState(std::string key, StateEntry entry);

  // --- running
  // The answer to one input line, as one line of JSON (no newline).
  std::string Handle(std::string_view line);
  // Answers every line of `in` on `out` until the end of input or a "quit" command.
  void Run(std::istream& in, std::ostream& out);
  // A "quit" command was answered.
  bool quit() const { return quit_; }

  engine::Engine& engine() const { return engine_; }

 private:
  Json Dispatch(const Json& request);
  void RegisterBuiltIns();

  // built-in commands
  Json Step(const Command& c);
  Json RunUntil(const Command& c);
  Json SetTimeScale(const Command& c);
  Json Click(const Command& c);
  Json Call(const Command& c);
  Json SetSlider(const Command& c);
  Json Key(const Command& c);
  Json Get(const Command& c);
  Json Prefs(const Command& c);
  Json SetPref(const Command& c);
  Json Log(const Command& c);
  Json State(const Command& c);
  Json Quit(const Command& c);

  Json FrameSummary() const;
  static const engine::Behaviour& ChosenBehaviour(const engine::GameObject& object, const Command& c);

  engine::Engine& engine_;
  FrameRunner frame_;
  struct Registered {
    CommandHandler handler;
    InReplay kept;
  };
  std::map<std::string, Registered, std::less<>> commands_;
  std::function<void(const Json&)> replay_listener_;
  std::vector<std::pair<std::string, StateEntry>> state_;  // in the order added
  bool quit_ = false;
};

}  // namespace automation
