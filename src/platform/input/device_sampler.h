#pragma once
// The keys and mouse a level plays with, gathered from SDL's events over one frame: keys and the
// left button are held from their down event to their up event, presses count once per frame,
// mouse motion and wheel notches add up until the frame takes them.
#include <SDL.h>

#include "platform/world/player_controls.h"

namespace input {

class DeviceSampler {
 public:
  // Takes what a level uses from one event; everything else is ignored.
  void Handle(const SDL_Event& event);
  // The mouse's own motion counts only while it is captured (relative mode), so a pointer
  // crossing the menus does not turn the player once play resumes.
  void SetMouseCaptured(bool captured) { captured_ = captured; }
  bool MouseCaptured() const { return captured_; }
  // This frame's input; the presses, motion and wheel start again from nothing.
  world::DeviceInput TakeFrame();
  // Forgets held keys and buttons (the window lost the keyboard: their up events go elsewhere).
  void ReleaseAll();

 private:
  void Key(SDL_Scancode key, bool down, bool repeat);

  world::DeviceInput held_;  // held keys and button, plus the presses gathered this frame
  bool captured_ = false;
};

}  // namespace input
