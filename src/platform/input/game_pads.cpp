/*
 * Translates SDL controller events into the game's input events, keeping one Pad for each open
 * controller. Translate finds the pad by SDL's instance id and passes the event to Press or
 * MoveAxis, which compare it with what that pad last sent and add an event only on a change. The
 * same record lets Close undo what the pad still holds when it is unplugged.
 */
#include "platform/input/game_pads.h"

#include <algorithm>

namespace input {
namespace {

// SDL's range is lopsided: -32768 / 32767 falls just below -1, so the clamp brings it back.
float Unit(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

GamePads::~GamePads() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
}

// The pointer is into `pads_`, so it holds only until a pad is added or removed.
GamePads::Pad* GamePads::Find(SDL_JoystickID id) {
  const auto found = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  return found == pads_.end() ? nullptr : &*found;
}

bool GamePads::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  switch (event.type) {
    // SDL puts a device index in `which` when a controller is added, but an instance id when one
    // is removed, so Open and Close take different numbers.
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, out); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* pad = Find(event.cbutton.which))
        if (const auto key = KeyOfPadButton(event.cbutton.button))
          Press(*pad, *key, event.type == SDL_CONTROLLERBUTTONDOWN, out);
      // True even for an unknown pad or a button with no key: the event is still a controller's,
      // and the caller need not look at it further.
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* pad = Find(event.caxis.which)) MoveAxis(*pad, event.caxis.axis, event.caxis.value, out);
      return true;
    default: return false;
  }
}

void GamePads::Open(int device_index) {
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (Find(id)) {
    SDL_GameControllerClose(controller);  // SDL counts opens: the one we hold stays open
    return;
  }
  Pad pad;
  pad.controller = controller;
  pad.id = id;
  pads_.push_back(pad);
}

void GamePads::Close(SDL_JoystickID id, std::vector<InputEvent>& out) {
  Pad* pad = Find(id);
  if (!pad) return;
  // Whatever it held lets go, or the player would keep running and firing.
  for (KeyCode key : pad->held) out.push_back(InputEvent::Up(key));
  if (pad->move.x != 0) out.push_back(InputEvent::Stick(Axis::MoveRight, 0));
  if (pad->move.y != 0) out.push_back(InputEvent::Stick(Axis::MoveForward, 0));
  if (pad->look.x != 0) out.push_back(InputEvent::Stick(Axis::LookRight, 0));
  if (pad->look.y != 0) out.push_back(InputEvent::Stick(Axis::LookDown, 0));
  // Comes after the releases, so whoever reacts to the loss finds this pad's keys and sticks
  // already at rest.
  out.push_back(InputEvent::PadGone());
  SDL_GameControllerClose(pad->controller);
  // The pointer's distance from the start is the pad's index. Erasing comes last because it
  // invalidates `pad`.
  pads_.erase(pads_.begin() + (pad - pads_.data()));
}

void GamePads::Press(Pad& pad, KeyCode key, bool down, std::vector<InputEvent>& out) {
  const auto held = std::find(pad.held.begin(), pad.held.end(), key);
  // Skips a down for a key already held and an up for one that is not, so each down is matched by
  // a single up.
  if (down == (held != pad.held.end())) return;
  if (down) pad.held.push_back(key);
  else pad.held.erase(held);
  out.push_back(down ? InputEvent::Down(key) : InputEvent::Up(key));
}

void GamePads::MoveAxis(Pad& pad, int axis, Sint16 value, std::vector<InputEvent>& out) {
  // `axis` indexes `raw` below, so anything outside the array is turned away first.
  if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
  pad.raw[axis] = Unit(value);
  const StickSettings& sticks = keys_.sticks();
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    const KeyCode key = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? kPadLeftTrigger : kPadRightTrigger;
    const bool held = std::find(pad.held.begin(), pad.held.end(), key) != pad.held.end();
    // With a press point of 0.5 and a release point of 0.3, for example, a trigger at 0.4 keeps
    // its state, so a finger trembling near one threshold does not fire repeatedly. `held` is read
    // once, so one event cannot both press and release.
    if (!held && pad.raw[axis] >= sticks.triggerPress) Press(pad, key, true, out);
    if (held && pad.raw[axis] <= sticks.triggerRelease) Press(pad, key, false, out);
    return;
  }
  const bool left = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY;
  // An SDL event carries one axis, but the stick is shaped as a pair, so the other half comes from
  // the last raw value stored.
  const engine::Vec2 raw = left ? engine::Vec2{pad.raw[SDL_CONTROLLER_AXIS_LEFTX], pad.raw[SDL_CONTROLLER_AXIS_LEFTY]}
                                : engine::Vec2{pad.raw[SDL_CONTROLLER_AXIS_RIGHTX], pad.raw[SDL_CONTROLLER_AXIS_RIGHTY]};
  const engine::Vec2 shaped = (left ? sticks.move : sticks.look).Apply(raw);
  engine::Vec2& was = left ? pad.move : pad.look;
  // SDL's stick is y down; moving forward is pushing up.
  if (shaped.x != was.x) out.push_back(InputEvent::Stick(left ? Axis::MoveRight : Axis::LookRight, shaped.x));
  // Only the event is negated: a shaped y of -0.5 goes out as 0.5 forward, while `was` keeps SDL's
  // sign so the next comparison is like with like.
  if (shaped.y != was.y) out.push_back(InputEvent::Stick(left ? Axis::MoveForward : Axis::LookDown, left ? -shaped.y : shaped.y));
  was = shaped;
}

}  // namespace input
