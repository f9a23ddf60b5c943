// SDL events as the window hands them over, mapped through the letterbox.
#include "platform/input/window_events.h"

#include <gtest/gtest.h>

#include "platform/engine/widgets.h"
#include "platform/render/ui_scene.h"

namespace render_test {
namespace {

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(WindowEvents, KeysAndClosingMapToTheirRequests) {
  UiScene scene;
  scene.Load(Obj("Canvas", ""));
  input::UiInput ui(scene.engine());
  const auto box = render::Letterbox::Fit(1280, 720);
  EXPECT_EQ(input::HandleEvent(Key(SDLK_F11), ui, box), input::WindowRequest::ToggleFullScreen);
  EXPECT_EQ(input::HandleEvent(Key(SDLK_F12), ui, box), input::WindowRequest::Screenshot);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(input::HandleEvent(quit, ui, box), input::WindowRequest::Quit);

  EXPECT_EQ(input::HandleEvent(Key(SDLK_ESCAPE, true), ui, box), input::WindowRequest::None);
  scene.engine().Step(1.0 / 60);
  EXPECT_FALSE(scene.engine().BackKeyDown()) << "a held key's repeats are not presses";
  EXPECT_EQ(input::HandleEvent(Key(SDLK_ESCAPE), ui, box), input::WindowRequest::None);
  scene.engine().Step(1.0 / 60);
  EXPECT_TRUE(scene.engine().BackKeyDown());
}

TEST(WindowEvents, TheLeftButtonClicksWhereTheLetterboxedCanvasIs) {
  UiScene scene;
  scene.Load(Obj("Go", Box(600, 300, 80, 80) + R"(, {"type": "Button"})"));
  int clicks = 0;
  scene.engine().Find("Go")->Get<engine::Button>()->AddListener([&] { ++clicks; });
  input::UiInput ui(scene.engine());
  // A 1280x1000 window: the canvas at full size, 140 px down.
  const auto box = render::Letterbox::Fit(1280, 1000);
  input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 640, 340, SDL_BUTTON_RIGHT), ui, box);
  input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 640, 340, SDL_BUTTON_RIGHT), ui, box);
  EXPECT_EQ(clicks, 0) << "only the left button clicks";
  input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 640, 340), ui, box);
  input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 640, 340), ui, box);
  EXPECT_EQ(clicks, 0) << "340 is above the button on the canvas";
  input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 640, 480), ui, box);
  input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 640, 480), ui, box);
  EXPECT_EQ(clicks, 1);
  // A high-density screen: window points are half the drawable pixels.
  const auto dense = render::Letterbox::Fit(2560, 1440);
  input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 640, 340), ui, dense, 2.0f);
  input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 640, 340), ui, dense, 2.0f);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace render_test
