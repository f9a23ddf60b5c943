#pragma once
// One frame of the player's intent, whoever produced it: the window's keys and mouse, the
// driver's input commands and the bot's decisions all reach it through the same input events
// (input::PlayerInput). The level applies it.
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
};

}  // namespace world
