#include "platform/input/device_sampler.h"

#include <algorithm>

#include "platform/input/actions.h"

namespace input {
namespace {

bool InRange(KeyCode key) { return key >= 0 && key < kKeyCodeCount; }

float Clamped(float v) { return std::clamp(v, -1.0f, 1.0f); }

// More notches than this in one frame is a runaway wheel, not a player.
constexpr std::int32_t kMostNotchesPerFrame = 16;

}  // namespace

void DeviceSampler::Handle(const InputEvent& event, bool mouse_captured) {
  switch (event.kind) {
    case InputEvent::Kind::KeyDown:
      if (!InRange(event.key) || event.repeat) return;
      held_.set(static_cast<std::size_t>(event.key));
      pressed_.push_back(event.key);
      return;
    case InputEvent::Kind::KeyUp:
      if (InRange(event.key)) held_.reset(static_cast<std::size_t>(event.key));
      return;
    case InputEvent::Kind::PointerMove:
      if (mouse_captured) {
        look_.x += event.motion.x;
        look_.y += event.motion.y;
      }
      return;
    case InputEvent::Kind::Wheel: {
      const std::int32_t notches = std::clamp(event.wheel, -kMostNotchesPerFrame, kMostNotchesPerFrame);
      for (std::int32_t n = 0; n < std::abs(notches); ++n) pressed_.push_back(notches > 0 ? kWheelUp : kWheelDown);
      return;
    }
    case InputEvent::Kind::AxisMove:
      if (event.value == event.value) axes_[static_cast<int>(event.axis)] = Clamped(event.value);
      return;
    case InputEvent::Kind::FocusLost:
    case InputEvent::Kind::PadLost: ReleaseAll(); return;
    case InputEvent::Kind::TouchDown:
    case InputEvent::Kind::TouchMove:
    case InputEvent::Kind::TouchUp: return;  // the touch controls turn fingers into actions
  }
}

void DeviceSampler::HoldAction(std::string_view action, bool held) {
  if (!held) {
    if (const auto found = held_actions_.find(action); found != held_actions_.end()) held_actions_.erase(found);
    return;
  }
  held_actions_.emplace(action);
  pressed_actions_.emplace_back(action);
}

void DeviceSampler::PressAction(std::string_view action) { pressed_actions_.emplace_back(action); }

void DeviceSampler::AddTouchLook(engine::Vec2 motion) {
  touch_look_.x += motion.x;
  touch_look_.y += motion.y;
}

bool DeviceSampler::Held(std::string_view action, const KeyBindings& keys) const {
  if (held_actions_.find(action) != held_actions_.end()) return true;
  for (KeyCode key : keys.KeysOf(action))
    if (InRange(key) && held_.test(static_cast<std::size_t>(key))) return true;
  return false;
}

int DeviceSampler::Presses(std::string_view action, const KeyBindings& keys) const {
  const auto bound = std::count_if(pressed_.begin(), pressed_.end(), [&](KeyCode key) { return keys.Bound(action, key); });
  const auto touched = std::count(pressed_actions_.begin(), pressed_actions_.end(), action);
  return static_cast<int>(bound + touched);
}

world::PlayerControls DeviceSampler::TakeFrame(const KeyBindings& keys, bool mouse_captured) {
  auto held = [&](std::string_view action) { return Held(action, keys) ? 1.0f : 0.0f; };
  world::PlayerControls c;
  c.forward = Clamped(held(action::kMoveForward) - held(action::kMoveBack) + AxisAt(Axis::MoveForward));
  c.strafe = Clamped(held(action::kStrafeRight) - held(action::kStrafeLeft) + AxisAt(Axis::MoveRight));
  c.sprint = Held(action::kSprint, keys);
  c.sprintPresses = Presses(action::kSprint, keys);
  if (mouse_captured) {
    c.lookX = look_.x;
    c.lookY = look_.y;
    c.stickLookX = AxisAt(Axis::LookRight);
    c.stickLookY = AxisAt(Axis::LookDown);
    c.touchLookX = touch_look_.x;
    c.touchLookY = touch_look_.y;
    c.fire = Held(action::kFire, keys) || Presses(action::kFire, keys) > 0;
  }
  c.reload = Presses(action::kReload, keys) > 0;
  c.throwGrenade = Presses(action::kThrowGrenade, keys) > 0;
  // Of two weapon keys in one frame, the later one is the player's last word.
  for (auto key = pressed_.rbegin(); key != pressed_.rend() && c.weaponNumber == 0; ++key)
    for (std::size_t n = 0; n < action::kWeapons.size(); ++n)
      if (keys.Bound(action::kWeapons[n], *key)) {
        c.weaponNumber = static_cast<std::int32_t>(n + 1);
        break;
      }
  c.weaponStep = Presses(action::kNextWeapon, keys) - Presses(action::kPreviousWeapon, keys);
  pressed_.clear();
  pressed_actions_.clear();
  look_ = {};
  touch_look_ = {};
  return c;
}

void DeviceSampler::ReleaseAll() {
  held_.reset();
  held_actions_.clear();
  for (float& axis : axes_) axis = 0;
}

}  // namespace input
