#pragma once
// Calls a registered method on the first running behaviour of a type known only by its
// registered name: the way a service reaches a screen behaviour of a scene it does not include
// (the ads front redrawing the menu header through UpdateUI.GameMenuScreenUI).
#include <string_view>

namespace engine {
class Engine;
}

// False when no such type, method or running behaviour exists (nothing is called then). A method
// that does not take "no argument" writes its error to the log and counts as not called.
bool CallOnRunningBehaviour(engine::Engine& engine, std::string_view typeName, std::string_view methodName);
