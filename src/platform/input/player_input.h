#pragma once
// The player's hands on the game. Every key, button, pointer, wheel and stick event goes through
// here, from the window, the automation driver's input commands or the bot alike, and goes where
// a player's would:
//  - An ad on show takes the pointer alone (its close and skip buttons) and no key reaches the
//    game under it.
//  - In play the level holds the mouse ("captured"): motion looks and the fire button fires. A
//    held freeCursor key, a pause, an end screen or an ad gives the pointer back to the widgets.
//  - A key bound to the action of a drawn, interactable button's KeyShortcut presses that button.
//  - Outside a level a key bound to "back" is the engine's back key.
//  - In a level the level's keys (moving, weapons, ...) are gathered for its next frame.
// Where the mouse goes is decided afresh at every event from what the level wants now (the
// application's probe), so a tap right after an end screen came up lands on its buttons. Each
// frame, before the engine steps, the application hands the level its controls (TakeControls).
#include <functional>

#include "platform/engine/math.h"
#include "platform/input/device_sampler.h"
#include "platform/input/input_event.h"
#include "platform/input/key_bindings.h"
#include "platform/input/ui_input.h"
#include "platform/world/player_controls.h"

namespace engine {
class Engine;
}

namespace input {

class PlayerInput {
 public:
  struct LevelState {
    bool onShow = false;      // a level's world is up
    bool wantsMouse = false;  // and its play runs (not paused, ended or dead)
  };
  using LevelProbe = std::function<LevelState()>;

  // The engine and the keys must outlive this object.
  PlayerInput(engine::Engine& engine, const KeyBindings& keys, LevelProbe level);

  void Handle(const InputEvent& event);
  // Hears every event as it comes, before it is handled (a replay being recorded).
  void SetListener(std::function<void(const InputEvent&)> listener) { listener_ = std::move(listener); }
  // The level's controls for this frame: nothing held or pressed outside a level or under an ad.
  world::PlayerControls TakeControls();

  // The level holds the mouse now: a level in play, no ad on show, no freeCursor key held.
  bool MouseCaptured() const;
  // Someone is at the controls: the window always, the driver and the bot once they sent input.
  // Until then a level gets no controls at all and stands still (as when a script drives the
  // kits directly).
  bool PlayerPresent() const { return present_; }
  void SetPlayerPresent() { present_ = true; }
  // Where the pointer is on the canvas (y down).
  engine::Vec2 Pointer() const { return pointer_; }
  render::PointerFeedback Feedback() const;
  const KeyBindings& bindings() const { return keys_; }

 private:
  bool AdOnShow() const;
  bool Capturing(const LevelState& level) const;
  void Recapture();
  void MouseButton(const InputEvent& event);
  void Key(const InputEvent& event);
  // The topmost drawn, interactable button whose shortcut `key` is, pressed; false when none.
  bool PressShortcut(KeyCode key);

  engine::Engine& engine_;
  const KeyBindings& keys_;
  UiInput ui_;
  DeviceSampler sampler_;
  LevelProbe probe_;
  std::function<void(const InputEvent&)> listener_;
  LevelState level_;       // as the probe said at the last event
  bool captured_ = false;  // for the event being handled
  bool present_ = false;
  engine::Vec2 pointer_{640, 360};
};

}  // namespace input
