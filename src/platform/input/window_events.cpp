#include "platform/input/window_events.h"

#include "platform/input/actions.h"

namespace input {

WindowEvent Translate(const SDL_Event& event, const render::Letterbox& letterbox, const KeyBindings& keys,
                      float pixels_per_point) {
  auto canvas = [&](int x, int y) {
    return letterbox.ToCanvas(static_cast<float>(x) * pixels_per_point, static_cast<float>(y) * pixels_per_point);
  };
  WindowEvent out;
  switch (event.type) {
    case SDL_QUIT: out.request = WindowRequest::Quit; break;
    case SDL_MOUSEMOTION:
      out.input = InputEvent::Move(canvas(event.motion.x, event.motion.y),
                                   {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const auto button = KeyOfMouseButton(event.button.button)) {
        const engine::Vec2 at = canvas(event.button.x, event.button.y);
        out.input = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Down(*button, at) : InputEvent::Up(*button, at);
      }
      break;
    case SDL_MOUSEWHEEL: {
      // Some mice report "flipped" (natural) scrolling; forward stays forward either way.
      const Sint32 notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (notches != 0) out.input = InputEvent::Scroll(notches);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const KeyCode key = KeyOfScancode(event.key.keysym.scancode);
      const bool down = event.type == SDL_KEYDOWN;
      if (down && !event.key.repeat && keys.Bound(action::kFullScreen, key)) {
        out.request = WindowRequest::ToggleFullScreen;
      } else if (down && !event.key.repeat && keys.Bound(action::kScreenshot, key)) {
        out.request = WindowRequest::Screenshot;
      } else {
        out.input = down ? InputEvent::Down(key) : InputEvent::Up(key);
        out.input->repeat = event.key.repeat != 0;
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.input = InputEvent::FocusGone();
      break;
    default: break;
  }
  return out;
}

}  // namespace input
