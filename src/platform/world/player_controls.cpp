/*
 * Turns one frame of key and mouse state into PlayerControls; opposite movement keys held together
 * cancel to 0, and a digit outside 1..9 becomes 0, no weapon chosen.
 */
#include "platform/world/player_controls.h"

namespace world {

PlayerControls ControlsFrom(const DeviceInput& input) {
  PlayerControls c;
  c.forward = (input.w ? 1.0f : 0.0f) - (input.s ? 1.0f : 0.0f);
  c.strafe = (input.d ? 1.0f : 0.0f) - (input.a ? 1.0f : 0.0f);
  c.sprint = input.shift;
  c.lookX = input.mouseDx;
  c.lookY = input.mouseDy;
  c.fire = input.leftMouse;
  c.reload = input.pressedR;
  c.weaponNumber = input.pressedDigit >= 1 && input.pressedDigit <= 9 ? input.pressedDigit : 0;
  c.wheel = input.wheel;
  c.throwGrenade = input.pressedG;
  c.pause = input.pressedEscape;
  return c;
}

}  // namespace world
