#pragma once
// Small level scenes for the kits' tests: a player rig with eleven weapon slots, a few screen
// objects, and a controller on "GameController" that records what the kits report.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/shooter/level_hooks.h"
#include "platform/shooter/player_rig.h"

namespace kit_test {

constexpr double kFrame = 1.0 / 60;

struct Death {
  std::optional<std::string> hitBody;
  float distance = 0;
  std::optional<std::string> killBy;
};

class RecordingController : public engine::Behaviour, public shooter::LevelHooks {
 public:
  void NPCDie(const std::optional<std::string>& hitBody, float maximumDistance,
              const std::optional<std::string>& killBy) override {
    deaths.push_back({hitBody, maximumDistance, killBy});
  }
  void LevelFaild() override { ++failures; }

  std::vector<Death> deaths;
  int failures = 0;
};

struct SlotSetup {
  bool owned = false;
  int reserveAmmo = 0;
  int magazineRounds = 0;
  int magazineSize = 30;
  int reserveLimit = 300;
  float roundsPerSecond = 10;
  float damage = 20;
  float range = 100;
  bool firesFromReserve = false;
};

struct RigSetup {
  RigSetup();
  std::vector<SlotSetup> slots;  // eleven; slot 10 throws grenades
  int startSlot = 2;
  float currentHealth = 200;
  bool controller = true;  // a "GameController" that records the reports
};

// The scene text: the rig, its screen objects "/HUD/Pain", "/HUD/Crosshair", "/HUD/HitMarker",
// the controller, then `extra` objects at the top level.
std::string RigScene(const RigSetup& setup, const engine::Json& extra = engine::Json::array());
// A scene of `objects` and a recording controller only.
std::string PlainScene(const engine::Json& objects, bool controller = true);

class KitScene : public ::testing::Test {
 protected:
  // Loads the text as the scene "Level" and runs its first frame.
  void Load(const std::string& text);
  void Step(int frames = 1, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) e.Step(dt);
  }
  RecordingController& Controller();
  shooter::PlayerRig Rig();
  engine::GameObject& Object(const std::string& name);

  engine::Engine e;
};

}  // namespace kit_test
