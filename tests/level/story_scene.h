#pragma once
// Tiny story scenes for the level tests: "AllLevels" with child 0 and one child per level, each
// with a spawn point and its enemies; the player rig with eleven weapon slots (slot 10 throws
// grenades); the HUD, the health bar and button; the pause, completion, failure and loading
// screens; and the "GameController" wired to all of them. A boot scene carries the persistent
// managers (catalogue, economy, ads, audio, analytics) the way the first scene of a launch does.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../services/game_platform.h"
#include "level/game_controller.h"
#include "platform/engine/reflection.h"
#include "platform/shooter/player_rig.h"
#include "platform/shooter/weapon_slot.h"

namespace level_test {

struct LevelRecord {
  std::string title = "Outpost";
  int primaryAmo = 60;
  int secondaryAmo = 40;
  int grenadeAmo = 1;
  float timeLimit = 120;
  int cash = 100;
  int medals = 2;
};

struct StoryLayout {
  int levels = 3;                    // "AllLevels" gets levels + 1 children
  int enemies = 3;                   // below each level's "LevelEnemy"
  std::vector<LevelRecord> records;  // the catalogue's levels of story 0; `levels` defaults when empty
  int catalogueStories = 1;          // copies of story 0 in the catalogue
  float currentHealth = 200;
  int magazineRounds = 30;           // what each gun of the rig template holds loaded
  engine::Json extra = engine::Json::array();  // more top-level objects of the story scene
  bool withHealthHud = true;
};

// The story scene "Story" and the boot scene "Boot" as scene text.
std::string StoryScene(const StoryLayout& layout);
std::string BootScene(const StoryLayout& layout);

// One launch of the game that plays the story scene. Also usable on its own, for tables of
// cases that each need a fresh launch.
class LevelSession {
 public:
  // A launch with the consent answered, then the story scene loaded and its first frame run.
  void Play(const StoryLayout& layout = {});
  // The scene loaded again, as a restart or the next level does, and its first frame run.
  void Reload();
  void Step(int frames = 1, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) engine().Step(dt);
  }
  // Steps until `seconds` of game-clock time have passed (frames of kFrame) or the clock stops.
  void RunGame(double seconds);

  GameController& Controller();
  shooter::PlayerRig Rig();
  engine::GameObject& Find(const std::string& name);
  bool Active(const std::string& path);
  std::string TextOf(const engine::Ref<engine::Text>& widget) const;

  engine::Engine& engine() { return platform_.engine(); }
  prefs::PrefStore& store() { return platform_.store(); }
  const std::vector<std::string>& Events() { return platform_.analytics().Events(); }
  int EventCount(const std::string& name);
  int LogCount(const std::string& text) { return platform_.LogLinesWith(text); }

  shooter::WeaponSlot& SlotAt(int index);

  static constexpr double kFrame = 0.1;
  fronts_test::GamePlatform platform_;
};

class LevelTest : public ::testing::Test, public LevelSession {};

}  // namespace level_test
