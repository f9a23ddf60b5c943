#pragma once
// SDL's events as the player's input events, and the window's own requests: closing the window
// quits, and the keys bound to "fullScreen" and "screenshot" (F11, F12) are the window's alone.
// Fingers are the player's own touches (SDL's mouse made up from them is not listened to), and
// game controllers go through GamePads.
#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/input/game_pads.h"
#include "platform/input/input_event.h"
#include "platform/input/key_bindings.h"
#include "platform/render/letterbox.h"

namespace input {

class PlayerInput;

enum class WindowRequest { None, Quit, ToggleFullScreen, Screenshot };

struct WindowEvent {
  WindowRequest request = WindowRequest::None;
  std::optional<InputEvent> input;  // what goes on to PlayerInput
};

// Where the window's drawable pixels are: `pixels_per_point` is drawable pixels per window
// coordinate (above 1 on high-density screens); `width` and `height` the drawable size, which
// a finger's place (a fraction of the window) is measured in.
struct WindowGeometry {
  render::Letterbox letterbox = render::Letterbox::Fit(1280, 720);
  float pixelsPerPoint = 1;
  int width = 1280, height = 720;
};

WindowEvent Translate(const SDL_Event& event, const WindowGeometry& window, const KeyBindings& keys);

// Every SDL event the window gets, keyboard, mouse, fingers and controllers alike, handed to the
// player's input; what the window must do itself comes back.
class WindowInput {
 public:
  explicit WindowInput(const KeyBindings& keys) : keys_(keys), pads_(keys) {}
  WindowRequest Feed(const SDL_Event& event, const WindowGeometry& window, PlayerInput& player);
  const GamePads& pads() const { return pads_; }

 private:
  const KeyBindings& keys_;
  GamePads pads_;
  std::vector<InputEvent> pad_events_;
};

}  // namespace input
