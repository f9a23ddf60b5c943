// The first level played with fingers alone, through the same input path the window's finger
// events take: the touch controls show once a finger is used, the move stick walks, the look area
// turns, the fire button shoots, and a finger on a HUD button presses it as a tap does. The touch
// layout itself is measured against the HUD it lies under.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/application.h"
#include "level/level_world.h"
#include "platform/engine/widgets.h"
#include "platform/input/touch_controls.h"
#include "platform/render/canvas_layout.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

using input::InputEvent;
using Kind = InputEvent::Kind;

constexpr const char* kLayout = "/GameUI/HUD/TouchControls/Layout";

class PlayByTouch : public ::testing::Test {
 protected:
  PlayByTouch() : game({.profile = profile.path()}) {
    ReachMenu(game);
    PlayLevel(game, 0, 0);
    game.Ok(Cmd("step"));
  }
  level::LevelWorld& World() { return *game.engine().FindBehaviour<level::LevelWorld>(); }
  void Finger(Kind kind, std::int64_t finger, engine::Vec2 at) { game.app().input().Handle(InputEvent::Touch(kind, finger, at)); }
  engine::Vec2 CentreOf(const std::string& path) {
    const Json at = game.Ok(Cmd("locate", {{"path", path}}));
    return {at["center"][0].get<float>(), at["center"][1].get<float>()};
  }
  void Frames(int n) { game.Ok(Cmd("step", {{"frames", n}})); }

  test_support::TempFolder profile;
  GameSession game;
};

TEST_F(PlayByTouch, FingersWalkTurnShootAndPressTheHudsButtons) {
  EXPECT_FALSE(Shown(game, kLayout)) << "no finger yet: the keyboard and mouse play";
  // The move stick pushed up: the player walks the way he faces. The very first finger of the
  // level holds it: the controls come up under it.
  const world::Vec2 from = World().PlayerPosition();
  const float yaw = World().PlayerYaw();
  const engine::Vec2 stick{170, 400};  // where the stick is drawn, before it shows
  Finger(Kind::TouchDown, 1, stick);
  ASSERT_TRUE(Shown(game, kLayout));
  EXPECT_EQ(CentreOf(std::string(kLayout) + "/MoveStick").x, stick.x);
  Finger(Kind::TouchMove, 1, {stick.x, stick.y - 100});
  Frames(30);
  const engine::Vec2 knob = CentreOf(std::string(kLayout) + "/MoveStick/Knob");
  EXPECT_NEAR(knob.y, stick.y - 100, 1) << "the knob follows the finger";
  const world::Vec2 walked = World().PlayerPosition() - from;
  EXPECT_GT(world::Length(walked), 0.5f) << "the stick walks";
  const world::Vec2 facing = world::YawDirection(yaw);
  EXPECT_GT(walked.x * facing.x + walked.y * facing.y, 0.9f * world::Length(walked)) << "forward, not sideways";
  Finger(Kind::TouchUp, 1, {stick.x, stick.y - 100});
  const world::Vec2 stopped = World().PlayerPosition();
  Frames(10);
  EXPECT_LT(world::Length(World().PlayerPosition() - stopped), 0.01f) << "a lifted finger lets go of the stick";

  // A drag over the look area turns the player; the other finger's stick is not disturbed.
  const engine::Vec2 look = CentreOf(std::string(kLayout) + "/LookArea");
  Finger(Kind::TouchDown, 2, look);
  Finger(Kind::TouchMove, 2, {look.x + 120, look.y});
  Frames(1);
  Finger(Kind::TouchUp, 2, {look.x + 120, look.y});
  EXPECT_GT(std::abs(std::remainder(World().PlayerYaw() - yaw, 360.0f)), 1.0f) << "the drag turned the view";

  // The fire button shoots while held.
  const int shots = World().shotsFired;
  const engine::Vec2 fire = CentreOf(std::string(kLayout) + "/Fire");
  Finger(Kind::TouchDown, 3, fire);
  Frames(20);
  Finger(Kind::TouchUp, 3, fire);
  EXPECT_GT(World().shotsFired, shots);

  // A finger on the HUD's pause button presses it, as a tap does: the pause screen.
  const engine::Vec2 pause = CentreOf(paths::kPauseButton);
  Finger(Kind::TouchDown, 4, pause);
  Finger(Kind::TouchUp, 4, pause);
  Frames(2);
  if (game.Ok(Cmd("state"))["ad"] != "none") game.Ok(Cmd("ad_close"));
  Frames(1);
  EXPECT_TRUE(Shown(game, "/GameUI/PauseScreen"));
}

// Every touch control is large enough for a thumb and clear of the HUD's own buttons at the
// 1280x720 canvas, so a finger never lands on a control it did not aim at.
TEST_F(PlayByTouch, TheTouchControlsAreLargeAndClearOfTheHudsButtons) {
  Finger(Kind::TouchDown, 9, {640, 560});
  Finger(Kind::TouchUp, 9, {640, 560});
  Frames(1);
  std::vector<std::pair<std::string, render::CanvasRect>> controls, buttons;
  for (const render::UiNode& node : render::LayoutScene(game.engine())) {
    const engine::GameObject& o = *node.object;
    if (o.Get<input::TouchControl>()) controls.push_back({o.name(), node.rect});
    if (render::Widget<engine::Button>(o)) buttons.push_back({o.name(), node.rect});
  }
  ASSERT_GE(controls.size(), 6u) << "stick, look area, fire, reload, grenade, weapon";
  for (const auto& [name, r] : controls) {
    EXPECT_GE(r.w, 56) << name;
    EXPECT_GE(r.h, 56) << name;
    for (const auto& [button, b] : buttons) {
      const bool apart = r.x + r.w <= b.x || b.x + b.w <= r.x || r.y + r.h <= b.y || b.y + b.h <= r.y;
      EXPECT_TRUE(apart) << name << " lies over the HUD's " << button;
    }
  }
}

}  // namespace
}  // namespace scenario
