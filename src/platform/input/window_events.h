#pragma once
// SDL's events as the player's input events, and the window's own requests: closing the window
// quits, and the keys bound to "fullScreen" and "screenshot" (F11, F12) are the window's alone.
#include <SDL.h>

#include <optional>

#include "platform/input/input_event.h"
#include "platform/input/key_bindings.h"
#include "platform/render/letterbox.h"

namespace input {

enum class WindowRequest { None, Quit, ToggleFullScreen, Screenshot };

struct WindowEvent {
  WindowRequest request = WindowRequest::None;
  std::optional<InputEvent> input;  // what goes on to PlayerInput
};

// `pixels_per_point`: drawable pixels per window coordinate (above 1 on high-density screens).
WindowEvent Translate(const SDL_Event& event, const render::Letterbox& letterbox, const KeyBindings& keys,
                      float pixels_per_point = 1);

}  // namespace input
