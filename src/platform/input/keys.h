#pragma once
// Keys of the keyboard and buttons of the mouse under one code, and their names as the controls
// file, the automation driver and the key hints write them: SDL's key names ("W", "Escape",
// "Left Alt", "F12", "Keypad 1"; any case) and "Mouse Left", "Mouse Middle", "Mouse Right".
// Keys are by position on the keyboard, not by letter, so WASD is the same four keys on any layout.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace input {

using KeyCode = std::int32_t;  // an SDL scancode, or a mouse button from kMouseButtons on

inline constexpr KeyCode kMouseButtons = SDL_NUM_SCANCODES;
inline constexpr KeyCode kMouseLeft = kMouseButtons + SDL_BUTTON_LEFT;
inline constexpr KeyCode kMouseMiddle = kMouseButtons + SDL_BUTTON_MIDDLE;
inline constexpr KeyCode kMouseRight = kMouseButtons + SDL_BUTTON_RIGHT;
inline constexpr KeyCode kKeyCodeCount = kMouseButtons + 8;

inline KeyCode KeyOfScancode(SDL_Scancode scancode) { return static_cast<KeyCode>(scancode); }
// SDL's button number (SDL_BUTTON_LEFT ...); nothing for buttons beyond the few a mouse has.
std::optional<KeyCode> KeyOfMouseButton(int button);
inline bool IsMouseButton(KeyCode key) { return key > kMouseButtons && key < kKeyCodeCount; }

// Nothing for a name that is no key.
std::optional<KeyCode> KeyFromName(std::string_view name);
// The name KeyFromName reads back; "Key N" for a code SDL has no name for.
std::string KeyName(KeyCode key);

}  // namespace input
