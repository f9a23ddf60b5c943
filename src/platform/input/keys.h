#pragma once
// Keys of the keyboard, buttons of the mouse, the wheel's two directions and a game controller's
// buttons and triggers under one code, and their names as the controls file, the automation
// driver, the controls page and the key hints write them: SDL's key names ("W", "Escape",
// "Left Alt", "F12", "Keypad 1"; any case), "Mouse Left", "Mouse Middle", "Mouse Right",
// "Mouse X1", "Mouse X2", "Wheel Up", "Wheel Down", and "Pad A", "Pad Start", "Pad Up", ...,
// "Pad Left Trigger", "Pad Right Trigger".
// Keys are by position on the keyboard, not by letter, so WASD is the same four keys on any layout.
// The codes are kept in the profile for rebound actions: they never change meaning.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace input {

using KeyCode = std::int32_t;

// --- the code space (a stored format: append only)
inline constexpr KeyCode kMouseButtons = SDL_NUM_SCANCODES;  // scancodes come first, 0 .. 511
inline constexpr KeyCode kMouseLeft = kMouseButtons + SDL_BUTTON_LEFT;
inline constexpr KeyCode kMouseMiddle = kMouseButtons + SDL_BUTTON_MIDDLE;
inline constexpr KeyCode kMouseRight = kMouseButtons + SDL_BUTTON_RIGHT;
inline constexpr KeyCode kWheelUp = kMouseButtons + 8;    // one notch forward is one press
inline constexpr KeyCode kWheelDown = kMouseButtons + 9;  // one notch back
inline constexpr KeyCode kPadButtons = kMouseButtons + 16;  // + SDL_GameControllerButton
inline constexpr KeyCode kPadLeftTrigger = kPadButtons + 32;
inline constexpr KeyCode kPadRightTrigger = kPadButtons + 33;
inline constexpr KeyCode kKeyCodeCount = kPadButtons + 34;

inline KeyCode KeyOfScancode(SDL_Scancode scancode) { return static_cast<KeyCode>(scancode); }
// SDL's button number (SDL_BUTTON_LEFT ...); nothing for buttons beyond the few a mouse has.
std::optional<KeyCode> KeyOfMouseButton(int button);
// SDL's controller button; nothing for one outside SDL's list.
std::optional<KeyCode> KeyOfPadButton(int button);
inline KeyCode PadKey(SDL_GameControllerButton button) { return kPadButtons + button; }
inline bool IsMouseButton(KeyCode key) { return key > kMouseButtons && key < kWheelUp; }

// Which hands a key belongs to: the keyboard and mouse (the wheel too), or a game controller. A
// rebinding replaces the keys of one family and leaves the other's alone.
enum class KeyFamily { KeyboardMouse, Pad };
inline bool IsPadKey(KeyCode key) { return key >= kPadButtons && key < kKeyCodeCount; }
inline KeyFamily FamilyOf(KeyCode key) { return IsPadKey(key) ? KeyFamily::Pad : KeyFamily::KeyboardMouse; }
// A code this build knows a name for (a stored code is checked with it before use).
bool IsKnownKey(KeyCode key);

// Nothing for a name that is no key.
std::optional<KeyCode> KeyFromName(std::string_view name);
// The name KeyFromName reads back; "Key N" for a code there is no name for.
std::string KeyName(KeyCode key);

}  // namespace input
