#pragma once
// The level's controls for a finger: a move stick, a look area and buttons that hold an action
// (fire, reload, a grenade, the next weapon). They are ordinary objects of the HUD, laid out as
// content; a TouchLayout shows them while the player plays by touch. A finger that lands on one
// keeps it until it lifts, wherever it slides.
#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/widgets.h"

namespace input {

class DeviceSampler;
class KeyBindings;

class TouchControl : public engine::Behaviour {
  REFLECTED_TYPE(TouchControl)
 public:
  static constexpr const char* kStick = "stick";
  static constexpr const char* kLook = "look";
  static constexpr const char* kButton = "button";

  REFLECTED_FIELD(std::string, role) = kButton;        // "stick", "look" or "button"
  REFLECTED_FIELD(std::string, action);                // a button's: held while its finger stays down
  REFLECTED_FIELD(engine::Ref<engine::UiRect>, knob);  // a stick's: follows its finger
};

// On the HUD object that holds the touch controls: shows `layout` while the player plays by
// touch, hides it otherwise.
class TouchLayout : public engine::Behaviour {
  REFLECTED_TYPE(TouchLayout)
 public:
  REFLECTED_FIELD(engine::ObjectHandle, layout);

  // The running control whose rectangle holds the canvas point, the last drawn of them first.
  TouchControl* ControlAt(engine::Vec2 point) const;
  // Shows or hides the layout for the device in use now, so the finger that made touch the
  // device lands on the controls it brought up.
  void Show();

 protected:
  void OnEnable() override { Show(); }
  void OnFrame() override { Show(); }
};

// Which finger holds which control, and what it does to the level's controls.
class TouchFingers {
 public:
  // A finger that landed on a control now holds it; false when none is under it.
  bool Land(const TouchLayout& layout, std::int64_t finger, engine::Vec2 at, DeviceSampler& sampler,
            const KeyBindings& keys);
  bool Holds(std::int64_t finger) const { return fingers_.count(finger) != 0; }
  void Slide(std::int64_t finger, engine::Vec2 at, DeviceSampler& sampler, const KeyBindings& keys);
  void Lift(std::int64_t finger, DeviceSampler& sampler);
  void LiftAll(DeviceSampler& sampler);

 private:
  struct Held {
    engine::Ref<TouchControl> control;
    engine::Vec2 last;
  };
  void SetStick(const TouchControl& stick, engine::Vec2 at, DeviceSampler& sampler, const KeyBindings& keys);

  std::map<std::int64_t, Held> fingers_;
};

}  // namespace input
