// What the shipped HUD shows besides colour: a marker on the side the fire comes from, and a
// low-health arrow that beats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "level/damage_direction.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/widgets.h"
#include "platform/shooter/player_rig.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/world/vec2.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

constexpr int kMarkers = 3;
constexpr float kRadius = 170;  // the shipped HUD's

TEST(DamageBearing, IsTheTurnFromAheadTowardsTheShooter) {
  struct Case {
    const char* name;
    float yaw;
    engine::Vec3 from;
    float bearing;
  };
  // The player at the origin; yaw 0 looks along +z, and its right is +x.
  const Case cases[] = {
      {"ahead", 0, {0, 0, 10}, 0},       {"right", 0, {10, 0, 0}, 90},       {"left", 0, {-10, 0, 0}, -90},
      {"behind", 0, {0, 0, -10}, 180},   {"turned right", 90, {10, 0, 0}, 0}, {"height alone", 0, {0, 5, 0}, 0},
      {"ahead right", 0, {5, 0, 5}, 45},
  };
  for (const Case& c : cases) {
    const float got = level::DamageDirection::Bearing({0, 0, 0}, c.yaw, c.from);
    EXPECT_NEAR(std::abs(c.bearing) == 180 ? std::abs(got) : got, c.bearing, 0.01f) << c.name;
  }
}

class HudSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<GameSession>(LaunchSettings{profile.path()});
    ReachMenu(*game);
    PlayLevel(*game, 0, 0);
    const auto found = shooter::PlayerRig::Find(game->engine());
    ASSERT_TRUE(found && found->vitals);
    rig = *found;
  }

  // A point 10 m from the player, `bearing` degrees clockwise from where it looks.
  engine::Vec3 Around(float bearing) const {
    const engine::Vec3 at = rig.root->WorldPosition();
    const world::Vec2 way = world::YawDirection(rig.Yaw() + bearing);
    return {at.x + way.x * 10, at.y, at.z + way.y * 10};
  }
  engine::GameObject* MarkerFind(int i) {
    std::string error;
    return engine::ResolvePath(game->engine().Roots(), "/GameUI/HUD/DamageMarkers/Marker" + std::to_string(i), false,
                               &error);
  }
  // The shown markers' places on the canvas, round the crosshair.
  std::vector<engine::Vec2> ShownMarkers() {
    std::vector<engine::Vec2> shown;
    for (int i = 0; i < kMarkers; ++i)
      if (engine::GameObject* m = MarkerFind(i); m && m->activeInHierarchy())
        shown.push_back(m->Get<engine::UiRect>()->position);
    return shown;
  }
  bool ShownAt(float x, float y) {
    const auto shown = ShownMarkers();
    return std::any_of(shown.begin(), shown.end(),
                       [&](const engine::Vec2& p) { return std::abs(p.x - x) < 2 && std::abs(p.y - y) < 2; });
  }

  test_support::TempFolder profile;
  std::unique_ptr<GameSession> game;
  shooter::PlayerRig rig;
};

TEST_F(HudSignals, AHurtFromAPlaceShowsAMarkerOnItsSideUntilItFades) {
  ASSERT_TRUE(ShownMarkers().empty()) << "no hurt yet";
  rig.vitals->TakeDamageFrom(5, Around(90));
  game->Ok(Cmd("step"));
  EXPECT_TRUE(ShownAt(kRadius, 0)) << "fire from the right shows at the right";

  // Two shooters in one frame both show. The driver's hurt from a bearing is the same as an
  // enemy's from that side.
  game->Ok(Cmd("kit", {{"action", "damage_player"}, {"amount", 5}, {"bearing", 180}}));
  rig.vitals->TakeDamageFrom(5, Around(-90));
  game->Ok(Cmd("step"));
  EXPECT_TRUE(ShownAt(kRadius, 0));
  EXPECT_TRUE(ShownAt(0, -kRadius)) << "fire from behind shows below, beside the first";
  EXPECT_TRUE(ShownAt(-kRadius, 0)) << "and fire from the left at the left, in the same frame";

  // A second hurt from about the same side renews its marker rather than taking another.
  const std::size_t before = ShownMarkers().size();
  rig.vitals->TakeDamageFrom(5, Around(100));
  game->Ok(Cmd("step"));
  EXPECT_EQ(ShownMarkers().size(), before);

  game->Ok(Cmd("step", {{"frames", 150}}));  // 2.5 s of play, longer than a marker shows
  EXPECT_TRUE(ShownMarkers().empty()) << "hurts that stopped show no more";
}

TEST_F(HudSignals, LowHealthShowsABeatingArrowThatGoesWithTheDanger) {
  engine::GameObject* arrow = nullptr;
  {
    std::string error;
    arrow = engine::ResolvePath(game->engine().Roots(), "/GameUI/HUD/PlayerHealth/Arrow", false, &error);
    ASSERT_NE(arrow, nullptr) << error;
  }
  const engine::Vec2 size = arrow->Get<engine::UiRect>()->size;
  ASSERT_FALSE(arrow->activeInHierarchy());

  rig.vitals->TakeDamage(rig.vitals->currentHealth - 30);
  float smallest = 1e9f, largest = 0;
  int lowest_alpha = 255, highest_alpha = 0;
  for (int frame = 0; frame < 60; ++frame) {
    game->Ok(Cmd("step"));
    ASSERT_TRUE(arrow->activeInHierarchy()) << "frame " << frame;
    smallest = std::min(smallest, arrow->Get<engine::UiRect>()->size.x);
    largest = std::max(largest, arrow->Get<engine::UiRect>()->size.x);
    lowest_alpha = std::min<int>(lowest_alpha, arrow->Get<engine::Image>()->color.a);
    highest_alpha = std::max<int>(highest_alpha, arrow->Get<engine::Image>()->color.a);
  }
  EXPECT_GT(largest, smallest * 1.15f) << "it swells and shrinks";
  EXPECT_GT(highest_alpha, lowest_alpha + 60) << "and dims and brightens";

  rig.vitals->HealBy(100);
  game->Ok(Cmd("step", {{"frames", 2}}));
  EXPECT_FALSE(arrow->activeInHierarchy());
  EXPECT_EQ(arrow->Get<engine::UiRect>()->size.x, size.x) << "left as it was, for the next time";
}

}  // namespace
}  // namespace scenario
