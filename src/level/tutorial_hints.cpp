/*
 * Walks a new player through a list of steps, moving on when the controls and view of the played
 * frames show that the current one was done. The first frame decides whether the hints run at all;
 * after that each frame watches first and then writes, so a finished step gives way to the next at
 * once. The position in the list and the walked and turned totals are the shared state. Running
 * out of steps and skipping end the same way, in Finish.
 */
#include "level/tutorial_hints.h"

#include <cmath>

#include "level/game_controller.h"
#include "level/level_world.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/game_object.h"
#include "platform/input/device_in_use.h"
#include "platform/input/key_bindings.h"
#include "profile/tutorial_seen.h"

namespace level {
namespace {

const auto kTutorialHints = engine::Register<TutorialHints>("TutorialHints");

// A walk or a strafe held past a stick's or a finger's wobble.
constexpr float kWalking = 0.1f;

void RegisterTutorialStep() {
  // The static's initialiser runs once, however many TutorialHints are constructed, so the record
  // is registered a single time.
  static const bool registered = [] {
    engine::RegisterRecord<TutorialStep>("TutorialStep");
    return true;
  }();
  (void)registered;
}

}  // namespace

// Registered by the constructor, which the scene loader runs before it reads the steps.
TutorialHints::TutorialHints() { RegisterTutorialStep(); }

const std::vector<std::string_view>& TutorialHints::Actions() {
  static const std::vector<std::string_view> actions = {"move", "look", "fire", "reload"};
  return actions;
}

std::vector<std::string> TutorialHints::Marks(std::string_view text) {
  std::vector<std::string> marks;
  // The search resumes just after the opening brace, so "{a{b}" gives both "a{b" and "b". Written
  // resumes after the closing brace and sees only the first.
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    marks.emplace_back(text.substr(open + 1, close - open - 1));
  }
  return marks;
}

std::string TutorialHints::Written(std::string_view text, const input::KeyBindings& keys,
                                   std::optional<input::KeyFamily> family) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', from)) {
    const std::size_t close = text.find('}', open);
    // An opening brace without a closing one ends the search, and the append after the loop copies
    // the rest unchanged.
    if (close == std::string_view::npos) break;
    const std::string_view action = text.substr(open + 1, close - open - 1);
    out.append(text.substr(from, open - from));
    if (!keys.Has(action)) out.append(text.substr(open, close - open + 1));
    else if (family) out.append(keys.HintOf(action, *family));
    from = close + 1;
  }
  out.append(text.substr(from));
  return out;
}

std::optional<std::size_t> TutorialHints::StepShown() const {
  if (!running_ || at_ >= steps.size()) return std::nullopt;
  return at_;
}

void TutorialHints::OnFirstFrame() {
  const GameController* controller = engine().FindBehaviour<GameController>();
  // LevelToPlay counts from 1 and level from 0: LevelToPlay 1 matches level 0.
  const bool here = controller && controller->lastStoryIndex == story && controller->LevelToPlay - 1 == level;
  running_ = here && !steps.empty() && TutorialDue(engine().Prefs());
  // Hiding here leaves the profile alone, so hints that belong to another level stay due.
  if (!running_) {
    object().SetActive(false);
    return;
  }
  ShowStep();
}

void TutorialHints::OnFrame() {
  if (!running_) return;
  if (at_ < steps.size() && Watch(steps[at_])) {
    ++at_;
    // Cleared so that walking or turning during one step doesn't count towards a later one.
    walked_ = turned_ = 0;
  }
  if (at_ >= steps.size()) return Finish();
  ShowStep();
}

bool TutorialHints::Watch(const TutorialStep& step) {
  LevelWorld* world = RunningWorld(engine(), world_);
  if (!world || !world->Ready()) return false;
  const std::pair<float, float> look{world->PlayerYaw(), world->PlayerPitch()};
  // A played frame counts once: number 0 means none yet, and a number already watched means
  // nothing was played since.
  const bool played = world->PlayedFrame() != 0 && world->PlayedFrame() != watched_frame_;
  if (played) {
    watched_frame_ = world->PlayedFrame();
    if (last_look_)
      turned_ += std::abs(std::remainder(look.first - last_look_->first, 360.0f)) + std::abs(look.second - last_look_->second);
  }
  // Kept up even when no new frame was played, so a view that changed meanwhile isn't added to the
  // turn later.
  last_look_ = look;
  if (!played) return false;
  const world::PlayerControls& c = world->PlayedControls();
  if (step.action == "move") {
    if (std::abs(c.forward) > kWalking || std::abs(c.strafe) > kWalking) walked_ += engine().deltaTime();
    return walked_ >= moveSeconds;
  }
  if (step.action == "look") return turned_ >= lookDegrees;
  if (step.action == "fire") return c.fire;
  if (step.action == "reload") return c.reload;
  return false;  // the content checker refuses any other
}

void TutorialHints::ShowStep() {
  engine::Text* text = hint.get();
  const auto* keys = engine().services().Get<input::KeyBindings>();
  if (!text || !keys || at_ >= steps.size()) return;
  const auto* devices = engine().services().Get<input::DeviceInUse>();
  const input::Device device = devices ? devices->device() : input::Device::KeyboardMouse;
  const std::uint32_t device_version = devices ? devices->version() : 0;
  // The words are rebuilt only when the step, the bindings or the device changed. The stored
  // values start at 0 and could match at the outset, so an empty text is written regardless.
  if (written_step_ == at_ && written_keys_ == keys->version() && written_device_ == device_version &&
      !text->text.empty())
    return;
  const TutorialStep& step = steps[at_];
  const std::string& words = device == input::Device::Pad     ? step.controller
                             : device == input::Device::Touch ? step.touch
                                                              : step.keyboardMouse;
  text->text = Written(words, *keys, input::KeysShownFor(device));
  written_step_ = at_;
  written_keys_ = keys->version();
  written_device_ = device_version;
}

void TutorialHints::Skip() {
  if (!running_) return;
  Finish();
}

void TutorialHints::Finish() {
  // Cleared first, so a later Skip finds nothing to end.
  running_ = false;
  MarkTutorialSeen(engine().Prefs());
  object().SetActive(false);
}

}  // namespace level
