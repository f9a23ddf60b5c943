#pragma once
// A key for a button on screen. While its object's button is drawn and interactable, a key bound
// to `action` presses it as a tap would (PlayerInput looks for these). `hint`, when set, shows the
// key on the button ("H", "Esc") through `hintFormat`, where "{key}" stands for the key; it is
// written again whenever the bindings change, and shows the controller's button while the
// player plays with one. On an object without a button it is a hint alone ("Hold {key} for the
// cursor").
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/widgets.h"

namespace input {

class KeyShortcut : public engine::Behaviour {
  REFLECTED_TYPE(KeyShortcut)
 public:
  REFLECTED_FIELD(std::string, action);
  REFLECTED_FIELD(engine::Ref<engine::Text>, hint);
  REFLECTED_FIELD(std::string, hintFormat) = "{key}";
  REFLECTED_FIELD(engine::ObjectHandle, badge);  // what the hint sits on: hidden with it when no key is shown

  // The shortcuts enabled now (in every engine of the process), so that a key press can tell
  // at once whether any button listens to it.
  static const std::vector<const KeyShortcut*>& Enabled();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void ShowHint();
  std::uint32_t shown_version_ = 0;  // of the bindings the hint was written from; 0: not yet
  std::uint64_t shown_devices_ = 0;  // of the device in use it was written for
};

}  // namespace input
