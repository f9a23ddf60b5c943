// The 3D level in the shipped story scenes, entered from the menu as a player does: Escape
// pauses through the HUD's pause button and frees the mouse, and the two settings chosen on the
// menu's settings screen act in it (auto-fire shoots by itself while an enemy is under the
// crosshair, low graphics draw the view at half resolution).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/bot_run.h"
#include "flow/world_screen.h"
#include "level/bound_button.h"
#include "level/game_controller.h"
#include "level/level_world.h"
#include "level/radar.h"
#include "platform/ads/ad_mediation.h"
#include "platform/input/player_input.h"
#include "platform/shooter/rig_vitals.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace {

const std::filesystem::path kShippedContent = std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content";

class StoryLevelPlay : public ::testing::Test {
 protected:
  // A fresh launch with the settings screen's button `setting` pressed (none when empty), then
  // the first level of the first story entered from the menu.
  void PlayWith(const std::string& setting) {
    game_.reset();  // the last launch closes its profile before the folder goes
    profile_ = std::make_unique<test_support::TempFolder>();
    flow::LaunchOptions options;
    options.content = kShippedContent;
    options.profile = profile_->path();
    options.seed = 3;
    std::string error;
    game_ = flow::BotGame::Start(std::move(options), &error);
    ASSERT_TRUE(game_) << error;
    engine::Engine& e = game_->app().engine();
    if (!setting.empty()) {
      ASSERT_TRUE(level::PressBoundButton(e, "Menu.GoToSettingScreen"));
      game_->Frame();
      ASSERT_TRUE(level::PressBoundButton(e, setting)) << setting;
      ASSERT_TRUE(level::PressBoundButton(e, "Menu.BackToMenuScreen"));
      game_->Frame();
    }
    ASSERT_TRUE(game_->EnterLevel(0, 0, &error)) << error;
  }
  // One frame with the player at the controls and nothing pressed, as the window hands them over.
  void PlayerFrame() {
    game_->app().input().SetPlayerPresent();
    game_->Frame();
  }
  level::LevelWorld& World() { return *game_->app().engine().FindBehaviour<level::LevelWorld>(); }
  // Stands enemy 0 a few steps straight ahead of the player, in the open by the spawn.
  void EnemyAhead() {
    engine::GameObject* enemy = World().enemies().at(0).object.get();
    ASSERT_NE(enemy, nullptr);
    const world::Vec2 at = World().PlayerPosition() + world::YawDirection(World().PlayerYaw()) * 3.5f;
    enemy->transform().position.x = at.x;
    enemy->transform().position.z = at.y;
  }

  std::unique_ptr<test_support::TempFolder> profile_;
  std::unique_ptr<flow::BotGame> game_;  // declared after its profile folder: it goes first
};

// Escape is the key of the HUD's pause button: it pauses (and the interstitial of the pause
// comes up), and once that ad is closed the same key is the pause screen's resume button's.
TEST_F(StoryLevelPlay, EscapePausesThroughTheHudAndResumingTakesTheMouseBack) {
  PlayWith("");
  if (HasFatalFailure()) return;
  engine::Engine& e = game_->app().engine();
  input::PlayerInput& input = game_->app().input();
  GameController& controller = *e.FindBehaviour<GameController>();
  PlayerFrame();
  EXPECT_TRUE(input.MouseCaptured());
  const input::KeyCode escape = *input::KeyFromName("Escape");
  input.Handle(input::InputEvent::Down(escape));
  input.Handle(input::InputEvent::Up(escape));
  ASSERT_NE(controller.gamePauseScreen.get(), nullptr);
  EXPECT_TRUE(controller.gamePauseScreen.get()->activeInHierarchy());
  EXPECT_EQ(e.timeScale(), 0);
  EXPECT_FALSE(input.MouseCaptured());
  auto* ads = e.services().Get<ads::AdMediation>();
  ASSERT_EQ(ads->OnShow(), ads::AdOnShow::Interstitial);
  input.Handle(input::InputEvent::Down(escape));
  EXPECT_TRUE(controller.gamePauseScreen.get()->activeInHierarchy()) << "no key reaches the game under the ad";
  input.Handle(input::InputEvent::Up(escape));
  for (int frame = 0; frame < 200 && ads->OnShow() != ads::AdOnShow::None; ++frame) game_->Frame();  // closes it
  input.Handle(input::InputEvent::Down(escape));
  input.Handle(input::InputEvent::Up(escape));
  PlayerFrame();
  EXPECT_FALSE(controller.gamePauseScreen.get()->activeInHierarchy());
  EXPECT_TRUE(input.MouseCaptured());
}

TEST_F(StoryLevelPlay, AutoFireShootsWhileAnEnemyIsUnderTheCrosshair) {
  struct Case {
    const char* button;
    bool fires;
  };
  for (const Case c : {Case{"Menu.AutoFireOnButtonClicked", true}, Case{"Menu.AutoFireOffButtonClicked", false}}) {
    SCOPED_TRACE(c.button);
    PlayWith(c.button);
    if (HasFatalFailure()) return;
    // Nothing under the crosshair yet: nothing fires by itself.
    for (int i = 0; i < 10; ++i) PlayerFrame();
    const int before = World().shotsFired;
    EnemyAhead();
    PlayerFrame();
    ASSERT_GE(World().EnemyUnderCrosshair(), 0);
    for (int i = 0; i < 20; ++i) PlayerFrame();  // no trigger pulled
    EXPECT_EQ(World().shotsFired > before, c.fires) << World().shotsFired;
  }
}

// A script that drives the game by its state alone (clicks, kit actions, no input commands) has
// nobody at the controls: the level stands still. Its first input command puts someone there.
TEST(StoryLevelDriven, WithNobodyAtTheControlsTheLevelStandsStill) {
  test_support::TempFolder profile;
  scenario::GameSession game({.profile = profile.path()});
  scenario::ReachMenu(game);
  scenario::PlayLevel(game, 0, 0);
  game.Ok(scenario::Cmd("step"));
  engine::Engine& e = game.engine();
  auto& world = *e.FindBehaviour<level::LevelWorld>();
  engine::GameObject* enemy = world.enemies().at(0).object.get();
  ASSERT_NE(enemy, nullptr);
  // In plain sight and in range.
  const world::Vec2 at = world.PlayerPosition() + world::YawDirection(world.PlayerYaw()) * 3.5f;
  enemy->transform().position.x = at.x;
  enemy->transform().position.z = at.y;
  game.Ok(scenario::Cmd("step", {{"frames", 600}}));  // ten seconds, nobody playing
  EXPECT_EQ(enemy->transform().position.x, at.x);
  EXPECT_EQ(enemy->transform().position.z, at.y);
  EXPECT_FALSE(world.PlayerDead());
  EXPECT_EQ(world.shotsFired, 0);
  // Once someone takes the controls, the enemy in sight fights.
  game.Ok(scenario::Cmd("mouse_move", {{"dx", 0}, {"dy", 0}}));
  const float health = e.FindBehaviour<shooter::RigVitals>()->currentHealth;
  for (int i = 0; i < 600 && e.FindBehaviour<shooter::RigVitals>()->currentHealth == health; ++i)
    game.Ok(scenario::Cmd("step"));
  EXPECT_LT(e.FindBehaviour<shooter::RigVitals>()->currentHealth, health);
}

TEST_F(StoryLevelPlay, LowGraphicsDrawTheViewAtHalfResolution) {
  struct Case {
    const char* button;
    bool half;
  };
  for (const Case c : {Case{"Menu.GraphicLowButtonClicked", true}, Case{"Menu.GraphicHighButtonClicked", false}}) {
    SCOPED_TRACE(c.button);
    PlayWith(c.button);
    if (HasFatalFailure()) return;
    // The HUD's radar is painted over the view at full resolution: off for this look at the view.
    if (auto* radar = game_->app().engine().FindBehaviour<level::Radar>()) radar->SetEnabled(false);
    flow::WorldScreen screen;
    const world::FrameBuffer* view = screen.Draw(game_->app().engine(), 320, 180);
    ASSERT_NE(view, nullptr);
    bool blocks = true;  // every 2x2 block one colour
    for (int y = 0; y + 1 < view->height; y += 2)
      for (int x = 0; x + 1 < view->width; x += 2)
        blocks = blocks && view->At(x, y) == view->At(x + 1, y) && view->At(x, y) == view->At(x, y + 1) &&
                 view->At(x, y) == view->At(x + 1, y + 1);
    EXPECT_EQ(blocks, c.half);
  }
}

}  // namespace
