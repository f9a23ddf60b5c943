#include "platform/input/player_input.h"

#include <algorithm>

#include "platform/ads/ad_mediation.h"
#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"
#include "platform/input/actions.h"
#include "platform/input/key_shortcut.h"
#include "platform/render/canvas_layout.h"

namespace input {

PlayerInput::PlayerInput(engine::Engine& engine, const KeyBindings& keys, LevelProbe level)
    : engine_(engine), keys_(keys), ui_(engine), probe_(std::move(level)) {}

bool PlayerInput::AdOnShow() const {
  const auto* ads = engine_.services().Get<ads::AdMediation>();
  return ads && ads->OnShow() != ads::AdOnShow::None;
}

bool PlayerInput::Capturing(const LevelState& level) const {
  return level.onShow && level.wantsMouse && !AdOnShow() && !sampler_.Held(action::kFreeCursor, keys_);
}

bool PlayerInput::MouseCaptured() const { return Capturing(probe_ ? probe_() : LevelState{}); }

void PlayerInput::Recapture() {
  level_ = probe_ ? probe_() : LevelState{};
  captured_ = Capturing(level_);
}

world::PlayerControls PlayerInput::TakeControls() {
  Recapture();
  world::PlayerControls controls = sampler_.TakeFrame(keys_, captured_);
  if (!level_.onShow || AdOnShow()) return {};
  return controls;
}

render::PointerFeedback PlayerInput::Feedback() const { return captured_ ? render::PointerFeedback{} : ui_.Feedback(); }

void PlayerInput::Handle(const InputEvent& event) {
  if (listener_) listener_(event);
  present_ = true;
  Recapture();
  switch (event.kind) {
    case InputEvent::Kind::PointerMove:
      pointer_ = {std::clamp(event.point.x, render::kFullCanvas.x, render::kFullCanvas.w),
                  std::clamp(event.point.y, render::kFullCanvas.y, render::kFullCanvas.h)};
      if (captured_) sampler_.Handle(event, true);
      else ui_.Move(pointer_);
      return;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      if (IsMouseButton(event.key)) MouseButton(event);
      else Key(event);
      return;
    case InputEvent::Kind::Wheel:
      if (level_.onShow && captured_) sampler_.Handle(event, captured_);
      return;
    case InputEvent::Kind::AxisMove: sampler_.Handle(event, captured_); return;
    case InputEvent::Kind::FocusLost:
      sampler_.ReleaseAll();
      Recapture();
      return;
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
  if (AdOnShow()) return;  // nothing of the game hears a key under an ad
  if (!event.repeat && !PressShortcut(event.key) && !level_.onShow && keys_.Bound(action::kBack, event.key))
    ui_.Back();
  // In a level the back key would reach the scene's screens a second time: Escape is the
  // level's (its pause button's shortcut).
  if (level_.onShow) sampler_.Handle(event, captured_);
  Recapture();
}

bool PlayerInput::PressShortcut(KeyCode key) {
  // Most keys (moving, shooting) press no button: the scene is laid out only for a key that some
  // shortcut listens to.
  const auto& shortcuts = KeyShortcut::Enabled();
  if (std::none_of(shortcuts.begin(), shortcuts.end(), [&](const KeyShortcut* s) { return keys_.Bound(s->action, key); }))
    return false;
  const std::vector<render::UiNode> nodes = render::LayoutScene(engine_);
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    engine::GameObject& object = *node->object;
    auto* button = render::Widget<engine::Button>(object);
    if (!button || !button->interactable) continue;
    const auto* shortcut = object.Get<KeyShortcut>();
    if (!shortcut || !shortcut->IsRunning() || !keys_.Bound(shortcut->action, key)) continue;
    button->Click();
    return true;
  }
  return false;
}

}  // namespace input
