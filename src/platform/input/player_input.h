#pragma once
// The player's hands on the game. Every key, button, pointer, wheel, stick and finger event goes
// through here, from the window, the automation driver's input commands or the bot alike, and
// goes where a player's would:
//  - A rebinding that listens for a key (the controls page) takes the next one first.
//  - An ad on show takes the pointer alone (its close and skip buttons); of the keys, only the
//    focus's press reaches it (a controller's A closes an ad as a tap on its x would).
//  - In play the level holds the mouse ("captured"): motion looks and the fire button fires. A
//    held freeCursor key, a pause, an end screen or an ad gives the pointer back to the widgets.
//  - A key bound to the action of a drawn, interactable button's KeyShortcut presses that button.
//  - With the pointer free, the menu keys (arrows, a D-pad, a stick) move a visible focus over
//    the buttons and sliders and press them; outside a level a key bound to "back" is the
//    engine's back key.
//  - A finger in play holds a touch control (stick, look area, buttons) or taps a HUD button;
//    elsewhere it taps as the mouse clicks.
//  - In a level the level's keys (moving, weapons, ...) are gathered for its next frame.
//  - A controller unplugged in play pauses the level, as its pause button would.
// Where the mouse goes is decided afresh at every event from what the level wants now (the
// application's probe), so a tap right after an end screen came up lands on its buttons. Each
// frame, before the engine steps, the application hands the level its controls (TakeControls).
#include <functional>

#include "platform/engine/math.h"
#include "platform/input/device_in_use.h"
#include "platform/input/device_sampler.h"
#include "platform/input/input_event.h"
#include "platform/input/key_bindings.h"
#include "platform/input/key_capture.h"
#include "platform/input/touch_controls.h"
#include "platform/input/ui_focus.h"
#include "platform/input/ui_input.h"
#include "platform/world/player_controls.h"

namespace engine {
class Engine;
}

namespace input {

class KeyShortcut;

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

  // What the application hands the game as services: the rebinding's ear, the device in use.
  KeyCapture& capture() { return capture_; }
  DeviceInUse& devices() { return devices_; }
  const DeviceInUse& devices() const { return devices_; }
  UiFocus& focus() { return focus_; }
  const UiFocus& focus() const { return focus_; }

 private:
  bool AdOnShow() const;
  bool Capturing(const LevelState& level) const;
  void Recapture();
  bool Offered(const InputEvent& event);
  void MouseButton(const InputEvent& event);
  void Key(const InputEvent& event);
  bool Navigate(KeyCode key);
  void StickInMenu(const InputEvent& event);
  void Touch(const InputEvent& event);
  void PadLost();
  // The topmost drawn, interactable button whose shortcut `key` (or `action`) is, pressed; false
  // when none.
  bool PressShortcut(KeyCode key);
  bool PressShortcutOf(std::string_view action);
  bool PressTopmost(const std::function<bool(const KeyShortcut&)>& wanted);

  engine::Engine& engine_;
  const KeyBindings& keys_;
  UiInput ui_;
  UiFocus focus_;
  DeviceSampler sampler_;
  TouchFingers fingers_;
  KeyCapture capture_;
  DeviceInUse devices_;
  LevelProbe probe_;
  std::function<void(const InputEvent&)> listener_;
  LevelState level_;       // as the probe said at the last event
  bool captured_ = false;  // for the event being handled
  bool present_ = false;
  engine::Vec2 pointer_{640, 360};
  std::int64_t pointer_finger_ = -1;  // the finger that is the pointer, while one is
  bool stick_pushed_[2] = {};         // a stick in a menu: up/down, left/right moved the focus once
};

}  // namespace input
