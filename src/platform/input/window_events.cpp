#include "platform/input/window_events.h"

namespace input {

WindowRequest HandleEvent(const SDL_Event& event, UiInput& ui, const render::Letterbox& letterbox,
                          float pixels_per_point) {
  auto canvas = [&](int x, int y) {
    return letterbox.ToCanvas(static_cast<float>(x) * pixels_per_point, static_cast<float>(y) * pixels_per_point);
  };
  switch (event.type) {
    case SDL_QUIT: return WindowRequest::Quit;
    case SDL_MOUSEMOTION: ui.Move(canvas(event.motion.x, event.motion.y)); break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) ui.Press(canvas(event.button.x, event.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) ui.Release(canvas(event.button.x, event.button.y));
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat) break;
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: ui.Back(); break;
        case SDLK_F11: return WindowRequest::ToggleFullScreen;
        case SDLK_F12: return WindowRequest::Screenshot;
        default: break;
      }
      break;
    default: break;
  }
  return WindowRequest::None;
}

}  // namespace input
