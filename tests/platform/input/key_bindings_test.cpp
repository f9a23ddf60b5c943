// The key table: key names read and written back, and a controls file that is broken, named
// down to the field at fault.
#include "platform/input/key_bindings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "input_test_support.h"
#include "platform/input/actions.h"
#include "support/temp_folder.h"

namespace input_test {
namespace {

TEST(KeyNames, NamesReadBackToTheSameKeyInAnyCase) {
  for (const char* name : {"W", "Escape", "Left Alt", "Left Shift", "F12", "Keypad 7", "1", "Mouse Left", "Mouse Right"}) {
    SCOPED_TRACE(name);
    const auto key = input::KeyFromName(name);
    ASSERT_TRUE(key);
    EXPECT_EQ(input::KeyName(*key), name);
  }
  EXPECT_EQ(input::KeyFromName("left alt"), input::KeyFromName("Left Alt"));
  EXPECT_EQ(input::KeyFromName("mouse left"), input::kMouseLeft);
  EXPECT_TRUE(input::IsMouseButton(input::kMouseLeft));
  EXPECT_FALSE(input::IsMouseButton(*input::KeyFromName("W")));
  for (const char* bad : {"", "Wq", "Mouse"}) EXPECT_FALSE(input::KeyFromName(bad)) << bad;
  EXPECT_FALSE(input::KeyFromName(std::string_view("W\0", 2))) << "a name with a NUL in it";
}

TEST(KeyBindings, ABrokenFileNamesTheFieldAtFault) {
  auto with = [](const std::string& change) {
    nlohmann::json doc = nlohmann::json::parse(kControls);
    nlohmann::json patch = nlohmann::json::parse(change);
    doc.merge_patch(patch);
    return doc;
  };
  struct Case {
    nlohmann::json doc;
    const char* expected;
  };
  const Case cases[] = {
      {nlohmann::json::array(), "controls.json: (the file): expected an object"},
      {nlohmann::json{{"labels", nlohmann::json::object()}}, "controls.json: actions: expected an object"},
      {with(R"({"actions": {"reload": "R"}})"), "controls.json: actions.reload: expected a list of key names"},
      {with(R"({"actions": {"reload": ["R", 5]}})"), "controls.json: actions.reload[1]: expected a key name"},
      {with(R"({"actions": {"reload": ["Rr"]}})"), "controls.json: actions.reload[0]: \"Rr\" is not a key name"},
      {with(R"({"actions": {"sprint": null}})"), "controls.json: actions: expected the action \"sprint\""},
      {with(R"({"labels": {"Nope": "N"}})"), "controls.json: labels.Nope: \"Nope\" is not a key name"},
      {with(R"({"labels": {"Escape": ""}})"), "controls.json: labels.Escape: expected the text of the hint"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(input::KeyBindings::FromJson(c.doc, "controls.json", &error)) << c.doc.dump();
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

TEST(KeyBindings, LoadsFromTheContentFolderOrSaysWhyNot) {
  test_support::TempFolder folder;
  std::string error;
  EXPECT_FALSE(input::KeyBindings::Load(folder.path(), &error));
  EXPECT_NE(error.find("controls.json: (the file): cannot be read"), std::string::npos) << error;
  std::ofstream(folder.path() / "controls.json") << "{ not json";
  EXPECT_FALSE(input::KeyBindings::Load(folder.path(), &error));
  EXPECT_NE(error.find("controls.json: (the file): malformed JSON"), std::string::npos) << error;
  std::ofstream(folder.path() / "controls.json") << kControls;
  const auto keys = input::KeyBindings::Load(folder.path(), &error);
  ASSERT_TRUE(keys) << error;
  EXPECT_TRUE(keys->Bound("fire", input::kMouseLeft));
  EXPECT_EQ(keys->HintOf("pause"), "Esc");  // its label
  EXPECT_EQ(keys->HintOf("healthPack"), "H");  // its name
  EXPECT_EQ(keys->HintOf("nothing"), "");
}

// The shipped controls load, and every action is bound to some key.
TEST(KeyBindings, TheShippedControlsBindEveryAction) {
  std::string error;
  const auto keys = input::KeyBindings::Load(std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content", &error);
  ASSERT_TRUE(keys) << error;
  for (std::string_view action : input::action::kRequired) EXPECT_FALSE(keys->KeysOf(action).empty()) << action;
  for (const char* action : {"healthPack", "healthVideo"}) EXPECT_FALSE(keys->KeysOf(action).empty()) << action;
  // Every rebindable action has a key of each family a player may hold, so no swap can strand one.
  for (const std::string& action : keys->RebindableActions())
    EXPECT_FALSE(keys->KeysOf(action, input::KeyFamily::KeyboardMouse).empty()) << action;
}

// A stick at rest never quite centres: nothing inside the dead zone, then the rest of the travel
// from 0 to 1 along the curve, in the stick's own direction.
TEST(StickShape, DeadZoneThenCurveKeepingTheDirection) {
  const input::StickShape shape{0.2f, 2.0f};
  const struct {
    engine::Vec2 raw;
    engine::Vec2 want;
  } cases[] = {
      {{0, 0}, {0, 0}},
      {{0.19f, 0}, {0, 0}},          // inside the dead zone
      {{0.12f, 0.12f}, {0, 0}},      // radial: 0.17 from the middle
      {{0.6f, 0}, {0.25f, 0}},       // half the travel past it, squared
      {{0, -1}, {0, -1}},            // full over
      {{0.8f, 0.8f}, {0.7071f, 0.7071f}},  // past the edge: full, on the diagonal
  };
  for (const auto& c : cases) {
    const engine::Vec2 got = shape.Apply(c.raw);
    EXPECT_NEAR(got.x, c.want.x, 1e-3f) << c.raw.x << ", " << c.raw.y;
    EXPECT_NEAR(got.y, c.want.y, 1e-3f) << c.raw.x << ", " << c.raw.y;
  }
}

// Rebinding: the action's keys of that family become the one key; an action that had it gets
// the old key back in its place, and nothing is left without a key.
TEST(KeyBindings, RebindingSwapsAndRefusesWhatWouldLoseAKey) {
  using Outcome = input::KeyBindings::Rebinding::Outcome;
  const char* controls = R"({"actions": {
      "moveForward": ["W"], "moveBack": ["S"], "strafeLeft": ["A"], "strafeRight": ["D"],
      "sprint": ["Left Shift", "Right Shift", "Pad Left Stick"], "fire": ["Mouse Left", "Pad Right Trigger"],
      "reload": ["R", "Pad X"], "throwGrenade": ["G"], "weapon1": ["1"], "weapon2": ["2"], "weapon3": ["3"],
      "weapon4": ["4"], "weapon5": ["5"], "weapon6": ["6"], "weapon7": ["7"], "weapon8": ["8"], "weapon9": ["9"],
      "previousWeapon": ["Wheel Down"], "nextWeapon": ["Wheel Up"], "freeCursor": ["Left Alt"],
      "pause": ["Escape"], "menuUp": ["Up"], "menuDown": ["Down"], "menuLeft": ["Left"], "menuRight": ["Right"],
      "menuConfirm": ["Return"], "back": ["Escape"], "fullScreen": ["F11"], "screenshot": ["F12"]},
    "rebindable": ["moveForward", "moveBack", "sprint", "fire", "reload", "throwGrenade", "pause", "nextWeapon"]})";
  const struct {
    const char* what;
    const char* action;
    const char* key;
    Outcome outcome;
    std::vector<std::pair<const char*, std::vector<const char*>>> after;  // each action's keys then
  } cases[] = {
      {"a free key", "reload", "T", Outcome::Done, {{"reload", {"Pad X", "T"}}}},
      {"another's key: swapped", "reload", "W", Outcome::Done, {{"reload", {"Pad X", "W"}}, {"moveForward", {"R"}}}},
      {"from two keys to one; the other gets the first back", "sprint", "S", Outcome::Done,
       {{"sprint", {"Pad Left Stick", "S"}}, {"moveBack", {"Left Shift"}}}},
      {"the controller's family alone", "reload", "Pad Right Trigger", Outcome::Done,
       {{"reload", {"R", "Pad Right Trigger"}}, {"fire", {"Mouse Left", "Pad X"}}}},
      {"a mouse button", "throwGrenade", "Mouse Left", Outcome::Done, {{"throwGrenade", {"Mouse Left"}}, {"fire", {"G", "Pad Right Trigger"}}}},
      {"the key it has", "reload", "R", Outcome::Unchanged, {{"reload", {"R", "Pad X"}}}},
      {"the window's key", "reload", "F11", Outcome::Reserved, {{"reload", {"R", "Pad X"}}}},
      {"an action not offered", "back", "T", Outcome::NotRebindable, {{"back", {"Escape"}}}},
      {"a fixed action keeps its key", "reload", "Escape", Outcome::Done,
       {{"reload", {"Pad X", "Escape"}}, {"pause", {"R"}}, {"back", {"Escape"}}}},
      // A controller's first key for an action that had none of the family: nothing to give back.
      {"nothing to give back", "moveForward", "Pad X", Outcome::OnlyKeyOfOther, {{"reload", {"R", "Pad X"}}}},
  };
  for (const auto& c : cases) {
    std::string error;
    auto keys = input::KeyBindings::FromJson(nlohmann::json::parse(controls), "controls.json", &error);
    ASSERT_TRUE(keys) << error;
    EXPECT_EQ(keys->Rebind(c.action, K(c.key)).outcome, c.outcome) << c.what;
    for (const auto& [action, want] : c.after) {
      std::vector<input::KeyCode> codes;
      for (const char* name : want) codes.push_back(K(name));
      EXPECT_EQ(keys->KeysOf(action), codes) << c.what << ": " << action;
    }
    keys->ResetToDefaults();
    EXPECT_FALSE(keys->Rebound(c.action)) << c.what;
  }
}

}  // namespace
}  // namespace input_test
