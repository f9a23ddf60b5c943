#include "platform/input/keys.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace input {
namespace {

struct MouseName {
  const char* name;
  KeyCode key;
};
constexpr std::array<MouseName, 3> kMouseNames{{
    {"Mouse Left", kMouseLeft},
    {"Mouse Middle", kMouseMiddle},
    {"Mouse Right", kMouseRight},
}};

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<KeyCode> KeyOfMouseButton(int button) {
  if (button < SDL_BUTTON_LEFT || kMouseButtons + button >= kKeyCodeCount) return std::nullopt;
  return kMouseButtons + button;
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  for (const MouseName& m : kMouseNames)
    if (SameLetters(name, m.name)) return m.key;
  // SDL's table, which needs no initialised SDL; it wants a terminated string.
  const std::string text(name);
  if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
  const SDL_Scancode scancode = SDL_GetScancodeFromName(text.c_str());
  if (scancode == SDL_SCANCODE_UNKNOWN) return std::nullopt;
  return KeyOfScancode(scancode);
}

std::string KeyName(KeyCode key) {
  for (const MouseName& m : kMouseNames)
    if (key == m.key) return m.name;
  if (key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES) {
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
    if (name && *name) return name;
  }
  return "Key " + std::to_string(key);
}

}  // namespace input
