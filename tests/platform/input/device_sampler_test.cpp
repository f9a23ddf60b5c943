// A level's controls gathered from input events over frames, through a key table.
#include "platform/input/device_sampler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_test_support.h"

namespace input_test {
namespace {

using input::InputEvent;

InputEvent Down(const char* key) { return InputEvent::Down(K(key)); }
InputEvent Up(const char* key) { return InputEvent::Up(K(key)); }
// A repeat is an ordinary key-down event with the flag set, as sent while a key stays down.
InputEvent Repeat(const char* key) {
  InputEvent e = InputEvent::Down(K(key));
  e.repeat = true;
  return e;
}
// The pointer position is fixed because the tests look only at the movement, the second argument.
InputEvent Motion(float dx, float dy) { return InputEvent::Move({640, 360}, {dx, dy}); }

// Each inner list of frames holds the events that arrive before one TakeFrame, and want holds the
// controls that call must return, so both need the same length. captured says whether the level
// holds the mouse.
struct SamplerCase {
  const char* what;
  bool captured;
  std::vector<std::vector<InputEvent>> frames;
  std::vector<world::PlayerControls> want;
};

// Compares exactly, floats included, since the expected values are reached without rounding. A
// field left out here would let a wrong value pass unnoticed.
bool Same(const world::PlayerControls& a, const world::PlayerControls& b) {
  return a.forward == b.forward && a.strafe == b.strafe && a.sprint == b.sprint && a.lookX == b.lookX &&
         a.lookY == b.lookY && a.fire == b.fire && a.reload == b.reload && a.weaponNumber == b.weaponNumber &&
         a.weaponStep == b.weaponStep && a.throwGrenade == b.throwGrenade && a.stickLookX == b.stickLookX &&
         a.stickLookY == b.stickLookY && a.touchLookX == b.touchLookX && a.touchLookY == b.touchLookY;
}

TEST(DeviceSampler, HeldKeysLastUntilReleasedAndPressesCountInOneFrameOnly) {
  const world::PlayerControls none{};
  const world::PlayerControls forward{.forward = 1}, sprinting{.forward = 1, .sprint = true};
  const world::PlayerControls fire{.fire = true}, reload{.reload = true}, grenade{.throwGrenade = true};
  // In over, W adds 1 to the stick's 0.4 and the sum of 1.4 is cut to 1. The sideways value of
  // -0.7 is untouched by the key.
  const world::PlayerControls stick{.forward = 0.4f, .strafe = -0.7f}, over{.forward = 1, .strafe = -0.7f};

  // An empty event list is a frame in which nothing happens. It tells what lasts, such as held
  // keys and stick positions, from what counts once, such as presses, motion and wheel steps.
  const std::vector<SamplerCase> cases = {
      {"W held over frames, then let go", true,
       {{Down("W")}, {}, {Down("Left Shift")}, {Up("W"), Up("Left Shift")}}, {forward, forward, sprinting, none}},
      {"opposite keys cancel", true, {{Down("W"), Down("S"), Down("A")}}, {{.strafe = -1}}},
      {"presses last one frame, repeats are no presses", true,
       {{Down("R")}, {Repeat("R")}, {Down("G")}, {}}, {reload, none, grenade, none}},
      {"a tap between two frames still fires once", true,
       {{InputEvent::Down(input::kMouseLeft), InputEvent::Up(input::kMouseLeft)}, {}}, {fire, none}},
      {"the fire button fires while held", true,
       {{InputEvent::Down(input::kMouseLeft)}, {}, {InputEvent::Up(input::kMouseLeft)}}, {fire, fire, none}},
      {"digits on the row and the keypad; of two, the later", true,
       {{Down("3")}, {Down("Keypad 7")}, {Down("2"), Down("5")}, {Down("0")}},
       {{.weaponNumber = 3}, {.weaponNumber = 7}, {.weaponNumber = 5}, none}},
      {"motion and wheel add up within a frame", true,
       {{Motion(3, -1), Motion(4, -1), InputEvent::Scroll(1), InputEvent::Scroll(1)}, {InputEvent::Scroll(-1)}, {}},
       {{.lookX = 7, .lookY = -2, .weaponStep = 2}, {.weaponStep = -1}, none}},
      {"a stick holds its place and adds to the keys, within -1 .. 1", true,
       {{InputEvent::Stick(input::Axis::MoveForward, 0.4f), InputEvent::Stick(input::Axis::MoveRight, -0.7f)},
        {},
        {Down("W")},
        {Up("W"), InputEvent::Stick(input::Axis::MoveForward, 0), InputEvent::Stick(input::Axis::MoveRight, 0)}},
       {stick, stick, over, none}},
      {"a mouse the level does not hold neither looks nor fires", false,
       {{Motion(5, 5), InputEvent::Down(input::kMouseLeft), Down("W")}}, {forward}},
      {"losing focus lets go of everything held", true,
       {{Down("W"), InputEvent::Down(input::kMouseLeft), InputEvent::Stick(input::Axis::MoveRight, 1)},
        {InputEvent::FocusGone()}},
       {{.forward = 1, .strafe = 1, .fire = true}, none}},
  };
  const input::KeyBindings keys = Controls();
  for (const SamplerCase& c : cases) {
    // Held keys and stick positions outlive a frame, so each case needs its own sampler.
    input::DeviceSampler sampler;
    // Stops the test before want could be read past its end in the loop below.
    ASSERT_EQ(c.frames.size(), c.want.size()) << c.what;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      for (const InputEvent& e : c.frames[f]) sampler.Handle(e, c.captured);
      EXPECT_TRUE(Same(sampler.TakeFrame(keys, c.captured), c.want[f])) << c.what << ", frame " << f;
    }
  }
}

// A rebinding takes effect from the next frame, for keys already held too.
TEST(DeviceSampler, TheKeyTableSaysWhichKeyDoesWhat) {
  input::KeyBindings keys = Controls();
  input::DeviceSampler sampler;
  sampler.Handle(Down("Up"), true);
  EXPECT_EQ(sampler.TakeFrame(keys, true).forward, 0) << "not bound";
  // The key went down before this binding existed and no new event follows. The sampler keeps the
  // keys themselves and looks up their actions when the frame is taken, so the held key moves
  // forward at once.
  keys.Bind("moveForward", {K("W"), K("Up")});
  EXPECT_EQ(sampler.TakeFrame(keys, true).forward, 1);
  keys.Bind("moveForward", {});
  EXPECT_EQ(sampler.TakeFrame(keys, true).forward, 0) << "unbound";
}

// The sampler reads the table's per-key index of actions: it must follow a swap, a reset and a
// copy, a key doing two things at once, and the touch buttons' actions beside the keys.
TEST(DeviceSampler, FollowsEveryChangeOfTheKeyTable) {
  nlohmann::json doc = nlohmann::json::parse(kControls);
  // The shared table lists no rebindable actions, so they are added to this parsed copy before the
  // table is built from it.
  doc["rebindable"] = {"moveForward", "reload", "fire"};
  std::string error;
  auto loaded = input::KeyBindings::FromJson(doc, "controls.json", &error);
  ASSERT_TRUE(loaded) << error;
  input::KeyBindings keys = *loaded;
  // Uses a fresh sampler on every call, so no key stays down from an earlier check and the result
  // depends on the given table alone.
  const auto frame = [&](const input::KeyBindings& table, std::vector<InputEvent> events) {
    input::DeviceSampler sampler;
    for (const InputEvent& e : events) sampler.Handle(e, true);
    return sampler.TakeFrame(table, true);
  };

  ASSERT_TRUE(keys.Rebind("reload", K("W")).changed());  // moveForward gets R in W's place
  EXPECT_TRUE(frame(keys, {Down("W")}).reload);
  EXPECT_EQ(frame(keys, {Down("W")}).forward, 0);
  EXPECT_EQ(frame(keys, {Down("R")}).forward, 1);
  EXPECT_FALSE(frame(keys, {Down("R")}).reload);

  // Taken before the reset to show that the two tables share nothing: keys goes back to W for
  // moving, while this copy still reloads with W.
  const input::KeyBindings rebound = keys;
  keys.ResetToDefaults();
  EXPECT_EQ(frame(keys, {Down("W")}).forward, 1);
  EXPECT_TRUE(frame(keys, {Down("R")}).reload);
  EXPECT_TRUE(frame(rebound, {Down("W")}).reload) << "a copy keeps its own keys";

  // Unlike Rebind, Bind does not take the key away from its present action: R keeps reload and
  // gains fire.
  keys.Bind("fire", {K("R")});
  keys.Bind("weapon2", {K("1")});
  const world::PlayerControls both = frame(keys, {Down("R"), Down("1")});
  EXPECT_TRUE(both.reload && both.fire) << "one key, two actions";
  EXPECT_EQ(both.weaponNumber, 1) << "of two weapons on one key, the first";

  input::DeviceSampler sampler;
  // Actions can be held or pressed by name with no key involved, as touch buttons do. A held one
  // lasts until it is let go.
  sampler.HoldAction("moveForward", true);
  sampler.HoldAction("healthPack", true);
  sampler.PressAction("reload");
  EXPECT_TRUE(sampler.Held("healthPack", keys)) << "a button's own action, by name";
  const world::PlayerControls touched = sampler.TakeFrame(keys, true);
  EXPECT_EQ(touched.forward, 1);
  EXPECT_TRUE(touched.reload);
  // Letting go of the action ends the movement, since no key for it is down. The health pack is
  // now held twice, by its button and by H, and stays held until both are released.
  sampler.HoldAction("moveForward", false);
  sampler.Handle(Down("H"), true);
  EXPECT_EQ(sampler.TakeFrame(keys, true).forward, 0);
  EXPECT_TRUE(sampler.Held("healthPack", keys));
  sampler.HoldAction("healthPack", false);
  EXPECT_TRUE(sampler.Held("healthPack", keys)) << "H is still down";
}

}  // namespace
}  // namespace input_test
