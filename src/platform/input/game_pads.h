#pragma once
// SDL's game controllers as the player's input events: buttons are keys ("Pad A" ...), the
// triggers are keys pressed past a threshold and let go below a lower one, the left stick moves
// and the right stick looks, each past its dead zone and along its curve (controls.json
// "sticks"). A controller plugged in is opened and plays at once; one pulled out lets go of all
// it held, then says it is gone. Any number may be plugged in: they all play the one player.
#include <SDL.h>

#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/key_bindings.h"

namespace input {

class GamePads {
 public:
  // The bindings must outlive this object; SDL's game controller subsystem must be up while
  // controllers are open (the window's, or a test's).
  explicit GamePads(const KeyBindings& keys) : keys_(keys) {}
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // Adds the input events a controller's SDL event makes to `out`; false when the event is not
  // a controller's.
  bool Translate(const SDL_Event& event, std::vector<InputEvent>& out);
  std::size_t Connected() const { return pads_.size(); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::vector<KeyCode> held;
    float raw[SDL_CONTROLLER_AXIS_MAX] = {};
    engine::Vec2 move, look;  // as last handed on
  };
  Pad* Find(SDL_JoystickID id);
  void Open(int device_index);
  void Close(SDL_JoystickID id, std::vector<InputEvent>& out);
  void Press(Pad& pad, KeyCode key, bool down, std::vector<InputEvent>& out);
  void MoveAxis(Pad& pad, int axis, Sint16 value, std::vector<InputEvent>& out);

  const KeyBindings& keys_;
  std::vector<Pad> pads_;
};

}  // namespace input
