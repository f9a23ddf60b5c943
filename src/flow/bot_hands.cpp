/*
 * Turns the bot's per-frame decisions into input events. Give compares the new controls with what
 * was last sent, so held keys and stick axes produce events only on a change, while reloads,
 * throws and weapon choices are complete presses. Taps go through the pointer, aimed at positions
 * taken from the drawn layout.
 */
#include "flow/bot_hands.h"

#include <cstdlib>

#include "platform/ads/ad_mediation.h"
#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"
#include "platform/input/actions.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/canvas_layout.h"

namespace flow {

using input::InputEvent;

input::KeyCode BotHands::FirstKey(std::string_view action) const {
  const auto& keys = input_.bindings().KeysOf(action);
  return keys.empty() ? -1 : keys.front();
}

// `now` flips only when an event is really sent, so with no key bound it keeps its old value and a
// later call tries again.
void BotHands::Hold(std::string_view action, bool held, bool& now) {
  if (held == now) return;
  const input::KeyCode key = FirstKey(action);
  if (key < 0) return;
  now = held;
  input_.Handle(held ? InputEvent::Down(key, input_.Pointer()) : InputEvent::Up(key, input_.Pointer()));
}

bool BotHands::Press(std::string_view action) {
  const input::KeyCode key = FirstKey(action);
  if (key < 0) return false;
  input_.Handle(InputEvent::Down(key, input_.Pointer()));
  input_.Handle(InputEvent::Up(key, input_.Pointer()));
  return true;
}

void BotHands::Give(const world::PlayerControls& c) {
  // Sent on change only: a steady forward of 0.5 over ten frames makes one stick event.
  if (c.forward != given_.forward) input_.Handle(InputEvent::Stick(input::Axis::MoveForward, c.forward));
  if (c.strafe != given_.strafe) input_.Handle(InputEvent::Stick(input::Axis::MoveRight, c.strafe));
  given_.forward = c.forward;
  given_.strafe = c.strafe;
  Hold(input::action::kSprint, c.sprint, sprinting_);
  const bool mouse = input_.MouseCaptured();
  if (mouse && (c.lookX != 0 || c.lookY != 0)) {
    const engine::Vec2 at = input_.Pointer();
    input_.Handle(InputEvent::Move({at.x + c.lookX, at.y + c.lookY}, {c.lookX, c.lookY}));
  }
  // Losing the mouse capture counts as releasing fire, so the button doesn't stay down once the
  // pointer is free.
  Hold(input::action::kFire, mouse && c.fire, firing_);
  if (c.reload) Press(input::action::kReload);
  if (c.throwGrenade) Press(input::action::kThrowGrenade);
  // Weapon numbers start at 1, so 2 presses the key of kWeapons[1]; numbers outside the table
  // press nothing.
  if (c.weaponNumber >= 1 && c.weaponNumber <= static_cast<std::int32_t>(input::action::kWeapons.size()))
    Press(input::action::kWeapons[static_cast<std::size_t>(c.weaponNumber - 1)]);
  // The sign picks the direction and the size the number of presses: -2 presses previous weapon
  // twice.
  for (std::int32_t step = 0; step < std::abs(c.weaponStep); ++step)
    Press(c.weaponStep > 0 ? input::action::kNextWeapon : input::action::kPreviousWeapon);
}

void BotHands::LetGo() { Give({}); }

void BotHands::Tap(engine::Vec2 at) {
  const engine::Vec2 from = input_.Pointer();
  // The pointer moves before the button goes down, with the matching delta: from (100, 100) to
  // (640, 360) it is (540, 260).
  input_.Handle(InputEvent::Move(at, {at.x - from.x, at.y - from.y}));
  input_.Handle(InputEvent::Down(input::kMouseLeft, at));
  input_.Handle(InputEvent::Up(input::kMouseLeft, at));
}

bool BotHands::Tap(const engine::Button& button) {
  const engine::Engine& engine = button.engine();
  const auto drawn = render::FindDrawn(render::LayoutScene(engine), button.object());
  if (!drawn || !drawn->reachable) return false;
  Tap(drawn->Center());
  return true;
}

bool BotHands::CloseAd() {
  const auto* ads = engine_.services().Get<ads::AdMediation>();
  if (!ads) return false;
  const render::AdButton shown = render::ShownAdButton(*ads);
  // Other ad buttons are left alone; only the two that close an ad are tapped.
  if (shown != render::AdButton::CloseInterstitial && shown != render::AdButton::CloseVideo) return false;
  const render::CanvasRect close = render::AdButtonRect(shown);
  Tap({close.x + close.w / 2, close.y + close.h / 2});
  return true;
}

}  // namespace flow
