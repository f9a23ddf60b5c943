// Where a player's input goes: the level's mouse or the widgets', a button's key, the back key,
// and nothing of the game under an ad.
#include "platform/input/player_input.h"

#include <gtest/gtest.h>

#include "input_test_support.h"
#include "platform/ads/ad_mediation.h"
#include "platform/engine/widgets.h"
#include "platform/input/key_shortcut.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/ui_scene.h"

namespace input_test {
namespace {

using input::InputEvent;
using render_test::Box;
using render_test::ImageOf;
using render_test::Obj;
using render_test::TextOf;

// The first flag is set for both states inside a level. The second is set only while play wants
// the mouse, so a paused level differs from a menu only by the first.
const input::PlayerInput::LevelState kPlaying{true, true};
const input::PlayerInput::LevelState kPaused{true, false};
const input::PlayerInput::LevelState kMenu{false, false};

// Builds the scene text of one root button with a key shortcut and a Hint child that shows the
// key. The hint path starts at the root, as in "/Heal/Hint", so the button has to be loaded as a
// root under the same name. Clearing interactable marks only the Button component, while clearing
// active switches off the whole object.
std::string ButtonWithKey(const std::string& name, float x, float y, const std::string& action, bool interactable = true,
                          bool active = true) {
  return Obj(name,
             Box(x, y, 100, 100) + "," + ImageOf("") + R"(, {"type": "Button", "interactable": )" +
                 (interactable ? "true" : "false") + R"(}, {"type": "KeyShortcut", "action": ")" + action +
                 R"(", "hint": "/)" + name + R"(/Hint"})",
             Obj("Hint", Box(0, 0, 40, 26) + "," + TextOf("", 18, "MiddleCenter", {})), active);
}

// Drives PlayerInput with hand-made events over a real widget scene, with key bindings and ads
// provided as services. Tests set level directly. PlayerInput reads it through its callback, so a
// change counts without any further call. Member order matters: ads borrows the store, and input
// borrows the scene's engine and keys, so each is declared after what it uses.
class PlayerInputTest : public ::testing::Test {
 protected:
  PlayerInputTest() {
    // Both services are members declared before scene, so they are destroyed after it and these
    // pointers stay valid for the scene's whole life.
    scene.engine().services().Provide(&keys);
    scene.engine().services().Provide(&ads);
    ads.Initialize();
  }
  // Listeners go on root objects only, so a button nested under another object would never be
  // counted in clicks. The name is copied into the listener.
  void Load(const std::string& objects) {
    scene.Load(objects);
    for (engine::GameObject* root : scene.engine().Roots())
      if (auto* button = root->Get<engine::Button>())
        button->AddListener([this, name = root->name()] { clicks.push_back(name); });
  }
  // The move carries no relative motion, so a tap puts the pointer in place without adding to the
  // look.
  void Tap(engine::Vec2 at) {
    input.Handle(InputEvent::Move(at, {}));
    input.Handle(InputEvent::Down(input::kMouseLeft, at));
    input.Handle(InputEvent::Up(input::kMouseLeft, at));
  }
  void Press(const char* key) {
    input.Handle(InputEvent::Down(K(key)));
    input.Handle(InputEvent::Up(K(key)));
  }
  // Runs one frame as part of the answer, because a back press shows in the engine only after a
  // Step. Each call therefore uses up the press before it, and two checks in a row look at
  // different frames.
  bool BackKeyAfterAFrame() {
    scene.engine().Step(1.0 / 60);
    return scene.engine().BackKeyDown();
  }

  input::KeyBindings keys = Controls();
  std::unique_ptr<prefs::PrefStore> store = prefs::PrefStore::InMemory();
  ads::AdMediation ads{*store, nullptr};
  render_test::UiScene scene;
  input::PlayerInput::LevelState level = kMenu;  // what the level wants, as the application would say
  // The callback captures this and reads level each time it is asked, not once at construction.
  input::PlayerInput input{scene.engine(), keys, [this] { return level; }};
  std::vector<std::string> clicks;
};

TEST_F(PlayerInputTest, InPlayTheMouseIsTheLevelsAndHoldingAltGivesItToTheButtons) {
  Load(ButtonWithKey("Heal", 590, 310, "healthPack"));
  level = kPlaying;
  EXPECT_TRUE(input.MouseCaptured());
  // The button spans x 590 to 690 and y 310 to 410, so this tap is at its very middle. It would be
  // clicked if the pointer were the widgets'.
  Tap({640, 360});
  input.Handle(InputEvent::Move({700, 300}, {12, -4}));
  world::PlayerControls c = input.TakeControls();
  EXPECT_TRUE(c.fire) << "the tap is a shot";
  EXPECT_EQ(c.lookX, 12);
  EXPECT_TRUE(clicks.empty()) << "firing does not press the button under the hidden pointer";

  input.Handle(InputEvent::Down(K("Left Alt")));
  EXPECT_FALSE(input.MouseCaptured());
  Tap({640, 360});
  input.Handle(InputEvent::Move({650, 360}, {10, 0}));
  // The earlier take used up the look of 12 and the shot. What this one returns comes only from
  // the events sent while Alt was down.
  c = input.TakeControls();
  EXPECT_FALSE(c.fire);
  EXPECT_EQ(c.lookX, 0) << "a free pointer does not turn the player";
  EXPECT_EQ(clicks, std::vector<std::string>{"Heal"});
  input.Handle(InputEvent::Down(K("W")));
  EXPECT_EQ(input.TakeControls().forward, 1) << "the keys still play while the pointer is free";
  input.Handle(InputEvent::Up(K("Left Alt")));
  EXPECT_TRUE(input.MouseCaptured());

  level = kPaused;  // paused, ended or dead: the pointer is the widgets'
  EXPECT_FALSE(input.MouseCaptured());
  Tap({640, 360});
  // One click came from the tap under Alt and one from this tap in the paused level.
  EXPECT_EQ(clicks.size(), 2u);
  // A press on a widget that play then takes the mouse from still ends on the widget.
  input.Handle(InputEvent::Down(input::kMouseLeft, {640, 360}));
  level = kPlaying;
  input.Handle(InputEvent::Up(input::kMouseLeft, {640, 360}));
  EXPECT_EQ(clicks.size(), 3u);
  // The release came after play took the mouse back, yet the press belonged to the widget, so no
  // shot comes of it.
  EXPECT_FALSE(input.TakeControls().fire);
}

TEST_F(PlayerInputTest, AButtonsKeyPressesTheTopmostDrawnInteractableOneAndShowsOnIt) {
  // Four buttons share one action. One is inactive, one is not interactable, and Under and Over
  // have the same box, with Over later and so on top. Only Over may answer the key.
  Load(ButtonWithKey("Hidden", 0, 0, "healthPack", true, false) + "," + ButtonWithKey("Off", 200, 0, "healthPack", false) +
       "," + ButtonWithKey("Under", 400, 0, "healthPack") + "," + ButtonWithKey("Over", 400, 0, "healthPack") + "," +
       ButtonWithKey("Other", 600, 0, "pause"));
  level = kPlaying;
  Press("H");
  EXPECT_EQ(clicks, std::vector<std::string>{"Over"});
  InputEvent repeat = InputEvent::Down(K("H"));
  repeat.repeat = true;
  input.Handle(repeat);
  Press("J");
  EXPECT_EQ(clicks.size(), 1u) << "a repeat and an unbound key press nothing";
  EXPECT_EQ(scene.engine().Find("Over")->FindChild("Hint")->Get<engine::Text>()->text, "H");
  EXPECT_EQ(scene.engine().Find("Other")->FindChild("Hint")->Get<engine::Text>()->text, "Esc");
  // A rebinding shows on the button from the next frame.
  keys.Bind("healthPack", {K("Q")});
  scene.engine().Step(1.0 / 60);
  EXPECT_EQ(scene.engine().Find("Over")->FindChild("Hint")->Get<engine::Text>()->text, "Q");
  // An empty list unbinds the action. The hint has to be cleared then, not left showing the old Q.
  keys.Bind("healthPack", {});
  scene.engine().Step(1.0 / 60);
  EXPECT_EQ(scene.engine().Find("Over")->FindChild("Hint")->Get<engine::Text>()->text, "") << "nothing bound";
}

TEST_F(PlayerInputTest, EscapeIsTheBackKeyOutsideALevelAndThePauseButtonsKeyInOne) {
  // This scene has no button, so nothing drawn can claim Escape and only the level state decides
  // where it goes.
  Load(Obj("Canvas", Box(0, 0, 10, 10)));
  level = kMenu;
  Press("Escape");
  EXPECT_TRUE(BackKeyAfterAFrame());
  InputEvent repeat = InputEvent::Down(K("Escape"));
  repeat.repeat = true;
  input.Handle(repeat);
  // The check above already ran the frame of the real press, so a true here could come only from
  // the repeat.
  EXPECT_FALSE(BackKeyAfterAFrame()) << "a held key's repeats are not presses";
  level = kPlaying;
  Press("Escape");
  EXPECT_FALSE(BackKeyAfterAFrame()) << "in a level Escape is the level's, never the back key";

  Load(ButtonWithKey("Pause", 1180, 0, "pause"));
  level = kMenu;
  Press("Escape");
  EXPECT_FALSE(BackKeyAfterAFrame()) << "a drawn button's key is its alone";
  EXPECT_EQ(clicks, std::vector<std::string>{"Pause"});
}

TEST_F(PlayerInputTest, AnAdTakesThePointerAloneAndNoKeyReachesTheGameUnderIt) {
  // Game covers the whole 1280 by 720 canvas, so a tap that got past the ad anywhere would be
  // counted in clicks.
  Load(ButtonWithKey("Heal", 0, 0, "healthPack") + "," + Obj("Game", Box(0, 0, 1280, 720) + "," + ImageOf("") +
                                                             R"(, {"type": "Button"})"));
  level = kPlaying;
  // W goes down before the ad and is never released. That lets the test see the held key muted
  // under the ad and heard again after it.
  input.Handle(InputEvent::Down(K("W")));
  int closed = 0;
  ads.ShowInterstitial([&] { ++closed; });
  EXPECT_FALSE(input.MouseCaptured()) << "released at once, before the next frame";
  Tap({640, 360});
  Press("H");
  // Outside a level Escape would be the back key, so the menu state is what makes the next check
  // tell something about the ad.
  level = kMenu;
  Press("Escape");
  EXPECT_FALSE(BackKeyAfterAFrame());
  level = kPlaying;
  const world::PlayerControls c = input.TakeControls();
  EXPECT_EQ(c.forward, 0) << "the held W does not walk the player under the ad";
  EXPECT_TRUE(clicks.empty());

  const render::CanvasRect close = render::AdButtonRect(render::AdButton::CloseInterstitial);
  const engine::Vec2 on_close{close.x + close.w / 2, close.y + close.h / 2};
  Tap(on_close);
  EXPECT_EQ(ads.OnShow(), ads::AdOnShow::Interstitial) << "its close button shows after 3 s";
  ads.Advance(3.0);
  Tap(on_close);
  EXPECT_EQ(ads.OnShow(), ads::AdOnShow::None);
  EXPECT_TRUE(clicks.empty()) << "the tap that closed the ad reaches nothing under it";
  level = kPlaying;
  EXPECT_TRUE(input.MouseCaptured()) << "the level has the mouse again";
  EXPECT_EQ(input.TakeControls().forward, 1) << "W is still held";
}

}  // namespace
}  // namespace input_test
