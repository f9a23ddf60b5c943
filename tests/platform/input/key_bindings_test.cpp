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

}  // namespace
}  // namespace input_test
