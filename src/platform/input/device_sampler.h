#pragma once
// A level's controls gathered from input events over one frame: keys and buttons are held from
// their down event to their up event, presses count once per frame (a tap that goes down and up
// between two frames still counts), mouse motion and wheel notches add up until the frame takes
// them, and analog axes hold their place. The key bindings say which key does what.
#include <bitset>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/key_bindings.h"
#include "platform/world/player_controls.h"

namespace input {

class DeviceSampler {
 public:
  // `mouse_captured`: the level holds the mouse, so its motion looks; otherwise motion is the
  // pointer's and is not kept.
  void Handle(const InputEvent& event, bool mouse_captured);
  // This frame's controls; presses, motion and wheel start again from nothing. Fire and look
  // count only while the level holds the mouse.
  world::PlayerControls TakeFrame(const KeyBindings& keys, bool mouse_captured);
  // Lets go of every key, button and axis (the window lost the keyboard: their up events go
  // elsewhere).
  void ReleaseAll();
  bool Held(std::string_view action, const KeyBindings& keys) const;

 private:
  bool Pressed(std::string_view action, const KeyBindings& keys) const;

  std::bitset<kKeyCodeCount> held_;
  std::vector<KeyCode> pressed_;  // first down events this frame, in order
  engine::Vec2 look_;
  std::int32_t wheel_ = 0;
  float axes_[kAxisCount] = {};
};

}  // namespace input
