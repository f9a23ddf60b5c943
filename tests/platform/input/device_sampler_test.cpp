// The level's keys and mouse gathered from SDL events, and how the window splits events between
// the level and the widgets.
#include "platform/input/device_sampler.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/widgets.h"
#include "platform/input/window_events.h"
#include "platform/render/ui_scene.h"

namespace render_test {
namespace {

SDL_Event Key(SDL_Scancode code, bool down = true, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  // The key as a US layout names it (SDL's own key map needs its video set-up).
  e.key.keysym.sym = code == SDL_SCANCODE_ESCAPE ? SDLK_ESCAPE : SDL_SCANCODE_TO_KEYCODE(code);
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Button(bool down, int x = 0, int y = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

SDL_Event Wheel(int y, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

SDL_Event FocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

// Frames of events, each taken as one frame's input.
struct SamplerCase {
  const char* what;
  bool captured;
  std::vector<std::vector<SDL_Event>> frames;
  std::vector<world::DeviceInput> want;
};

bool Same(const world::DeviceInput& a, const world::DeviceInput& b) {
  return a.w == b.w && a.a == b.a && a.s == b.s && a.d == b.d && a.shift == b.shift && a.leftMouse == b.leftMouse &&
         a.pressedR == b.pressedR && a.pressedG == b.pressedG && a.pressedEscape == b.pressedEscape &&
         a.pressedDigit == b.pressedDigit && a.mouseDx == b.mouseDx && a.mouseDy == b.mouseDy && a.wheel == b.wheel;
}

TEST(DeviceSampler, HeldKeysLastUntilReleasedAndPressesCountInOneFrameOnly) {
  const world::DeviceInput none{};
  world::DeviceInput w_held{}, w_and_shift{}, fire{}, reload{}, grenade{}, pause{}, third{}, seventh{};
  w_held.w = true;
  w_and_shift.w = w_and_shift.shift = true;
  fire.leftMouse = true;
  reload.pressedR = true;
  grenade.pressedG = true;
  pause.pressedEscape = true;
  third.pressedDigit = 3;
  seventh.pressedDigit = 7;
  world::DeviceInput looked{}, flipped{}, all_four{};
  looked.mouseDx = 7;
  looked.mouseDy = -2;
  flipped.wheel = -1;
  all_four.w = all_four.a = all_four.s = all_four.d = true;

  const std::vector<SamplerCase> cases = {
      {"W held over frames, then let go", true,
       {{Key(SDL_SCANCODE_W)}, {}, {Key(SDL_SCANCODE_LSHIFT)}, {Key(SDL_SCANCODE_W, false), Key(SDL_SCANCODE_LSHIFT, false)}},
       {w_held, w_held, w_and_shift, none}},
      {"the four movement keys at once", true,
       {{Key(SDL_SCANCODE_W), Key(SDL_SCANCODE_A), Key(SDL_SCANCODE_S), Key(SDL_SCANCODE_D)}}, {all_four}},
      {"presses last one frame, repeats are no presses", true,
       {{Key(SDL_SCANCODE_R)}, {Key(SDL_SCANCODE_R, true, true)}, {Key(SDL_SCANCODE_G)}, {Key(SDL_SCANCODE_ESCAPE)}, {}},
       {reload, none, grenade, pause, none}},
      {"digits on the row and the keypad", true, {{Key(SDL_SCANCODE_3)}, {Key(SDL_SCANCODE_KP_7)}, {Key(SDL_SCANCODE_0)}},
       {third, seventh, none}},
      {"motion and wheel add up within a frame", true,
       {{Motion(3, -1), Motion(4, -1), Wheel(1), Wheel(1)}, {Wheel(1, true)}, {}}, {[&] {
          world::DeviceInput both = looked;
          both.wheel = 2;
          return both;
        }(),
        flipped, none}},
      {"the left button fires while held", true, {{Button(true)}, {}, {Button(false)}}, {fire, fire, none}},
      {"an uncaptured mouse neither looks nor fires", false, {{Motion(5, 5), Button(true)}}, {none}},
      {"losing focus lets go of everything held", true,
       {{Key(SDL_SCANCODE_W), Button(true)}, {FocusLost()}}, {[&] {
          world::DeviceInput held = w_held;
          held.leftMouse = true;
          return held;
        }(),
        none}},
  };
  for (const SamplerCase& c : cases) {
    input::DeviceSampler sampler;
    sampler.SetMouseCaptured(c.captured);
    ASSERT_EQ(c.frames.size(), c.want.size()) << c.what;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      for (const SDL_Event& e : c.frames[f]) sampler.Handle(e);
      EXPECT_TRUE(Same(sampler.TakeFrame(), c.want[f])) << c.what << ", frame " << f;
    }
  }
}

class LevelEvents : public ::testing::Test {
 protected:
  LevelEvents() {
    scene.Load(Obj("Go", Box(600, 300, 80, 80) + R"(, {"type": "Button"})"));
    scene.engine().Find("Go")->Get<engine::Button>()->AddListener([this] { ++clicks; });
  }
  void Send(const SDL_Event& e, input::DeviceSampler* level) { input::HandleEvent(e, ui, box, 1, level); }
  bool BackKeyAfterAFrame() {
    scene.engine().Step(1.0 / 60);
    return scene.engine().BackKeyDown();
  }
  UiScene scene;
  input::UiInput ui{scene.engine()};
  render::Letterbox box = render::Letterbox::Fit(1280, 720);
  input::DeviceSampler keys;
  int clicks = 0;
};

TEST_F(LevelEvents, EscapeIsTheBackKeyOutsideALevelAndTheLevelsPauseInsideOne) {
  Send(Key(SDL_SCANCODE_ESCAPE), nullptr);
  EXPECT_TRUE(BackKeyAfterAFrame());
  EXPECT_FALSE(keys.TakeFrame().pressedEscape) << "no level, no pause";

  Send(Key(SDL_SCANCODE_ESCAPE), &keys);
  EXPECT_FALSE(BackKeyAfterAFrame()) << "in a level Escape is handled once, by the level";
  EXPECT_TRUE(keys.TakeFrame().pressedEscape);
}

TEST_F(LevelEvents, ACapturedMouseBelongsToTheLevelAndAFreeOneToTheWidgets) {
  keys.SetMouseCaptured(true);
  Send(Button(true, 640, 340), &keys);
  Send(Button(false, 640, 340), &keys);
  EXPECT_EQ(clicks, 0) << "firing does not press the button under the hidden pointer";

  keys.SetMouseCaptured(false);  // paused: the menus have the pointer again
  Send(Button(true, 640, 340), &keys);
  EXPECT_FALSE(keys.TakeFrame().leftMouse);
  Send(Button(false, 640, 340), &keys);
  EXPECT_EQ(clicks, 1);

  // A press on a widget that play then takes the mouse from still ends on the widget.
  Send(Button(true, 640, 340), &keys);
  keys.SetMouseCaptured(true);
  Send(Button(false, 640, 340), &keys);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace render_test
