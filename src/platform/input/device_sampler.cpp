#include "platform/input/device_sampler.h"

namespace input {

void DeviceSampler::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN, event.key.repeat != 0); break;
    case SDL_MOUSEMOTION:
      if (captured_) {
        held_.mouseDx += static_cast<float>(event.motion.xrel);
        held_.mouseDy += static_cast<float>(event.motion.yrel);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) held_.leftMouse = event.type == SDL_MOUSEBUTTONDOWN && captured_;
      break;
    case SDL_MOUSEWHEEL: {
      // Some mice report "flipped" (natural) scrolling; forward stays forward either way.
      const Sint32 notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      held_.wheel += notches;
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      break;
    default: break;
  }
}

// By position on the keyboard, not by letter, so WASD is the same four keys on any layout.
void DeviceSampler::Key(SDL_Scancode key, bool down, bool repeat) {
  switch (key) {
    case SDL_SCANCODE_W: held_.w = down; return;
    case SDL_SCANCODE_A: held_.a = down; return;
    case SDL_SCANCODE_S: held_.s = down; return;
    case SDL_SCANCODE_D: held_.d = down; return;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: held_.shift = down; return;
    default: break;
  }
  // The rest are presses: the first down event only, never the keyboard's repeats.
  if (!down || repeat) return;
  if (key == SDL_SCANCODE_R) held_.pressedR = true;
  else if (key == SDL_SCANCODE_G) held_.pressedG = true;
  else if (key == SDL_SCANCODE_ESCAPE) held_.pressedEscape = true;
  else if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) held_.pressedDigit = static_cast<std::int32_t>(key - SDL_SCANCODE_1 + 1);
  else if (key >= SDL_SCANCODE_KP_1 && key <= SDL_SCANCODE_KP_9) held_.pressedDigit = static_cast<std::int32_t>(key - SDL_SCANCODE_KP_1 + 1);
}

world::DeviceInput DeviceSampler::TakeFrame() {
  const world::DeviceInput frame = held_;
  held_.pressedR = held_.pressedG = held_.pressedEscape = false;
  held_.pressedDigit = 0;
  held_.mouseDx = held_.mouseDy = 0;
  held_.wheel = 0;
  return frame;
}

void DeviceSampler::ReleaseAll() {
  held_.w = held_.a = held_.s = held_.d = held_.shift = false;
  held_.leftMouse = false;
}

}  // namespace input
