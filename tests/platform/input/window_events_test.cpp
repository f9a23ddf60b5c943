// SDL's events as the window hands them on: input events on the letterboxed canvas, and the
// window's own requests.
#include "platform/input/window_events.h"

#include <gtest/gtest.h>

#include "input_test_support.h"

namespace input_test {
namespace {

using input::InputEvent;
using input::WindowRequest;

// Builds an SDL key event with just the fields set that the tests vary. The rest stay zero, and
// the key is given by scancode, not by keysym.sym.
SDL_Event Key(SDL_Scancode code, bool down = true, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// SDL_Event is a union and this fills its button member, so it suits button events only. Motion
// and wheel events are built by hand below.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Quit, F11 and F12 become requests for the window, and F11 is shown to leave no input event
// behind. Other keys come through as input with the direction and repeat flag kept.
TEST(WindowEvents, ClosingAndTheWindowsOwnKeysAreRequestsAndGoNoFurther) {
  const input::KeyBindings keys = Controls();
  // Key and quit events carry no position, so the default geometry is enough here.
  const input::WindowGeometry box{};
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(input::Translate(quit, box, keys).request, WindowRequest::Quit);
  const input::WindowEvent full = input::Translate(Key(SDL_SCANCODE_F11), box, keys);
  EXPECT_EQ(full.request, WindowRequest::ToggleFullScreen);
  EXPECT_FALSE(full.input);
  EXPECT_EQ(input::Translate(Key(SDL_SCANCODE_F12), box, keys).request, WindowRequest::Screenshot);
  EXPECT_EQ(input::Translate(Key(SDL_SCANCODE_F12, true, true), box, keys).request, WindowRequest::None)
      << "a held key's repeats are not requests";

  // Unlike the window's own keys, a repeat of an ordinary key is passed on with its flag set, so
  // that the receiver can tell it from a fresh press.
  const input::WindowEvent escape = input::Translate(Key(SDL_SCANCODE_ESCAPE, true, true), box, keys);
  ASSERT_TRUE(escape.input);
  EXPECT_EQ(escape.input->kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(escape.input->key, K("Escape"));
  EXPECT_TRUE(escape.input->repeat);
  const input::WindowEvent up = input::Translate(Key(SDL_SCANCODE_W, false), box, keys);
  ASSERT_TRUE(up.input);
  EXPECT_EQ(up.input->kind, InputEvent::Kind::KeyUp);
}

TEST(WindowEvents, PointerEventsLandOnTheLetterboxedCanvas) {
  const input::KeyBindings keys = Controls();
  // A 1280x1000 window: the canvas at full size, 140 px down.
  const input::WindowGeometry box{render::Letterbox::Fit(1280, 1000), 1, 1280, 1000};
  const input::WindowEvent down = input::Translate(Mouse(SDL_MOUSEBUTTONDOWN, 640, 480), box, keys);
  ASSERT_TRUE(down.input);
  EXPECT_EQ(down.input->key, input::kMouseLeft);
  // The canvas starts 140 px down, so window y 480 is canvas y 480 - 140 = 340.
  EXPECT_FLOAT_EQ(down.input->point.y, 340);
  const input::WindowEvent right = input::Translate(Mouse(SDL_MOUSEBUTTONUP, 640, 480, SDL_BUTTON_RIGHT), box, keys);
  ASSERT_TRUE(right.input);
  EXPECT_EQ(right.input->kind, InputEvent::Kind::KeyUp);
  EXPECT_EQ(right.input->key, input::kMouseRight);
  // A high-density screen: window points are half the drawable pixels.
  const input::WindowGeometry dense{render::Letterbox::Fit(2560, 1440), 2, 2560, 1440};
  // Window x 640 is drawable pixel 1280 at density 2. The canvas is drawn at twice its size there,
  // which brings the point back to 640.
  EXPECT_FLOAT_EQ(input::Translate(Mouse(SDL_MOUSEBUTTONDOWN, 640, 340), dense, keys).input->point.x, 640);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 240;
  motion.motion.xrel = 7;
  motion.motion.yrel = -3;
  const input::WindowEvent moved = input::Translate(motion, box, keys);
  ASSERT_TRUE(moved.input);
  // The position loses the 140 px offset, 240 - 140 = 100, but the relative motion below does not,
  // since it is a distance and not a place.
  EXPECT_FLOAT_EQ(moved.input->point.y, 100);
  EXPECT_FLOAT_EQ(moved.input->motion.x, 7);
  EXPECT_FLOAT_EQ(moved.input->motion.y, -3);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  // SDL reports the wheel's sign reversed when the direction is flipped, so a y of 1 has to come
  // out as -1.
  EXPECT_EQ(input::Translate(wheel, box, keys).input->wheel, -1) << "forward stays forward on a natural-scroll mouse";

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_EQ(input::Translate(focus, box, keys).input->kind, InputEvent::Kind::FocusLost);
}

}  // namespace
}  // namespace input_test
