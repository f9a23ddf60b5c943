/*
 * Gathers input into two kinds of state and turns it into a level's controls. What is held (keys,
 * touch actions, axes) lasts from frame to frame; what happened (presses, mouse and finger motion)
 * piles up until TakeFrame reads and empties it. TakeFrame therefore belongs once in a frame: a
 * second call would find the presses and motion gone. Keys are kept as key codes and turned into
 * actions only when asked, with the bindings passed in, so new bindings apply at once to keys
 * already down.
 */
#include "platform/input/device_sampler.h"

#include <algorithm>
#include <bit>

#include "platform/input/actions.h"

namespace input {
namespace {

// HeldKeys indexes its words without a check, so a key code must pass here before it is set or
// tested.
bool InRange(KeyCode key) { return key >= 0 && key < kKeyCodeCount; }

float Clamped(float v) { return std::clamp(v, -1.0f, 1.0f); }

// More notches than this in one frame is a runaway wheel, not a player.
constexpr std::int32_t kMostNotchesPerFrame = 16;

constexpr std::uint32_t kForward = action::BitOf(action::kMoveForward), kBack = action::BitOf(action::kMoveBack),
                        kLeft = action::BitOf(action::kStrafeLeft), kRight = action::BitOf(action::kStrafeRight),
                        kSprint = action::BitOf(action::kSprint), kFire = action::BitOf(action::kFire),
                        kReload = action::BitOf(action::kReload), kGrenade = action::BitOf(action::kThrowGrenade),
                        kNext = action::BitOf(action::kNextWeapon), kPrevious = action::BitOf(action::kPreviousWeapon);
// kWeapons[0] stands at place 8 of the required actions, so this is 256 and the mask below covers
// bits 8 to 16. For a weapon3 key the bit is 1024; divided by 256 it gives 4, which has two
// trailing zeros, and adding one makes weapon 3.
constexpr std::uint32_t kFirstWeapon = action::BitOf(action::kWeapons[0]);
// The weapon keys' bits follow one another, weapon1 lowest, so the lowest bit a key does is its number.
constexpr std::uint32_t kWeapons = kFirstWeapon * ((std::uint32_t{1} << action::kWeapons.size()) - 1);
// Stops the build if the last weapon's bit is not eight places above the first, which the mask and
// the division in TakeFrame count on.
static_assert(action::BitOf(action::kWeapons.back()) == kFirstWeapon << (action::kWeapons.size() - 1));


}  // namespace

void DeviceSampler::Handle(const InputEvent& event, bool mouse_captured) {
  switch (event.kind) {
    case InputEvent::Kind::KeyDown:
      // Without the repeat check, a key kept down would count as a new press each time the
      // keyboard repeats it.
      if (!InRange(event.key) || event.repeat) return;
      held_.Set(event.key, true);
      pressed_.push_back(event.key);
      return;
    case InputEvent::Kind::KeyUp:
      if (InRange(event.key)) held_.Set(event.key, false);
      return;
    case InputEvent::Kind::PointerMove:
      if (mouse_captured) {
        look_.x += event.motion.x;
        look_.y += event.motion.y;
      }
      return;
    case InputEvent::Kind::Wheel: {
      // Clamped before the loop, so 500 notches make 16 presses. Each notch is one press of a
      // wheel key, which is never marked as held because no up event would follow it.
      const std::int32_t notches = std::clamp(event.wheel, -kMostNotchesPerFrame, kMostNotchesPerFrame);
      for (std::int32_t n = 0; n < std::abs(notches); ++n) pressed_.push_back(notches > 0 ? kWheelUp : kWheelDown);
      return;
    }
    case InputEvent::Kind::AxisMove:
      // NaN is unequal to itself and is dropped here; clamping would let it through, and the axis
      // would keep it until the next move.
      if (event.value == event.value) axes_[static_cast<int>(event.axis)] = Clamped(event.value);
      return;
    case InputEvent::Kind::FocusLost:
    // Presses and motion already gathered this frame survive, since ReleaseAll clears only what is
    // held.
    case InputEvent::Kind::PadLost: ReleaseAll(); return;
    case InputEvent::Kind::TouchDown:
    case InputEvent::Kind::TouchMove:
    case InputEvent::Kind::TouchUp: return;  // the touch controls turn fingers into actions
  }
}

void DeviceSampler::HoldAction(std::string_view action, bool held) {
  if (!held) {
    // Letting go of an action that is not held does nothing.
    if (const auto found = held_actions_.find(action); found != held_actions_.end()) held_actions_.erase(found);
    return;
  }
  // The set keeps one entry however often the action is held, but each call adds a press, so the
  // caller should call this when the finger lands and not on every frame.
  held_actions_.emplace(action);
  pressed_actions_.emplace_back(action);
}

void DeviceSampler::PressAction(std::string_view action) { pressed_actions_.emplace_back(action); }

void DeviceSampler::AddTouchLook(engine::Vec2 motion) {
  touch_look_.x += motion.x;
  touch_look_.y += motion.y;
}

std::uint32_t DeviceSampler::HeldActions(const KeyBindings& keys) const {
  std::uint32_t bits = 0;
  held_.ForEach([&](KeyCode key) { bits |= keys.ActionsOn(key); });
  for (const std::string& action : held_actions_) bits |= action::BitOf(action);
  return bits;
}

bool DeviceSampler::Held(std::string_view action, const KeyBindings& keys) const {
  // A zero bit means the name is not one of the game's actions, which HeldActions cannot report;
  // those are looked up by name below.
  if (const std::uint32_t bit = action::BitOf(action)) return (HeldActions(keys) & bit) != 0;
  // A button's own action: by name.
  if (held_actions_.find(action) != held_actions_.end()) return true;
  for (KeyCode key : keys.KeysOf(action))
    if (InRange(key) && held_.Test(key)) return true;
  return false;
}

// Counts rather than flags, so two quick taps in one frame count as two. A key bound to several
// actions counts for each of them.
int DeviceSampler::Presses(std::uint32_t action_bit, const KeyBindings& keys) const {
  int presses = 0;
  for (KeyCode key : pressed_) presses += (keys.ActionsOn(key) & action_bit) != 0 ? 1 : 0;
  for (const std::string& action : pressed_actions_) presses += (action::BitOf(action) & action_bit) != 0 ? 1 : 0;
  return presses;
}

world::PlayerControls DeviceSampler::TakeFrame(const KeyBindings& keys, bool mouse_captured) {
  const std::uint32_t held_bits = HeldActions(keys);
  auto held = [&](std::uint32_t bit) { return (held_bits & bit) != 0 ? 1.0f : 0.0f; };
  world::PlayerControls c;
  // Opposite keys cancel to 0, and a key plus a stick at 0.5 adds up to 1.5, which is clamped to
  // 1.
  c.forward = Clamped(held(kForward) - held(kBack) + AxisAt(Axis::MoveForward));
  c.strafe = Clamped(held(kRight) - held(kLeft) + AxisAt(Axis::MoveRight));
  c.sprint = (held_bits & kSprint) != 0;
  c.sprintPresses = Presses(kSprint, keys);
  if (mouse_captured) {
    c.lookX = look_.x;
    c.lookY = look_.y;
    c.stickLookX = AxisAt(Axis::LookRight);
    c.stickLookY = AxisAt(Axis::LookDown);
    c.touchLookX = touch_look_.x;
    c.touchLookY = touch_look_.y;
    // The press count catches a tap that went down and up within the frame, when nothing is held
    // any more.
    c.fire = (held_bits & kFire) != 0 || Presses(kFire, keys) > 0;
  }
  c.reload = Presses(kReload, keys) > 0;
  c.throwGrenade = Presses(kGrenade, keys) > 0;
  // Of two weapon keys in one frame, the later one is the player's last word.
  for (auto key = pressed_.rbegin(); key != pressed_.rend() && c.weaponNumber == 0; ++key)
    if (const std::uint32_t weapons = keys.ActionsOn(*key) & kWeapons)
      c.weaponNumber = std::countr_zero(weapons / kFirstWeapon) + 1;
  // Two presses of next and one of previous give a step of 1.
  c.weaponStep = Presses(kNext, keys) - Presses(kPrevious, keys);
  // Cleared even when the mouse is not captured, so motion and fire presses from a menu do not
  // burst out once the level takes the mouse back.
  pressed_.clear();
  pressed_actions_.clear();
  look_ = {};
  touch_look_ = {};
  return c;
}

void DeviceSampler::ReleaseAll() {
  held_ = {};
  held_actions_.clear();
  for (float& axis : axes_) axis = 0;
}

}  // namespace input
