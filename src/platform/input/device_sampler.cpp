#include "platform/input/device_sampler.h"

#include <algorithm>

#include "platform/input/actions.h"

namespace input {
namespace {

bool InRange(KeyCode key) { return key >= 0 && key < kKeyCodeCount; }

float Clamped(float v) { return std::clamp(v, -1.0f, 1.0f); }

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
    case InputEvent::Kind::Wheel: wheel_ += event.wheel; return;
    case InputEvent::Kind::AxisMove:
      if (event.value == event.value) axes_[static_cast<int>(event.axis)] = Clamped(event.value);
      return;
    case InputEvent::Kind::FocusLost: ReleaseAll(); return;
  }
}

bool DeviceSampler::Held(std::string_view action, const KeyBindings& keys) const {
  for (KeyCode key : keys.KeysOf(action))
    if (InRange(key) && held_.test(static_cast<std::size_t>(key))) return true;
  return false;
}

bool DeviceSampler::Pressed(std::string_view action, const KeyBindings& keys) const {
  return std::any_of(pressed_.begin(), pressed_.end(), [&](KeyCode key) { return keys.Bound(action, key); });
}

world::PlayerControls DeviceSampler::TakeFrame(const KeyBindings& keys, bool mouse_captured) {
  auto held = [&](std::string_view action) { return Held(action, keys) ? 1.0f : 0.0f; };
  world::PlayerControls c;
  c.forward = Clamped(held(action::kMoveForward) - held(action::kMoveBack) + axes_[static_cast<int>(Axis::MoveForward)]);
  c.strafe = Clamped(held(action::kStrafeRight) - held(action::kStrafeLeft) + axes_[static_cast<int>(Axis::MoveRight)]);
  c.sprint = Held(action::kSprint, keys);
  if (mouse_captured) {
    c.lookX = look_.x;
    c.lookY = look_.y;
    c.fire = Held(action::kFire, keys) || Pressed(action::kFire, keys);
  }
  c.reload = Pressed(action::kReload, keys);
  c.throwGrenade = Pressed(action::kThrowGrenade, keys);
  // Of two weapon keys in one frame, the later one is the player's last word.
  for (auto key = pressed_.rbegin(); key != pressed_.rend() && c.weaponNumber == 0; ++key)
    for (std::size_t n = 0; n < action::kWeapons.size(); ++n)
      if (keys.Bound(action::kWeapons[n], *key)) {
        c.weaponNumber = static_cast<std::int32_t>(n + 1);
        break;
      }
  c.wheel = wheel_;
  pressed_.clear();
  look_ = {};
  wheel_ = 0;
  return c;
}

void DeviceSampler::ReleaseAll() {
  held_.reset();
  for (float& axis : axes_) axis = 0;
}

}  // namespace input
