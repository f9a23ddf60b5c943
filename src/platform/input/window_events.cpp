/*
 * Sorts SDL events into input for the player and requests for the window. Feed offers each event
 * to the game pads first, and one they claim may yield several input events and goes no further.
 * Anything else passes through Translate, which keeps no state and gives at most one input or one
 * request.
 */
#include "platform/input/window_events.h"

#include "platform/input/actions.h"
#include "platform/input/player_input.h"

namespace input {

WindowEvent Translate(const SDL_Event& event, const WindowGeometry& window, const KeyBindings& keys) {
  // SDL reports the mouse in window coordinates while the letterbox works in drawable pixels: at 2
  // pixels per point, (100, 50) becomes (200, 100) before ToCanvas.
  auto canvas = [&](int x, int y) {
    return window.letterbox.ToCanvas(static_cast<float>(x) * window.pixelsPerPoint,
                                     static_cast<float>(y) * window.pixelsPerPoint);
  };
  WindowEvent out;
  switch (event.type) {
    case SDL_QUIT: out.request = WindowRequest::Quit; break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger's, heard as itself
      // The position is on the canvas, but the relative motion stays in SDL's window units,
      // unscaled.
      out.input = InputEvent::Move(canvas(event.motion.x, event.motion.y),
                                   {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      // A mouse button with no key code produces no input.
      if (const auto button = KeyOfMouseButton(event.button.button)) {
        const engine::Vec2 at = canvas(event.button.x, event.button.y);
        out.input = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Down(*button, at) : InputEvent::Up(*button, at);
      }
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Some mice report "flipped" (natural) scrolling; forward stays forward either way.
      const Sint32 notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      // A purely sideways scroll has y 0 and is dropped.
      if (notches != 0) out.input = InputEvent::Scroll(notches);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger places run from 0 to 1, so the drawable size alone scales them: 0.5 of a width of
      // 1280 is pixel 640. Applying pixelsPerPoint as well would count the density twice.
      const engine::Vec2 at = window.letterbox.ToCanvas(event.tfinger.x * static_cast<float>(window.width),
                                                        event.tfinger.y * static_cast<float>(window.height));
      const InputEvent::Kind kind = event.type == SDL_FINGERDOWN   ? InputEvent::Kind::TouchDown
                                    : event.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                                                 : InputEvent::Kind::TouchMove;
      out.input = InputEvent::Touch(kind, static_cast<std::int64_t>(event.tfinger.fingerId), at);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const KeyCode key = KeyOfScancode(event.key.keysym.scancode);
      const bool down = event.type == SDL_KEYDOWN;
      // Repeats are excluded, or holding the key would flip full screen over and over. A key bound
      // to both actions toggles full screen, as that is tested first.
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

WindowRequest WindowInput::Feed(const SDL_Event& event, const WindowGeometry& window, PlayerInput& player) {
  // The buffer is kept between calls to reuse its memory, so it must be emptied or earlier pad
  // events would be handled again.
  pad_events_.clear();
  if (pads_.Translate(event, pad_events_)) {
    for (const InputEvent& e : pad_events_) player.Handle(e);
    return WindowRequest::None;
  }
  const WindowEvent translated = Translate(event, window, keys_);
  if (translated.input) player.Handle(*translated.input);
  return translated.request;
}

}  // namespace input
