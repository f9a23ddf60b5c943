/*
 * Translates between key codes and names, and turns SDL's mouse and controller button numbers into
 * codes. Keyboard names come from SDL's scancode table, the rest from kOwnNames, which both
 * directions search first. IsKnownKey accepts a code when either source has a name for it.
 */
#include "platform/input/keys.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace input {
namespace {

struct NamedKey {
  const char* name;
  KeyCode key;
};
// Everything that is not a keyboard key, by the names players read on screen.
constexpr std::array<NamedKey, 30> kOwnNames{{
    {"Mouse Left", kMouseLeft},
    {"Mouse Middle", kMouseMiddle},
    {"Mouse Right", kMouseRight},
    {"Mouse X1", kMouseButtons + SDL_BUTTON_X1},
    {"Mouse X2", kMouseButtons + SDL_BUTTON_X2},
    {"Wheel Up", kWheelUp},
    {"Wheel Down", kWheelDown},
    {"Pad A", kPadButtons + SDL_CONTROLLER_BUTTON_A},
    {"Pad B", kPadButtons + SDL_CONTROLLER_BUTTON_B},
    {"Pad X", kPadButtons + SDL_CONTROLLER_BUTTON_X},
    {"Pad Y", kPadButtons + SDL_CONTROLLER_BUTTON_Y},
    {"Pad Back", kPadButtons + SDL_CONTROLLER_BUTTON_BACK},
    {"Pad Guide", kPadButtons + SDL_CONTROLLER_BUTTON_GUIDE},
    {"Pad Start", kPadButtons + SDL_CONTROLLER_BUTTON_START},
    {"Pad Left Stick", kPadButtons + SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {"Pad Right Stick", kPadButtons + SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {"Pad Left Shoulder", kPadButtons + SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"Pad Right Shoulder", kPadButtons + SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"Pad Up", kPadButtons + SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"Pad Down", kPadButtons + SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"Pad Left", kPadButtons + SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"Pad Right", kPadButtons + SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {"Pad Share", kPadButtons + SDL_CONTROLLER_BUTTON_MISC1},
    {"Pad Paddle 1", kPadButtons + SDL_CONTROLLER_BUTTON_PADDLE1},
    {"Pad Paddle 2", kPadButtons + SDL_CONTROLLER_BUTTON_PADDLE2},
    {"Pad Paddle 3", kPadButtons + SDL_CONTROLLER_BUTTON_PADDLE3},
    {"Pad Paddle 4", kPadButtons + SDL_CONTROLLER_BUTTON_PADDLE4},
    {"Pad Touchpad", kPadButtons + SDL_CONTROLLER_BUTTON_TOUCHPAD},
    {"Pad Left Trigger", kPadLeftTrigger},
    {"Pad Right Trigger", kPadRightTrigger},
}};

// tolower is undefined for negative values other than EOF, and a plain char may be negative, hence
// the casts.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Null for codes outside the scancodes and for scancodes that SDL leaves unnamed, which it reports
// as an empty string.
const char* ScancodeName(KeyCode key) {
  if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES) return nullptr;
  const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
  return name && *name ? name : nullptr;
}

}  // namespace

// Accepts buttons 1 to 7, since 8 would land on kWheelUp. Button 6 becomes 512 + 6 = 518, a code
// without a name, so IsKnownKey refuses it and KeyName writes "Key 518".
std::optional<KeyCode> KeyOfMouseButton(int button) {
  if (button < SDL_BUTTON_LEFT || kMouseButtons + button >= kWheelUp) return std::nullopt;
  return kMouseButtons + button;
}

std::optional<KeyCode> KeyOfPadButton(int button) {
  // SDL's invalid button is -1, which would otherwise give the code just below the controller's
  // range.
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return std::nullopt;
  return kPadButtons + button;
}

bool IsKnownKey(KeyCode key) {
  if (ScancodeName(key)) return true;
  return std::any_of(kOwnNames.begin(), kOwnNames.end(), [key](const NamedKey& k) { return k.key == key; });
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  for (const NamedKey& k : kOwnNames)
    if (SameLetters(name, k.name)) return k.key;
  // SDL's table, which needs no initialised SDL; it wants a terminated string.
  const std::string text(name);
  // SDL reads up to the first zero byte, so a name with one inside could match on its front part
  // alone.
  if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
  const SDL_Scancode scancode = SDL_GetScancodeFromName(text.c_str());
  if (scancode == SDL_SCANCODE_UNKNOWN) return std::nullopt;
  return KeyOfScancode(scancode);
}

// The "Key N" form is for display: for code 0 it gives "Key 0", which KeyFromName does not turn
// back into a code.
std::string KeyName(KeyCode key) {
  for (const NamedKey& k : kOwnNames)
    if (key == k.key) return k.name;
  if (const char* name = ScancodeName(key)) return name;
  return "Key " + std::to_string(key);
}

}  // namespace input
