#pragma once
// Which hands the player is using now: the last key, button, stick or finger that did anything
// says. The HUD's key hints show that device's keys, the touch screen's controls show while a
// finger plays, and aim assist helps a stick or a finger, never the mouse.
#include <cstdint>
#include <optional>

#include "platform/input/keys.h"

namespace input {

enum class Device { KeyboardMouse, Pad, Touch };

// How the driver's answers write a device.
inline const char* DeviceName(Device device) {
  switch (device) {
    case Device::Pad: return "controller";
    case Device::Touch: return "touch";
    case Device::KeyboardMouse: break;
  }
  return "keyboard and mouse";
}

// The keys a hint names for a device: the controller's for a controller, none for a finger (it
// taps what is drawn), the keyboard's and mouse's otherwise.
inline std::optional<KeyFamily> KeysShownFor(Device device) {
  if (device == Device::Pad) return KeyFamily::Pad;
  if (device == Device::Touch) return std::nullopt;
  return KeyFamily::KeyboardMouse;
}

class DeviceInUse {
 public:
  Device device() const { return device_; }
  // Changes with every change of device, for whoever shows something that depends on it.
  std::uint32_t version() const { return version_; }
  void Use(Device device) {
    if (device == device_) return;
    device_ = device;
    ++version_;
  }

 private:
  Device device_ = Device::KeyboardMouse;
  std::uint32_t version_ = 1;
};

}  // namespace input
