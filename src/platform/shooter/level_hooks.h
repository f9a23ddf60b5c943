#pragma once
// The two reports the kits make to the level: an enemy died, the player died. The level's
// controller implements LevelHooks on a behaviour of the scene object "GameController"; the kits
// know nothing more of the game than that.
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace shooter {

class LevelHooks {
 public:
  virtual ~LevelHooks() = default;
  // One call per enemy death. `hitBody` names the body part that took the killing hit
  // ("NeckHead" is the head, "Explosion" a blast); `killBy` is "Player" for the player's kills.
  virtual void NPCDie(const std::optional<std::string>& hitBody, float maximumDistance,
                      const std::optional<std::string>& killBy) = 0;
  virtual void LevelFaild() = 0;
};

inline constexpr const char* kControllerObjectName = "GameController";

// The first behaviour of the active object "GameController" that implements LevelHooks.
LevelHooks* FindLevelHooks(const engine::Engine& engine);

// Each writes one log line instead when the scene has no controller.
void ReportNpcDeath(engine::Engine& engine, const std::optional<std::string>& hitBody, float maximumDistance,
                    const std::optional<std::string>& killBy);
void ReportPlayerDeath(engine::Engine& engine);

}  // namespace shooter
