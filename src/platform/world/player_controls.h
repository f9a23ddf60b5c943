#pragma once
// One frame of the player's intent, whoever produced it: the window's keys, mouse, controllers
// and fingers, the driver's input commands and the bot's decisions all reach it through the same
// input events (input::PlayerInput). The level applies it.
#include <cstdint>

namespace world {

struct PlayerControls {
  float forward = 0;      // -1 back .. 1 forward
  float strafe = 0;       // -1 left .. 1 right
  bool sprint = false;     // sprint held
  std::int32_t sprintPresses = 0;  // sprint pressed this frame, this many times (a toggle reads these)
  float lookX = 0;        // mouse counts this frame, right positive
  float lookY = 0;        // mouse counts this frame, down positive
  float stickLookX = 0;   // the look stick, -1 .. 1 right positive: a turning speed
  float stickLookY = 0;   // -1 .. 1 down positive
  float touchLookX = 0;   // canvas pixels a finger moved over the look area this frame, right positive
  float touchLookY = 0;   // down positive
  bool aimAssist = false; // the player aims with a stick or a finger (never with the mouse)
  bool fire = false;      // trigger held
  bool reload = false;    // pressed this frame
  std::int32_t weaponNumber = 0;  // 1..9 pressed this frame: the n-th owned weapon; 0 none
  std::int32_t weaponStep = 0;    // next (+) or previous (-) owned weapon, this many this frame
  bool throwGrenade = false;      // pressed this frame
};

}  // namespace world
