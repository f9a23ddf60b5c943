/*
 * Finds the level's controller by object name and passes deaths on to it. The lookup is repeated
 * for each report, so no pointer is kept across scene changes.
 */
#include "platform/shooter/level_hooks.h"

#include "platform/engine/engine.h"

namespace shooter {

LevelHooks* FindLevelHooks(const engine::Engine& engine) {
  const engine::GameObject* controller = engine.Find(kControllerObjectName);
  if (!controller) return nullptr;
  for (const auto& b : controller->behaviours())
    if (auto* hooks = dynamic_cast<LevelHooks*>(b.get())) return hooks;
  // Also reached when the controller exists but none of its behaviours implements the hooks; the
  // reports then log as if it were absent.
  return nullptr;
}

void ReportNpcDeath(engine::Engine& engine, const std::optional<std::string>& hitBody, float maximumDistance,
                    const std::optional<std::string>& killBy) {
  if (LevelHooks* hooks = FindLevelHooks(engine)) return hooks->NPCDie(hitBody, maximumDistance, killBy);
  engine.Log("No GameController to report NPCDie to");
}

void ReportPlayerDeath(engine::Engine& engine) {
  if (LevelHooks* hooks = FindLevelHooks(engine)) return hooks->LevelFaild();
  engine.Log("No GameController to report LevelFaild to");
}

}  // namespace shooter
