#pragma once
// The first level's hints for a new player, one at a time over the view, each until the player
// has done what it asks: walk, look round, fire, reload (the steps and their words are the
// scene's). A hint is written for the device the player used last, naming the keys he has bound
// ("{reload}" is the reload key's label), and is written again when either changes.
//
// It only watches what the level played (LevelWorld::PlayedControls) and touches nothing of the
// level's rules: the clock, the enemies, the outcome and the pay are the same with or without it.
// Done or skipped (its button, or the skip key), it hides and the profile remembers
// (profile/tutorial_seen.h); the object carrying it starts hidden unless the hints are due.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"
#include "platform/engine/widgets.h"
#include "platform/input/keys.h"

namespace input {
class KeyBindings;
}

namespace level {

class LevelWorld;

struct TutorialStep {
  REFLECTED_TYPE(TutorialStep)
  REFLECTED_FIELD(std::string, action);         // what the player must do: one of TutorialHints::Actions()
  REFLECTED_FIELD(std::string, keyboardMouse);  // the hint on each device; "{fire}" is the key bound to fire
  REFLECTED_FIELD(std::string, controller);
  REFLECTED_FIELD(std::string, touch);          // a finger has no keys: this one names what is drawn
};

class TutorialHints : public engine::Behaviour {
  REFLECTED_TYPE(TutorialHints)
 public:
  TutorialHints();

  REFLECTED_FIELD(std::vector<TutorialStep>, steps);  // in the order shown
  REFLECTED_FIELD(engine::Ref<engine::Text>, hint);   // where the step's words go
  REFLECTED_FIELD(std::int32_t, story) = 0;           // the level the hints belong to
  REFLECTED_FIELD(std::int32_t, level) = 0;
  REFLECTED_FIELD(float, moveSeconds) = 0.5f;  // game-clock time walking that counts as having walked
  REFLECTED_FIELD(float, lookDegrees) = 20;    // and the turn, up, down and round, that counts as a look

  // The player is done with the hints: hidden, and not shown again.
  REFLECTED_METHOD(void, Skip, ());

  // What a step can ask of the player.
  static const std::vector<std::string_view>& Actions();
  // `text` with each "{action}" mark replaced by the label of that action's first key of
  // `family` (nothing when no family: a finger's hint); a mark of no known action stays as it is.
  static std::string Written(std::string_view text, const input::KeyBindings& keys,
                             std::optional<input::KeyFamily> family);
  // The "{action}" marks in `text`, in order.
  static std::vector<std::string> Marks(std::string_view text);

  // The step shown now; nothing once done, skipped or not due.
  std::optional<std::size_t> StepShown() const;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool Watch(const TutorialStep& step);
  void ShowStep();
  void Finish();

  std::size_t at_ = 0;
  bool running_ = false;
  float walked_ = 0;   // seconds walked during this step
  float turned_ = 0;   // degrees looked during this step
  std::optional<std::pair<float, float>> last_look_;  // yaw and pitch a frame ago
  std::uint64_t watched_frame_ = 0;  // the last played frame looked at
  std::uint32_t written_keys_ = 0;   // the bindings' version the hint was written from
  std::uint32_t written_device_ = 0;  // and the device's
  std::size_t written_step_ = 0;
  engine::Ref<LevelWorld> world_;
};

}  // namespace level
