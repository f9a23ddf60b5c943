#pragma once
// The actions the game's own code asks the key bindings for. The controls file binds each to its
// keys; buttons on screen name further actions of their own (KeyShortcut.action) and the touch
// screen's buttons theirs (TouchControl.action).
#include <array>
#include <cstdint>
#include <string_view>

namespace input::action {

// --- in a level
inline constexpr std::string_view kMoveForward = "moveForward";
inline constexpr std::string_view kMoveBack = "moveBack";
inline constexpr std::string_view kStrafeLeft = "strafeLeft";
inline constexpr std::string_view kStrafeRight = "strafeRight";
inline constexpr std::string_view kSprint = "sprint";
inline constexpr std::string_view kFire = "fire";
inline constexpr std::string_view kReload = "reload";
inline constexpr std::string_view kThrowGrenade = "throwGrenade";
// "weapon1" .. "weapon9": the n-th owned weapon
inline constexpr std::array<std::string_view, 9> kWeapons{"weapon1", "weapon2", "weapon3", "weapon4", "weapon5",
                                                          "weapon6", "weapon7", "weapon8", "weapon9"};
inline constexpr std::string_view kPreviousWeapon = "previousWeapon";
inline constexpr std::string_view kNextWeapon = "nextWeapon";
// Held: the mouse is the widgets' while play goes on.
inline constexpr std::string_view kFreeCursor = "freeCursor";
// The HUD's pause button (and the pause screen's resume); pressed too when a controller is
// unplugged in play.
inline constexpr std::string_view kPause = "pause";
// --- on screens with a free pointer: the focus moves between buttons and sliders, and is pressed
inline constexpr std::string_view kMenuUp = "menuUp";
inline constexpr std::string_view kMenuDown = "menuDown";
inline constexpr std::string_view kMenuLeft = "menuLeft";
inline constexpr std::string_view kMenuRight = "menuRight";
inline constexpr std::string_view kMenuConfirm = "menuConfirm";
// --- everywhere
inline constexpr std::string_view kBack = "back";  // the device's back key, outside a level
inline constexpr std::string_view kFullScreen = "fullScreen";
inline constexpr std::string_view kScreenshot = "screenshot";

// Every action above: a controls file must name each of them.
inline constexpr std::array<std::string_view, 29> kRequired{
    kMoveForward, kMoveBack,    kStrafeLeft,  kStrafeRight, kSprint,     kFire,       kReload,
    kThrowGrenade, kWeapons[0], kWeapons[1],  kWeapons[2],  kWeapons[3], kWeapons[4], kWeapons[5],
    kWeapons[6],  kWeapons[7],  kWeapons[8],  kPreviousWeapon, kNextWeapon, kFreeCursor, kPause,
    kMenuUp,      kMenuDown,    kMenuLeft,    kMenuRight,   kMenuConfirm, kBack,      kFullScreen,
    kScreenshot};

// A game action as one bit, by its place above; none for a name of a button's own. The key
// bindings keep, for each key, the bits of what it does, so a frame reads its keys without
// looking names up.
static_assert(kRequired.size() <= 32);
constexpr std::uint32_t BitOf(std::string_view name) {
  for (std::size_t i = 0; i < kRequired.size(); ++i)
    if (kRequired[i] == name) return std::uint32_t{1} << i;
  return 0;
}

}  // namespace input::action
