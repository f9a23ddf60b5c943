/*
 * Registers the two test behaviours, holds the scenes as JSON text and brings an engine to the
 * state the driver tests start from. The constructor loads "Test" and runs one frame; after that
 * Send passes a line to the driver and parses the answer, and Ok and Fails add the check on its
 * outcome. The behaviours are registered by initialisers in this file, before the constructor
 * loads scene text that names them as strings.
 */
#include "driver_fixture.h"

#include "platform/engine/game_object.h"
#include "platform/engine/widgets.h"

namespace automation_test {

const auto kProbe = engine::Register<DriverProbe>("DriverProbe");
const auto kKeep = engine::Register<KeepAcrossScenes>("KeepAcrossScenes");

// Order counts here, because tests address objects by index: "/#0/#4" is "Label". The inactive
// "Dup" precedes the active one, and "Resting" with its disabled probe precedes "Probe", so
// lookups have something to pass over.
const char* const kTestScene = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Play", "behaviours": [{"type": "Button", "onClick": [{"target": "/Probe", "method": "DriverProbe.Count"}]}]},
    {"name": "Locked", "behaviours": [{"type": "Button", "interactable": false}]},
    {"name": "Off", "behaviours": [{"type": "Button", "enabled": false}]},
    {"name": "Hidden", "active": false, "behaviours": [{"type": "Button"}], "children": [{"name": "Inner"}]},
    {"name": "Label", "behaviours": [{"type": "Text", "text": "hello", "color": [10, 20, 30, 40]}]},
    {"name": "Bar", "behaviours": [{"type": "Image", "sprite": "bar", "color": [1, 2, 3, 4], "fillAmount": 0.25}]},
    {"name": "Volume", "behaviours": [{"type": "Slider", "value": 0.5,
        "onValueChanged": [{"target": "/Probe", "method": "DriverProbe.Volume"}]}]}
  ]},
  {"name": "Dup", "active": false, "children": [{"name": "X"}]},
  {"name": "Dup", "children": [{"name": "Y"}]},
  {"name": "Resting", "behaviours": [{"type": "DriverProbe", "enabled": false, "target": "/Canvas/Bar"}]},
  {"name": "Probe", "behaviours": [{"type": "DriverProbe", "target": "/Canvas/Label", "many": ["/Arm"]}]},
  {"name": "Arm", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "children": [{"name": "Hand", "transform": {"position": [1, 0, 0], "scale": [0.5, 1, 1]}}]},
  {"name": "Keeper", "behaviours": [{"type": "KeepAcrossScenes"}], "children": [{"name": "Inside"}]}
]})";

const char* const kOtherScene = R"({"objects": [{"name": "Elsewhere"}]})";

DriverTest::DriverTest() {
  engine.AddSceneText("Test", kTestScene);
  engine.AddSceneText("Other", kOtherScene);
  engine.LoadScene("Test");
  // This frame counts in the tests: the probe's OnFrame has already run once when a test body
  // begins.
  engine.Step(1.0 / 60);
  if (engine.ActiveSceneName() != "Test") throw std::runtime_error("the test scene did not load: " + engine.LogLines().front());
}

Json DriverTest::Send(const std::string& line) {
  const std::string answer = driver.Handle(line);
  EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
  return Json::parse(answer);
}

Json DriverTest::Ok(const std::string& line) {
  Json answer = Send(line);
  // The default is the opposite of what is wanted, so an answer lacking "ok" fails here, and
  // likewise in Fails.
  EXPECT_EQ(answer.value("ok", false), true) << line << " -> " << answer.dump();
  return answer;
}

std::string DriverTest::Fails(const std::string& line) {
  Json answer = Send(line);
  EXPECT_EQ(answer.value("ok", true), false) << line << " -> " << answer.dump();
  EXPECT_TRUE(answer.contains("error") && answer["error"].is_string()) << answer.dump();
  return answer.value("error", "");
}

// Both lookups are dereferenced unchecked, so call this only while "Probe" can be found in the
// loaded scene.
DriverProbe& DriverTest::Probe() { return *engine.Find("Probe")->Get<DriverProbe>(); }

}  // namespace automation_test
