#pragma once
// A level's controls gathered from input events over one frame: keys and buttons are held from
// their down event to their up event, presses count once per frame (a tap that goes down and up
// between two frames still counts), mouse motion, finger motion and wheel notches add up until
// the frame takes them, and analog axes hold their place. The key bindings say which key does
// what; the touch screen's buttons hold and press actions by name.
#include <array>
#include <bit>
#include <cstdint>
#include <set>
#include <string>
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
  // A touch button: its action is held while a finger stays on it, and pressed once when it lands.
  void HoldAction(std::string_view action, bool held);
  void PressAction(std::string_view action);
  // A finger dragged over the look area, in canvas pixels.
  void AddTouchLook(engine::Vec2 motion);
  // This frame's controls; presses, motion and wheel start again from nothing. Fire and look
  // count only while the level holds the mouse.
  world::PlayerControls TakeFrame(const KeyBindings& keys, bool mouse_captured);
  // Lets go of every key, button, touch button and axis (the window lost the keyboard: their up
  // events go elsewhere).
  void ReleaseAll();
  bool Held(std::string_view action, const KeyBindings& keys) const;
  // The game's actions held now by a key or a touch button, as action::BitOf bits.
  std::uint32_t HeldActions(const KeyBindings& keys) const;
  float AxisAt(Axis axis) const { return axes_[static_cast<int>(axis)]; }

 private:
  int Presses(std::uint32_t action_bit, const KeyBindings& keys) const;

  // The keys held now, 64 to a word, so a frame visits only the keys that are down.
  struct HeldKeys {
    std::array<std::uint64_t, (kKeyCodeCount + 63) / 64> words{};
    void Set(KeyCode key, bool down) {
      std::uint64_t& word = words[static_cast<std::size_t>(key / 64)];
      const std::uint64_t bit = std::uint64_t{1} << (key % 64);
      word = down ? word | bit : word & ~bit;
    }
    bool Test(KeyCode key) const { return (words[static_cast<std::size_t>(key / 64)] >> (key % 64) & 1) != 0; }
    template <class Visit>
    void ForEach(Visit visit) const {
      for (std::size_t i = 0; i < words.size(); ++i)
        for (std::uint64_t w = words[i]; w != 0; w &= w - 1)
          visit(static_cast<KeyCode>(i * 64 + static_cast<std::size_t>(std::countr_zero(w))));
    }
  };
  HeldKeys held_;  // only keys in range are ever set
  std::vector<KeyCode> pressed_;  // first down events this frame, in order (wheel notches too)
  std::set<std::string, std::less<>> held_actions_;
  std::vector<std::string> pressed_actions_;
  engine::Vec2 look_;
  engine::Vec2 touch_look_;
  float axes_[kAxisCount] = {};
};

}  // namespace input
