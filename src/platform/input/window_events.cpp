#include "platform/input/window_events.h"

namespace input {

WindowRequest HandleEvent(const SDL_Event& event, UiInput& ui, const render::Letterbox& letterbox,
                          float pixels_per_point, DeviceSampler* level) {
  auto canvas = [&](int x, int y) {
    return letterbox.ToCanvas(static_cast<float>(x) * pixels_per_point, static_cast<float>(y) * pixels_per_point);
  };
  if (level) level->Handle(event);
  const bool pointer_is_levels = level && level->MouseCaptured();
  switch (event.type) {
    case SDL_QUIT: return WindowRequest::Quit;
    case SDL_MOUSEMOTION:
      if (!pointer_is_levels) ui.Move(canvas(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && !pointer_is_levels) ui.Press(canvas(event.button.x, event.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // Always: a press that began on a widget just before play took the mouse must end there.
      if (event.button.button == SDL_BUTTON_LEFT) ui.Release(canvas(event.button.x, event.button.y));
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat) break;
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
          // In a level Escape is the level's pause key alone; the back key would reach the
          // scene's screens a second time.
          if (!level) ui.Back();
          break;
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
