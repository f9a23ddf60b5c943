#pragma once
// A key table for the input tests, written out here so that a change to the shipped controls
// does not move these tests: WASD, Shift, the left button fires, R, G, the digits, Alt frees the
// pointer, Escape is both the back key and the pause and resume buttons' key, the arrows and Enter move and press the focus, H a button's key.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/key_bindings.h"

namespace input_test {

inline const char* kControls = R"({"actions": {
  "moveForward": ["W"], "moveBack": ["S"], "strafeLeft": ["A"], "strafeRight": ["D"],
  "sprint": ["Left Shift"], "fire": ["Mouse Left"], "reload": ["R"], "throwGrenade": ["G"],
  "weapon1": ["1", "Keypad 1"], "weapon2": ["2"], "weapon3": ["3"], "weapon4": ["4"], "weapon5": ["5"],
  "weapon6": ["6"], "weapon7": ["7", "Keypad 7"], "weapon8": ["8"], "weapon9": ["9"],
  "freeCursor": ["Left Alt"], "back": ["Escape"], "fullScreen": ["F11"], "screenshot": ["F12"],
  "pause": ["Escape"], "healthPack": ["H"], "previousWeapon": ["Wheel Down"], "nextWeapon": ["Wheel Up"],
  "menuUp": ["Up"], "menuDown": ["Down"], "menuLeft": ["Left"], "menuRight": ["Right"], "menuConfirm": ["Return"]},
 "labels": {"Escape": "Esc"}})";

inline input::KeyBindings Controls() {
  std::string error;
  auto keys = input::KeyBindings::FromJson(nlohmann::json::parse(kControls), "controls.json", &error);
  EXPECT_TRUE(keys) << error;
  return keys ? *keys : input::KeyBindings();
}

inline input::KeyCode K(const char* name) {
  const auto key = input::KeyFromName(name);
  EXPECT_TRUE(key) << name;
  return key.value_or(0);
}

}  // namespace input_test
