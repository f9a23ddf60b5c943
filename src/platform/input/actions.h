#pragma once
// The actions the game's own code asks the key bindings for. The controls file binds each to its
// keys; buttons on screen name further actions of their own (KeyShortcut.action).
#include <array>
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
// Held: the mouse is the widgets' while play goes on.
inline constexpr std::string_view kFreeCursor = "freeCursor";
// --- everywhere
inline constexpr std::string_view kBack = "back";  // the device's back key, outside a level
inline constexpr std::string_view kFullScreen = "fullScreen";
inline constexpr std::string_view kScreenshot = "screenshot";

// Every action above: a controls file must name each of them.
inline constexpr std::array<std::string_view, 21> kRequired{
    kMoveForward, kMoveBack, kStrafeLeft, kStrafeRight, kSprint, kFire, kReload, kThrowGrenade,
    kWeapons[0],  kWeapons[1], kWeapons[2], kWeapons[3], kWeapons[4], kWeapons[5], kWeapons[6], kWeapons[7],
    kWeapons[8],  kFreeCursor, kBack,       kFullScreen, kScreenshot};

}  // namespace input::action
