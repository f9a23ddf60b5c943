#pragma once
// The buttons a player can press, found by what they are bound to in the scene ("Type.Method"):
// how Escape presses the HUD's pause button and how the bot taps its way through the screens.
#include <string_view>

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace level {

// The first button, in scene order, that is active in the hierarchy, running and interactable,
// with a click binding to `method`: "Type.Method" exactly, or a bare "Method" of any type;
// nullptr when none is on screen.
engine::Button* FindBoundButton(engine::Engine& engine, std::string_view method);
// A player's tap on that button: false when none is on screen.
bool PressBoundButton(engine::Engine& engine, std::string_view method);

}  // namespace level
