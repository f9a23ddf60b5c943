/*
 * Turns fingers on the HUD's touch controls into level input for a DeviceSampler. TouchLayout
 * shows the controls and finds the one under a point; TouchFingers ties a finger to that control
 * in Land, after which Slide and Lift go by the finger's id, not by what lies under it. The
 * control's role decides the result: stick axes, look motion or a held action.
 */
#include "platform/input/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/input/device_in_use.h"
#include "platform/input/device_sampler.h"
#include "platform/input/key_bindings.h"
#include "platform/render/canvas_layout.h"

namespace input {
namespace {
const auto kTouchControl = engine::Register<TouchControl>("TouchControl");
const auto kTouchLayout = engine::Register<TouchLayout>("TouchLayout");

engine::Vec2 CenterOf(const render::CanvasRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
}  // namespace

void TouchLayout::Show() {
  engine::GameObject* shown = layout.get();
  if (!shown) return;
  const auto* devices = engine().services().Get<DeviceInUse>();
  const bool touch = devices && devices->device() == Device::Touch;
  // OnFrame comes through here every frame, so SetActive is called only on a change. Without a
  // DeviceInUse service `touch` is false and the layout is hidden.
  if (shown->activeSelf() != touch) shown->SetActive(touch);
}

// Each match replaces the one before, so a fire button drawn after a look area that it overlaps is
// the one found. An inactive object takes its whole subtree out of the search.
TouchControl* TouchLayout::ControlAt(engine::Vec2 point) const {
  engine::GameObject* shown = layout.get();
  if (!shown || !shown->activeInHierarchy()) return nullptr;
  TouchControl* found = nullptr;
  // Depth first in drawing order: a later control lies over an earlier one.
  std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* control = o.Get<TouchControl>(); control && control->IsRunning() && render::PlacedRect(o).Contains(point))
      found = control;
    for (const auto& child : o.children()) walk(*child);
  };
  walk(*shown);
  return found;
}

bool TouchFingers::Land(const TouchLayout& layout, std::int64_t finger, engine::Vec2 at, DeviceSampler& sampler,
                        const KeyBindings& keys) {
  TouchControl* control = layout.ControlAt(at);
  if (!control) return false;
  fingers_[finger] = {engine::Ref<TouchControl>(control->object().handle(), control), at};
  // A stick answers the landing itself, so a touch off its centre moves the player at once. A look
  // area only has `at` recorded, as the start of its first Slide.
  if (control->role == TouchControl::kStick) SetStick(*control, at, sampler, keys);
  if (control->role == TouchControl::kButton && !control->action.empty()) sampler.HoldAction(control->action, true);
  return true;
}

void TouchFingers::Slide(std::int64_t finger, engine::Vec2 at, DeviceSampler& sampler, const KeyBindings& keys) {
  const auto held = fingers_.find(finger);
  if (held == fingers_.end()) return;
  const engine::Vec2 from = std::exchange(held->second.last, at);
  const TouchControl* control = held->second.control.get();
  if (!control) return;
  if (control->role == TouchControl::kStick) SetStick(*control, at, sampler, keys);
  if (control->role == TouchControl::kLook) sampler.AddTouchLook({at.x - from.x, at.y - from.y});
}

void TouchFingers::Lift(std::int64_t finger, DeviceSampler& sampler) {
  const auto held = fingers_.find(finger);
  if (held == fingers_.end()) return;
  // Copied out and erased first, so that the search below sees only the fingers still down.
  const Held gone = held->second;
  fingers_.erase(held);
  const TouchControl* control = gone.control.get();
  if (!control) return;
  if (control->role == TouchControl::kButton && !control->action.empty()) {
    // Another finger may still be on the same button.
    const bool still = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second.control.get() == control; });
    if (!still) sampler.HoldAction(control->action, false);
  }
  if (control->role == TouchControl::kStick) {
    sampler.Handle(InputEvent::Stick(Axis::MoveForward, 0), true);
    sampler.Handle(InputEvent::Stick(Axis::MoveRight, 0), true);
    if (engine::UiRect* knob = control->knob.get()) knob->position = {};
  }
}

void TouchFingers::LiftAll(DeviceSampler& sampler) {
  while (!fingers_.empty()) Lift(fingers_.begin()->first, sampler);
}

void TouchFingers::SetStick(const TouchControl& stick, engine::Vec2 at, DeviceSampler& sampler, const KeyBindings& keys) {
  const render::CanvasRect rect = render::PlacedRect(stick.object());
  const float radius = std::min(rect.w, rect.h) / 2;
  if (!(radius > 0)) return;
  const engine::Vec2 centre = CenterOf(rect);
  // For a 200 by 160 stick centred on (100, 80) the radius is 80. A finger at (220, 80) is 1.5
  // radii out and is cut back to (1, 0); one at (100, 40) gives (0, -0.5), which is 0.5 forward
  // before shaping.
  engine::Vec2 off{(at.x - centre.x) / radius, (at.y - centre.y) / radius};
  const float reach = std::hypot(off.x, off.y);
  if (reach > 1) off = {off.x / reach, off.y / reach};
  // The canvas is y down; forward is up the screen.
  const engine::Vec2 shaped = keys.sticks().move.Apply({off.x, -off.y});
  sampler.Handle(InputEvent::Stick(Axis::MoveRight, shaped.x), true);
  sampler.Handle(InputEvent::Stick(Axis::MoveForward, shaped.y), true);
  // The knob uses the unshaped offset, so it follows the finger up to the circle's edge whatever
  // Apply makes of the value.
  if (engine::UiRect* knob = stick.knob.get()) knob->position = {off.x * radius, -off.y * radius};
}

}  // namespace input
