#pragma once
// A small menu scene with every screen, widget and template the front end reads, a campaign of
// two stories, three stores, four quests and two promoted games. Tests prepare the profile, call
// Start() and then click, call and read widgets by path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/game_inventory.h"
#include "frontend/game_quests.h"
#include "frontend/game_story_and_level.h"
#include "frontend/menu.h"
#include "frontend/update_ui.h"
#include "platform/ads/ad_mediation.h"
#include "platform/analytics/analytics_service.h"
#include "support/temp_folder.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/sound/clip_library.h"
#include "platform/sound/sound_kit.h"
#include "platform/sound/sound_test_support.h"
#include "services/audio_clip_files.h"
#include "services/hot_games.h"

namespace frontend_test {

inline constexpr double kFrame = 1.0 / 60.0;

// The scene text; `firstRun` puts the first-run record in front of everything.
std::string MenuSceneText(bool firstRun);

class MenuSceneTest : public ::testing::Test {
 protected:
  MenuSceneTest();
  ~MenuSceneTest() override;

  // Loads the menu scene and runs its first frame. Without `firstRun` the profile counts as
  // created, so what the test stored is what the menu finds.
  void Start(bool firstRun = false);
  void Step(int frames = 1, double dt = kFrame);

  engine::GameObject* At(std::string_view path) const;  // fails the test when missing
  std::string TextAt(std::string_view path) const;
  bool Shown(std::string_view path) const;  // active in the hierarchy
  bool ActiveSelf(std::string_view path) const;  // its own flag, whatever its screen shows
  void Click(std::string_view path);        // a player's tap on the button there
  // Names of the screens (and pop-ups) visible now.
  std::vector<std::string> VisibleScreens() const;
  std::size_t CountEvent(std::string_view name) const;
  std::size_t CountLog(std::string_view line) const;
  // The count of log lines that contain `part`.
  std::size_t CountLogContaining(std::string_view part) const;

  prefs::PrefStore& prefs() const { return e.Prefs(); }
  Menu& menu() const;
  UpdateUI& ui() const;
  GameInventory& inventory() const;
  GameQuests& quests() const;
  GameStoryAndLevel& stories() const;
  HotGames& promotion() const;

  test_support::TempFolder folder;
  engine::Engine e;
  std::vector<float> mixed;  // every block the kit has mixed, interleaved stereo
  sound::SoundKit kit;
  std::unique_ptr<sound::ClipLibrary> clips;
  std::unique_ptr<analytics::AnalyticsService> analytics;
  std::unique_ptr<ads::AdMediation> network;  // on the engine's store, so it goes first
};

}  // namespace frontend_test
