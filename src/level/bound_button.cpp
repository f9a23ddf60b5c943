/*
 * Searches the scene's object trees depth first for a usable button by the method its click is
 * bound to, and can click the one it finds.
 */
#include "level/bound_button.h"

#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"

namespace level {
namespace {

bool Matches(std::string_view bound, std::string_view method) {
  // A dotted name must match in full; a bare one is compared with what follows the last dot, so
  // "PauseGame" matches "GameController.PauseGame".
  if (method.find('.') != std::string_view::npos) return bound == method;
  const auto dot = bound.rfind('.');
  return dot != std::string_view::npos && bound.substr(dot + 1) == method;
}

engine::Button* FindBelow(engine::GameObject& object, std::string_view method) {
  // An inactive object ends the search of its whole branch.
  if (!object.activeInHierarchy()) return nullptr;
  // The object's own button comes before those of its children.
  if (auto* button = object.Get<engine::Button>(); button && button->IsRunning() && button->interactable)
    for (const engine::Binding& b : button->onClick)
      if (Matches(b.method, method)) return button;
  for (const auto& child : object.children())
    if (engine::Button* b = FindBelow(*child, method)) return b;
  return nullptr;
}

}  // namespace

engine::Button* FindBoundButton(engine::Engine& engine, std::string_view method) {
  for (engine::GameObject* root : engine.Roots())
    if (engine::Button* button = FindBelow(*root, method)) return button;
  return nullptr;
}

bool PressBoundButton(engine::Engine& engine, std::string_view method) {
  engine::Button* button = FindBoundButton(engine, method);
  if (!button) return false;
  button->Click();
  return true;
}

}  // namespace level
