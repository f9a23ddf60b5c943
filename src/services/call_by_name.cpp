/*
 * Resolves the type and method names through the type registry, then searches the scene's roots in
 * order for the first running behaviour of that type and invokes the method on it with no
 * arguments. The search ends at that target, whether the call succeeds or fails.
 */
#include "services/call_by_name.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"

namespace {
// Depth first: an object's own behaviours are tried before its children's, and one child's whole
// subtree before the next child.
engine::Behaviour* FindRunning(const engine::GameObject& object, const engine::TypeInfo& type) {
  for (const auto& b : object.behaviours())
    if (b->IsRunning() && type.is_instance(*b)) return b.get();
  for (const auto& child : object.children())
    if (engine::Behaviour* found = FindRunning(*child, type)) return found;
  return nullptr;
}
}  // namespace

bool CallOnRunningBehaviour(engine::Engine& engine, std::string_view typeName, std::string_view methodName) {
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeName);
  const engine::MethodInfo* method = type ? type->Method(methodName) : nullptr;
  if (!method) return false;
  for (engine::GameObject* root : engine.Roots()) {
    // A destroyed root is passed over together with everything below it.
    if (root->IsDestroyed()) continue;
    engine::Behaviour* target = FindRunning(*root, *type);
    if (!target) continue;
    if (auto error = engine.Invoke(*target, *method, {})) {
      engine.Log(*error);
      return false;
    }
    return true;
  }
  return false;
}
