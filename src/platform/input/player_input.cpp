/*
 * Sorts input events between the level, the widgets and the focus, depending on who holds the
 * mouse at that moment. Handle refreshes level_ and captured_ through Recapture, lets a listening
 * rebinding take the event, then passes it on by kind; the handlers read those two fields, so they
 * rely on that refresh. Level input gathers in sampler_ until TakeControls collects it for a
 * frame. Clicks can change the level's state, which is why several paths call Recapture again.
 */
#include "platform/input/player_input.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_mediation.h"
#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"
#include "platform/input/actions.h"
#include "platform/input/key_shortcut.h"
#include "platform/render/canvas_layout.h"

namespace input {
namespace {

// The interactable button a tap at `point` would press, if any.
bool ButtonUnder(const engine::Engine& engine, engine::Vec2 point) {
  const std::vector<render::UiNode> nodes = render::LayoutScene(engine);
  const render::UiNode* hit = render::HitTest(nodes, point);
  // The hit may be a label inside a button, so the search climbs to the nearest button. That one
  // decides: a disabled button answers false even if an interactable one encloses it.
  for (const engine::GameObject* o = hit ? hit->object : nullptr; o; o = o->parent())
    if (const auto* button = render::Widget<engine::Button>(*o)) return button->interactable;
  return false;
}

}  // namespace

PlayerInput::PlayerInput(engine::Engine& engine, const KeyBindings& keys, LevelProbe level)
    : engine_(engine), keys_(keys), ui_(engine), focus_(engine), probe_(std::move(level)) {}

bool PlayerInput::AdOnShow() const {
  const auto* ads = engine_.services().Get<ads::AdMediation>();
  return ads && ads->OnShow() != ads::AdOnShow::None;
}

bool PlayerInput::Capturing(const LevelState& level) const {
  constexpr std::uint32_t kFreeCursor = action::BitOf(action::kFreeCursor);
  return level.onShow && level.wantsMouse && !AdOnShow() && (sampler_.HeldActions(keys_) & kFreeCursor) == 0;
}

bool PlayerInput::MouseCaptured() const { return Capturing(probe_ ? probe_() : LevelState{}); }

// With no probe a default LevelState is used, so there is no level and the mouse stays free. Both
// fields are set together so that captured_ agrees with level_.
void PlayerInput::Recapture() {
  level_ = probe_ ? probe_() : LevelState{};
  captured_ = Capturing(level_);
}

world::PlayerControls PlayerInput::TakeControls() {
  Recapture();
  // The sampler's frame is taken before the check below, so it is taken even when the caller then
  // gets empty controls. A paused level passes that check; its controls are sampled with captured_
  // false.
  world::PlayerControls controls = sampler_.TakeFrame(keys_, captured_);
  if (!level_.onShow || AdOnShow()) return {};
  controls.aimAssist = devices_.device() != Device::KeyboardMouse;
  return controls;
}

render::PointerFeedback PlayerInput::Feedback() const {
  if (captured_) return {};
  render::PointerFeedback feedback = ui_.Feedback();
  feedback.focused = focus_.Focused();
  feedback.adFocused = focus_.OnAd();
  return feedback;
}

void PlayerInput::Handle(const InputEvent& event) {
  if (listener_) listener_(event);
  present_ = true;
  Recapture();
  if (Offered(event)) return;
  switch (event.kind) {
    case InputEvent::Kind::PointerMove:
      // An event without motion still updates the pointer but does not count as using the mouse,
      // so it neither switches the device nor hides a focus moved by keys.
      if (event.motion.x != 0 || event.motion.y != 0) {
        devices_.Use(Device::KeyboardMouse);
        if (!captured_) focus_.Hide();
      }
      pointer_ = {std::clamp(event.point.x, render::kFullCanvas.x, render::kFullCanvas.w),
                  std::clamp(event.point.y, render::kFullCanvas.y, render::kFullCanvas.h)};
      if (captured_) sampler_.Handle(event, true);
      else ui_.Move(pointer_);
      return;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      if (event.kind == InputEvent::Kind::KeyDown && !event.repeat)
        devices_.Use(IsPadKey(event.key) ? Device::Pad : Device::KeyboardMouse);
      if (IsMouseButton(event.key)) MouseButton(event);
      else Key(event);
      return;
    case InputEvent::Kind::Wheel:
      devices_.Use(Device::KeyboardMouse);
      if (level_.onShow && captured_) sampler_.Handle(event, captured_);
      return;
    case InputEvent::Kind::AxisMove:
      if ((event.axis == Axis::LookRight || event.axis == Axis::LookDown) && event.value != 0) devices_.Use(Device::Pad);
      sampler_.Handle(event, captured_);
      if (!captured_) StickInMenu(event);
      return;
    case InputEvent::Kind::FocusLost:
      // The up events of held keys and fingers may not arrive once the window has lost focus, so
      // everything is let go here. Recapture follows because releasing a freeCursor key can change
      // who has the mouse.
      sampler_.ReleaseAll();
      fingers_.LiftAll(sampler_);
      Recapture();
      return;
    case InputEvent::Kind::TouchDown:
    case InputEvent::Kind::TouchMove:
    case InputEvent::Kind::TouchUp: Touch(event); return;
    case InputEvent::Kind::PadLost: PadLost(); return;
  }
}

// True when the rebinding took the event, which then goes no further. Key releases and repeats
// pass through, so letting go of a key held since before listening began still reaches the
// sampler.
bool PlayerInput::Offered(const InputEvent& event) {
  if (!capture_.Listening()) return false;
  switch (event.kind) {
    case InputEvent::Kind::KeyDown:
      if (event.repeat) return false;
      devices_.Use(IsPadKey(event.key) ? Device::Pad : Device::KeyboardMouse);
      return capture_.Offer(event.key);
    case InputEvent::Kind::Wheel:
      if (event.wheel == 0) return false;
      return capture_.Offer(event.wheel > 0 ? kWheelUp : kWheelDown);
    case InputEvent::Kind::TouchDown: return capture_.Offer(std::nullopt);
    default: return false;
  }
}

void PlayerInput::MouseButton(const InputEvent& event) {
  pointer_ = event.point;
  const bool down = event.kind == InputEvent::Kind::KeyDown;
  // Ups always go everywhere: a press that began on a widget just before play took the mouse
  // must end there, and a held trigger must let go whoever has the mouse now.
  if (!down) {
    sampler_.Handle(event, captured_);
    if (event.key == kMouseLeft) ui_.Release(pointer_);
    return;
  }
  if (event.repeat) return;
  if (captured_) {
    sampler_.Handle(event, true);
  } else if (event.key == kMouseLeft) {
    focus_.Hide();
    // Move precedes Press so that ui_ has the pointer at the pressed spot even if no move event
    // came first.
    ui_.Move(pointer_);
    ui_.Press(pointer_);
  }
}

void PlayerInput::Key(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::KeyUp) {
    sampler_.Handle(event, captured_);
    Recapture();
    return;
  }
  if (AdOnShow()) {
    // Nothing of the game hears a key under an ad; the focus's press reaches the ad's button.
    if (!event.repeat) Navigate(event.key);
    return;
  }
  // A shortcut has the first claim on a key, then the menu keys, then back. Repeats skip the
  // shortcut and back but not Navigate, so a held arrow keeps moving the focus.
  bool used = !event.repeat && PressShortcut(event.key);
  if (!used && !captured_) used = Navigate(event.key);
  if (!used && !event.repeat && !level_.onShow && keys_.Bound(action::kBack, event.key)) ui_.Back();
  // In a level the back key would reach the scene's screens a second time: Escape is the
  // level's (its pause button's shortcut).
  if (level_.onShow) sampler_.Handle(event, captured_);
  Recapture();
}

bool PlayerInput::Navigate(KeyCode key) {
  const std::pair<std::string_view, Direction> moves[] = {{action::kMenuUp, Direction::Up},
                                                          {action::kMenuDown, Direction::Down},
                                                          {action::kMenuLeft, Direction::Left},
                                                          {action::kMenuRight, Direction::Right}};
  for (const auto& [name, direction] : moves)
    if (keys_.Bound(name, key)) {
      focus_.Move(direction);
      return true;
    }
  if (!keys_.Bound(action::kMenuConfirm, key)) return false;
  focus_.Confirm();
  // The click may have started, paused or ended a level, and Key reads level_ right after this
  // returns.
  Recapture();
  return true;
}

void PlayerInput::StickInMenu(const InputEvent& event) {
  if (event.axis != Axis::MoveForward && event.axis != Axis::MoveRight) return;
  const bool upright = event.axis == Axis::MoveForward;
  bool& pushed = stick_pushed_[upright ? 0 : 1];
  const float push = keys_.sticks().menuPush;
  // One push makes one move. With menuPush at 0.6, a value of 0.7 moves the focus, 0.4 and then
  // 0.8 do nothing, and only a value under 0.3 arms the axis again. Each axis has its own flag, so
  // up/down and left/right do not block each other.
  if (std::abs(event.value) < push / 2) pushed = false;
  if (pushed || !(std::abs(event.value) >= push)) return;
  pushed = true;
  devices_.Use(Device::Pad);
  const bool positive = event.value > 0;
  focus_.Move(upright ? (positive ? Direction::Up : Direction::Down) : (positive ? Direction::Right : Direction::Left));
}

void PlayerInput::Touch(const InputEvent& event) {
  devices_.Use(Device::Touch);
  focus_.Hide();
  const engine::Vec2 at{std::clamp(event.point.x, render::kFullCanvas.x, render::kFullCanvas.w),
                        std::clamp(event.point.y, render::kFullCanvas.y, render::kFullCanvas.h)};
  switch (event.kind) {
    case InputEvent::Kind::TouchDown:
      // In play a finger holds a touch control, unless it lands on one of the HUD's buttons.
      if (captured_ && !ButtonUnder(engine_, at)) {
        if (TouchLayout* layout = engine_.FindBehaviour<TouchLayout>()) {
          // Must come before Land: a hidden layout yields no control, so the finger that just made
          // touch the device in use would otherwise land on nothing.
          layout->Show();
          fingers_.Land(*layout, event.finger, at, sampler_, keys_);
        }
        return;
      }
      if (pointer_finger_ >= 0) return;  // one finger is the pointer at a time
      pointer_finger_ = event.finger;
      pointer_ = at;
      ui_.Move(at);
      ui_.Press(at);
      return;
    case InputEvent::Kind::TouchMove:
      // Ownership goes by the finger, not by captured_: one that took a control in play keeps it
      // through a pause, and the pointer finger stays the pointer when play begins.
      if (fingers_.Holds(event.finger)) {
        fingers_.Slide(event.finger, at, sampler_, keys_);
      } else if (event.finger == pointer_finger_) {
        pointer_ = at;
        ui_.Move(at);
      }
      return;
    case InputEvent::Kind::TouchUp:
      if (fingers_.Holds(event.finger)) {
        fingers_.Lift(event.finger, sampler_);
      } else if (event.finger == pointer_finger_) {
        pointer_finger_ = -1;
        pointer_ = at;
        ui_.Release(at);
        Recapture();
      }
      return;
    default: return;
  }
}

// PressShortcutOf stands last in the condition because it clicks: that happens only if the pad was
// in use in a running level, and the log line follows only if a button was pressed.
void PlayerInput::PadLost() {
  // The controller's own up events came before this; a level played with it stops, as a phone's
  // game does when its controller goes.
  if (devices_.device() == Device::Pad && captured_ && PressShortcutOf(action::kPause))
    engine_.Log("Controller unplugged: the game is paused");
  Recapture();
}

bool PlayerInput::PressShortcut(KeyCode key) {
  // Most keys (moving, shooting) press no button: the scene is laid out only for a key that some
  // shortcut listens to.
  const auto& shortcuts = KeyShortcut::Enabled();
  if (std::none_of(shortcuts.begin(), shortcuts.end(), [&](const KeyShortcut* s) { return keys_.Bound(s->action, key); }))
    return false;
  return PressTopmost([&](const KeyShortcut& shortcut) { return keys_.Bound(shortcut.action, key); });
}

// Compares action names rather than keys, so it works even when no key is bound to the action.
bool PlayerInput::PressShortcutOf(std::string_view action) {
  return PressTopmost([&](const KeyShortcut& shortcut) { return shortcut.action == action; });
}

bool PlayerInput::PressTopmost(const std::function<bool(const KeyShortcut&)>& wanted) {
  const std::vector<render::UiNode> nodes = render::LayoutScene(engine_);
  // The nodes are in drawing order, so walking backwards meets the topmost button first.
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    engine::GameObject& object = *node->object;
    auto* button = render::Widget<engine::Button>(object);
    if (!button || !button->interactable) continue;
    const auto* shortcut = object.Get<KeyShortcut>();
    if (!shortcut || !shortcut->IsRunning() || !wanted(*shortcut)) continue;
    // Click may change the scene, while `nodes` points at objects as they were laid out before it,
    // so the walk ends here.
    button->Click();
    return true;
  }
  return false;
}

}  // namespace input
