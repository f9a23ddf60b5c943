#pragma once
// One thing a player's hands did, whoever reports it: the window from SDL's events (keyboard,
// mouse, game controllers, fingers), the automation driver from its commands, the bot from its
// decisions. Everything that reaches the game goes through PlayerInput::Handle as one of these,
// so all of them play the same way, and a recording of these events replays any device.
#include <cstdint>

#include "platform/engine/math.h"
#include "platform/input/keys.h"

namespace input {

// Analog controls that hold a position until moved again (a controller's sticks, the touch
// screen's move stick, or the bot's steering), -1 .. 1 as the hand holds them: the dead zone
// and the response curve are the game's to apply.
enum class Axis {
  MoveForward,  // up on the move stick
  MoveRight,
  LookRight,    // the look stick
  LookDown,
};
inline constexpr int kAxisCount = 4;

struct InputEvent {
  enum class Kind {
    KeyDown,      // a key, a mouse button or a controller's button or trigger went down (`key`;
                  // `point` for a mouse button)
    KeyUp,        // and came up again
    PointerMove,  // the mouse moved: `point` is where the pointer now is, `motion` the counts moved
    Wheel,        // `wheel` notches, forward positive
    AxisMove,     // `axis` now stands at `value`, -1 .. 1
    FocusLost,    // the window lost the keyboard: whatever was held is let go
    TouchDown,    // finger `finger` touched the screen at `point`
    TouchMove,    // and moved to `point`
    TouchUp,      // and left the screen at `point`
    PadLost,      // a game controller was unplugged (its buttons' up events and its sticks'
                  // return to rest come before this)
  };
  Kind kind = Kind::FocusLost;
  KeyCode key = 0;
  bool repeat = false;  // KeyDown: the keyboard's own repeat of a held key
  engine::Vec2 point;   // on the 1280x720 canvas, y down
  engine::Vec2 motion;  // mouse counts, right and down positive
  std::int32_t wheel = 0;
  Axis axis = Axis::MoveForward;
  float value = 0;
  std::int64_t finger = 0;  // touches: which finger, for as long as it stays on the screen

  static InputEvent Down(KeyCode key, engine::Vec2 point = {}) { return Of(Kind::KeyDown, key, point); }
  static InputEvent Up(KeyCode key, engine::Vec2 point = {}) { return Of(Kind::KeyUp, key, point); }
  static InputEvent Move(engine::Vec2 point, engine::Vec2 motion) {
    InputEvent e = Of(Kind::PointerMove, 0, point);
    e.motion = motion;
    return e;
  }
  static InputEvent Scroll(std::int32_t notches) {
    InputEvent e = Of(Kind::Wheel, 0, {});
    e.wheel = notches;
    return e;
  }
  static InputEvent Stick(Axis axis, float value) {
    InputEvent e = Of(Kind::AxisMove, 0, {});
    e.axis = axis;
    e.value = value;
    return e;
  }
  static InputEvent FocusGone() { return Of(Kind::FocusLost, 0, {}); }
  static InputEvent Touch(Kind kind, std::int64_t finger, engine::Vec2 point) {
    InputEvent e = Of(kind, 0, point);
    e.finger = finger;
    return e;
  }
  static InputEvent PadGone() { return Of(Kind::PadLost, 0, {}); }
  bool IsTouch() const { return kind == Kind::TouchDown || kind == Kind::TouchMove || kind == Kind::TouchUp; }

 private:
  static InputEvent Of(Kind kind, KeyCode key, engine::Vec2 point) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    e.point = point;
    return e;
  }
};

}  // namespace input
