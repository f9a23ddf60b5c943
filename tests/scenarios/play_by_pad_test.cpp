// A game controller, as SDL's virtual joystick, plugged into the game through the window's own
// input path (SDL's events, the window's translation, the player's input): it navigates every menu
// screen with the D-pad and presses what it focuses (B is the exit question's back key on the main menu only, as Escape is), plays the first level with its sticks,
// triggers and buttons, and is pulled out mid-level, which pauses the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "flow/application.h"
#include "level/level_world.h"
#include "platform/automation/object_path.h"
#include "platform/engine/engine.h"
#include "platform/input/window_events.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

constexpr const char* kPadMenuScreen = "/Canvas/MenuScreen";
constexpr const char* kPadSettingsButton = "/Canvas/MenuScreen/SettingsButton";

// One virtual controller, plugged in for the life of the object.
class VirtualPad {
 public:
  VirtualPad() {
    ok_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ok_) return;
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
    // A trigger at rest, as a real one rests (a virtual axis starts in the middle of its travel).
    if (joystick_)
      for (SDL_GameControllerAxis t : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) Trigger(t, 0);
  }
  ~VirtualPad() {
    Unplug();
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  bool Plugged() const { return joystick_ != nullptr; }
  std::string Error() const { return SDL_GetError(); }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void Axis(SDL_GameControllerAxis axis, float value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::lround(value * 32767)));
  }
  // A trigger pulled `share` of its way: SDL reads the virtual axis' whole travel as the trigger's.
  void Trigger(SDL_GameControllerAxis trigger, float share) { Axis(trigger, 2 * share - 1); }
  void Unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
  }

 private:
  bool ok_ = false;
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

constexpr std::pair<input::Direction, SDL_GameControllerButton> kDPad[] = {
    {input::Direction::Up, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {input::Direction::Down, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {input::Direction::Left, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {input::Direction::Right, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

class PlayByPad : public ::testing::Test {
 protected:
  PlayByPad() : game({.profile = profile.path()}), hands(game.app().input().bindings()) {
    ReachMenu(game);
    Pump();
  }
  // SDL's pending events through the window's input path, then a frame.
  void Pump(int frames = 1) {
    SDL_PumpEvents();
    for (SDL_Event event; SDL_PollEvent(&event);) hands.Feed(event, {}, game.app().input());
    game.Ok(Cmd("step", {{"frames", frames}}));
  }
  void Press(SDL_GameControllerButton button) {
    pad.Button(button, true);
    Pump();
    pad.Button(button, false);
    Pump();
  }
  engine::GameObject* Focused() { return game.app().input().focus().Focused().get(); }
  std::string FocusedPath() {
    const engine::GameObject* o = Focused();
    std::string path;
    for (; o; o = o->parent()) path = "/" + o->name() + path;
    return path;
  }
  engine::Vec2 CentreOf(const std::string& path) {
    const Json at = game.Ok(Cmd("locate", {{"path", path}}));
    return {at["center"][0].get<float>(), at["center"][1].get<float>()};
  }
  // With the D-pad, as a player would: each press the way that brings the focus nearest the
  // widget (tried on the focus first, then pressed on the controller), until it has the focus;
  // then A.
  void FocusAndPress(const std::string& path) {
    engine::GameObject& target = automation::FindObject(game.engine(), path);
    input::UiFocus& focus = game.app().input().focus();
    if (!Focused()) Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the first press shows the focus
    const engine::Vec2 goal = CentreOf(path);
    for (int step = 0; step < 30 && Focused() != &target; ++step) {
      const engine::ObjectHandle here = focus.Focused();
      const bool slider = here.get() && here.get()->Get<engine::Slider>();
      std::optional<std::pair<float, SDL_GameControllerButton>> best;
      for (const auto& [direction, button] : kDPad) {
        if (slider && (direction == input::Direction::Left || direction == input::Direction::Right)) continue;
        focus.FocusOn(here);
        focus.Move(direction);
        if (focus.Focused() == here || !focus.Focused().get()) continue;
        const engine::Vec2 at = CentreOf(FocusedPath());
        const float d = std::hypot(at.x - goal.x, at.y - goal.y);
        if (!best || d < best->first) best = std::make_pair(d, button);
      }
      focus.FocusOn(here);
      ASSERT_TRUE(best) << "no D-pad move leaves " << FocusedPath();
      Press(best->second);
    }
    ASSERT_EQ(Focused(), &target) << "the D-pad never reached " << path << " (stuck on " << FocusedPath() << ")";
    Press(SDL_CONTROLLER_BUTTON_A);
  }
  // Every widget the focus can go to on the screen now is reached by D-pad moves from any other.
  void EveryWidgetReachable(const std::string& screen) {
    input::UiFocus& focus = game.app().input().focus();
    const std::vector<engine::ObjectHandle> all = focus.Reachable();
    ASSERT_FALSE(all.empty()) << screen;
    std::set<const engine::GameObject*> seen{all.front().get()};
    std::vector<engine::ObjectHandle> todo{all.front()};
    while (!todo.empty()) {
      const engine::ObjectHandle from = todo.back();
      todo.pop_back();
      for (input::Direction d : {input::Direction::Up, input::Direction::Down, input::Direction::Left,
                                 input::Direction::Right}) {
        if (!focus.FocusOn(from)) continue;
        const bool slider = from.get() && from.get()->Get<engine::Slider>();
        if (slider && (d == input::Direction::Left || d == input::Direction::Right)) continue;  // moves its value
        focus.Move(d);
        const engine::ObjectHandle to = focus.Focused();
        if (to.get() && seen.insert(to.get()).second) todo.push_back(to);
      }
    }
    for (const engine::ObjectHandle& w : all)
      EXPECT_TRUE(seen.count(w.get())) << screen << ": no D-pad move reaches " << (w.get() ? w.get()->name() : "?");
    focus.Hide();
  }

  test_support::TempFolder profile;
  GameSession game;
  VirtualPad pad;
  input::WindowInput hands;
};

TEST_F(PlayByPad, TheDPadReachesAndPressesEveryMenuScreensWidgets) {
  ASSERT_TRUE(pad.Plugged()) << pad.Error();
  Pump();
  ASSERT_EQ(hands.pads().Connected(), 1u);
  EXPECT_EQ(game.app().input().devices().device(), input::Device::KeyboardMouse) << "plugged in, not used yet";

  EveryWidgetReachable(kPadMenuScreen);
  // Each screen of the menu, opened with the D-pad and A, is reachable all over, and B goes back.
  const char* screens[][2] = {
      {"/Canvas/MenuScreen/PlayButton", "/Canvas/StoryAndLevelScreen"},
      {"/Canvas/MenuScreen/InventoryButton", "/Canvas/InventoryScreen"},
      {"/Canvas/MenuScreen/ScoreButton", "/Canvas/ScoreScreen"},
      {"/Canvas/MenuScreen/StoreButton", "/Canvas/StoreScreen"},
      {"/Canvas/MenuScreen/QuestButton", "/Canvas/MedalScreen"},
      {kPadSettingsButton, "/Canvas/SettingScreen"},
  };
  for (const auto& [button, screen] : screens) {
    FocusAndPress(button);
    ASSERT_TRUE(Shown(game, screen)) << button;
    EveryWidgetReachable(screen);
    FocusAndPress(std::string(screen) + "/BackButton");
    ASSERT_TRUE(Shown(game, kPadMenuScreen)) << "back from " << screen;
  }
  EXPECT_EQ(game.app().input().devices().device(), input::Device::Pad);

  // The exit question: its video's skip button takes A, then the question's own buttons the D-pad.
  FocusAndPress("/Canvas/MenuScreen/ExitButton");
  ASSERT_TRUE(Shown(game, "/Canvas/ExitScreen"));
  ASSERT_EQ(game.Ok(Cmd("state"))["ad"], "rewarded");
  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(game.Ok(Cmd("state"))["ad"], "none") << "A pressed the video's skip button";
  EveryWidgetReachable("/Canvas/ExitScreen");
  FocusAndPress("/Canvas/ExitScreen/Frame/NoButton");
  ASSERT_TRUE(Shown(game, kPadMenuScreen));

  // The controls page and its tabs, and a rebinding made with the controller alone.
  FocusAndPress(kPadSettingsButton);
  FocusAndPress("/Canvas/SettingScreen/ControlsButton");
  ASSERT_TRUE(Shown(game, "/Canvas/SettingScreen/ControlsPage"));
  EveryWidgetReachable("controls page");
  FocusAndPress("/Canvas/SettingScreen/ControlsPage/Tabs/KeysTab/List/6/Pad");  // reload's controller cell
  Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  const input::KeyBindings& keys = game.app().input().bindings();
  EXPECT_TRUE(keys.Bound("reload", *input::KeyFromName("Pad Left Shoulder")));
  EXPECT_TRUE(keys.Bound("previousWeapon", *input::KeyFromName("Pad X"))) << "swapped, not lost";
  FocusAndPress("/Canvas/SettingScreen/ControlsPage/LookTabButton");
  EveryWidgetReachable("controls page, look");
  FocusAndPress("/Canvas/SettingScreen/ControlsPage/Tabs/LookTab/InvertRow/InvertOn");
  EXPECT_EQ(IntPref(game, "InvertLook"), 1);
  FocusAndPress("/Canvas/SettingScreen/ControlsPage/BackButton");
  EXPECT_FALSE(Shown(game, "/Canvas/SettingScreen/ControlsPage"));
}

TEST_F(PlayByPad, SticksTriggersAndButtonsPlayALevelAndUnpluggingPauses) {
  ASSERT_TRUE(pad.Plugged()) << pad.Error();
  Pump();
  game.engine().Prefs().SetInt("AutoFireOnOff", 0);  // every shot is the trigger's
  PlayLevel(game, 0, 0);
  Pump();
  level::LevelWorld& world = *game.engine().FindBehaviour<level::LevelWorld>();

  // Left stick up: forward. A stick at rest, within its dead zone, does nothing.
  const float yaw = world.PlayerYaw();
  world::Vec2 from = world.PlayerPosition();
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -0.1f);
  Pump(20);
  EXPECT_LT(world::Distance(world.PlayerPosition(), from), 0.01f) << "inside the dead zone";
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);
  Pump(30);
  const world::Vec2 walked = world.PlayerPosition() - from;
  EXPECT_GT(world::Length(walked), 0.5f);
  EXPECT_GT(world::Dot(walked, world::YawDirection(yaw)), 0.9f * world::Length(walked));
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);

  // Right stick: a turning speed, so a held stick keeps turning.
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1);
  Pump(30);
  const float turned = std::remainder(world.PlayerYaw() - yaw, 360.0f);
  EXPECT_GT(std::abs(turned), 5.0f);
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  Pump();

  // The right trigger fires while pulled past its threshold.
  const int shots = world.shotsFired;
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.3f);
  Pump(10);
  EXPECT_EQ(world.shotsFired, shots) << "not pulled far enough";
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  Pump(20);
  EXPECT_GT(world.shotsFired, shots);
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Pump();

  // Start pauses, and Start again (once the pause's ad is closed) resumes.
  Press(SDL_CONTROLLER_BUTTON_START);
  Pump(2);
  if (game.Ok(Cmd("state"))["ad"] != "none") game.Ok(Cmd("ad_close"));
  Pump();
  ASSERT_TRUE(Shown(game, "/GameUI/PauseScreen"));
  EveryWidgetReachable("/GameUI/PauseScreen");
  Press(SDL_CONTROLLER_BUTTON_START);
  Pump(2);
  ASSERT_FALSE(Shown(game, "/GameUI/PauseScreen"));

  // Pulled out while the left stick is held: the player stops, and the game pauses.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);
  Pump(5);
  pad.Unplug();
  Pump(3);
  if (game.Ok(Cmd("state"))["ad"] != "none") game.Ok(Cmd("ad_close"));
  Pump();
  EXPECT_EQ(hands.pads().Connected(), 0u);
  EXPECT_TRUE(Shown(game, "/GameUI/PauseScreen")) << "an unplugged controller pauses the level";
  from = world.PlayerPosition();
  Pump(10);
  EXPECT_LT(world::Distance(world.PlayerPosition(), from), 0.01f) << "what it held is let go";

  // The end screen's buttons are the focus's too.
  Tap(game, "/GameUI/PauseScreen/ResumeButton");
  WinLevel(game, false);
  EveryWidgetReachable("/GameUI/CompleteScreen");
}

TEST_F(PlayByPad, TheFirstLevelsHintsSpeakOfTheControllerAndAdvanceOnIt) {
  ASSERT_TRUE(pad.Plugged()) << pad.Error();
  Pump();
  game.engine().Prefs().SetInt("AutoFireOnOff", 0);  // the shot is the trigger's
  PlayLevel(game, 0, 0);
  Pump();
  const std::string hint = "/GameUI/HUD/Tutorial/Hint";
  ASSERT_EQ(TextOf(game, hint), "Walk with W A S D") << "nothing used yet but the keyboard";

  // A look with the right stick (not what the first hint asks): the hint turns to the
  // controller's words, and the skip button to its key.
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1);
  Pump(10);
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  Pump();
  EXPECT_EQ(TextOf(game, hint), "Push the left stick to walk");
  EXPECT_EQ(TextOf(game, "/GameUI/HUD/Tutorial/SkipButton/KeyHint/Key"), "Back");
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);
  Pump(40);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Pump();
  EXPECT_EQ(TextOf(game, hint), "Push the right stick to look around");
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1);
  Pump(30);
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  Pump();
  EXPECT_EQ(TextOf(game, hint), "Fire with RT");
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  Pump(3);
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Pump();
  EXPECT_EQ(TextOf(game, hint), "Reload with X");
  Press(SDL_CONTROLLER_BUTTON_X);
  EXPECT_FALSE(Shown(game, "/GameUI/HUD/Tutorial"));
  EXPECT_EQ(IntPref(game, "TutorialSeen"), 1);
}

}  // namespace
}  // namespace scenario
