#pragma once
// One frame of the player's intent, whoever produced it: the window from keys and mouse, the bot
// from what it sees. The level applies both the same way.
#include <cstdint>

namespace world {

struct PlayerControls {
  float forward = 0;      // -1 back .. 1 forward
  float strafe = 0;       // -1 left .. 1 right
  bool sprint = false;
  float lookX = 0;        // mouse counts this frame, right positive
  float lookY = 0;        // mouse counts this frame, down positive
  bool fire = false;      // trigger held
  bool reload = false;    // pressed this frame
  std::int32_t weaponNumber = 0;  // 1..9 pressed this frame: the n-th owned weapon; 0 none
  std::int32_t wheel = 0;         // wheel notches this frame, forward positive: next owned weapon
  bool throwGrenade = false;      // pressed this frame
  bool pause = false;             // Escape pressed this frame
};

// Keys and mouse as the window samples them for one frame.
struct DeviceInput {
  bool w = false, a = false, s = false, d = false, shift = false;
  bool leftMouse = false;
  bool pressedR = false, pressedG = false, pressedEscape = false;
  std::int32_t pressedDigit = 0;  // 1..9, 0 none
  float mouseDx = 0, mouseDy = 0;
  std::int32_t wheel = 0;
};

// The usual layout: WASD moves, Shift sprints, the mouse looks, left button fires, R reloads,
// 1-9 and the wheel choose a weapon, G throws a grenade, Escape pauses.
PlayerControls ControlsFrom(const DeviceInput& input);

}  // namespace world
