// The driver reads whatever a QA script or a person types: each input line must get exactly one
// answer, one line of JSON with "ok" (and "error" when not ok), and never a fault. The input is
// a list of lines, run against a small scene of widgets, with the game's own commands added
// (outside a level "kit" reads its arguments and then refuses) and the input commands (taps, keys
// by any name, mouse motion, fingers, sticks, "locate") on a key table of their own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "flow/game_commands.h"
#include "flow/input_commands.h"
#include "platform/input/key_bindings.h"
#include "platform/input/player_input.h"
#include "platform/automation/automation_driver.h"
#include "platform/engine/engine.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Play", "behaviours": [{"type": "Button", "onClick": [{"target": "/Canvas/Locked", "method": "Button.Click"}]}]},
    {"name": "Locked", "behaviours": [{"type": "Button", "interactable": false}]},
    {"name": "Hidden", "active": false, "behaviours": [{"type": "Button"}], "children": [{"name": "Inner"}]},
    {"name": "Label", "behaviours": [{"type": "Text", "text": "hello", "color": [10, 20, 30, 40]}]},
    {"name": "Bar", "behaviours": [{"type": "Image", "sprite": "bar", "fillAmount": 0.25}]},
    {"name": "Volume", "behaviours": [{"type": "Slider", "value": 0.5}]}
  ]},
  {"name": "Dup", "children": [{"name": "X"}]},
  {"name": "Dup", "active": false},
  {"name": "Arm", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]}, "children": [{"name": "Hand"}]}
]})";

constexpr const char* kControls = R"({"actions": {
  "moveForward": ["W"], "moveBack": ["S"], "strafeLeft": ["A"], "strafeRight": ["D"], "sprint": ["Left Shift"],
  "fire": ["Mouse Left"], "reload": ["R"], "throwGrenade": ["G"], "weapon1": ["1"], "weapon2": ["2"], "weapon3": ["3"],
  "weapon4": ["4"], "weapon5": ["5"], "weapon6": ["6"], "weapon7": ["7"], "weapon8": ["8"], "weapon9": ["9"],
  "freeCursor": ["Left Alt"], "back": ["Escape"], "fullScreen": ["F11"], "screenshot": ["F12"], "pause": ["P"],
  "previousWeapon": ["Wheel Down"], "nextWeapon": ["Wheel Up", "Pad Y"], "menuUp": ["Up"], "menuDown": ["Down"],
  "menuLeft": ["Left"], "menuRight": ["Right"], "menuConfirm": ["Return", "Pad A"]},
 "rebindable": ["reload", "fire"]})";

constexpr std::size_t kMaxLines = 64;
constexpr double kMaxFrames = 64;  // a fuzz input that asks for a day of frames only wastes time

void Require(bool holds, const char* what, std::string_view line, const std::string& answer) {
  if (holds) return;
  std::fprintf(stderr, "driver: %s\n  line: %.*s\n  answer: %s\n", what, static_cast<int>(line.size()), line.data(),
               answer.c_str());
  std::abort();
}

double Number(const Json& request, const char* key, double fallback) {
  const auto it = request.find(key);
  return it != request.end() && it->is_number() ? it->get<double>() : fallback;
}

// Commands that would run more frames than a fuzz input deserves.
bool TooLong(std::string_view line) {
  const Json request = Json::parse(line.begin(), line.end(), nullptr, false);
  if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) return false;
  const std::string cmd = request["cmd"].get<std::string>();
  if (cmd == "step") return Number(request, "frames", 1) > kMaxFrames;
  if (cmd == "run_until") {
    const double dt = Number(request, "dt", 1.0 / 60);
    return dt <= 0 || Number(request, "max_seconds", 30) / dt > kMaxFrames;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine engine;
  engine.AddSceneText("Test", kScene);
  engine.AddSceneText("Other", R"({"objects": [{"name": "Elsewhere"}]})");
  engine.LoadScene("Test");
  engine.Step(1.0 / 60);
  Require(engine.ActiveSceneName() == "Test", "the fuzz scene did not load", "", engine.LogLines().empty() ? "" : engine.LogLines().front());
  automation::AutomationDriver driver(engine);
  flow::AddGameCommands(driver);
  std::string error;
  static const auto keys = input::KeyBindings::FromJson(Json::parse(kControls), "controls.json", &error);
  Require(keys.has_value(), "the fuzz key table is refused", "", error);
  input::PlayerInput hands(engine, *keys, [] { return input::PlayerInput::LevelState{}; });
  flow::AddInputCommands(driver, hands);

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0, lines = 0;
  while (start <= input.size() && lines++ < kMaxLines && !driver.quit()) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    const std::string_view line = input.substr(start, end - start);
    start = end + 1;
    if (TooLong(line)) continue;
    const std::string answer = driver.Handle(line);
    Require(answer.find('\n') == std::string::npos, "an answer of more than one line", line, answer);
    const Json parsed = Json::parse(answer, nullptr, false);
    Require(parsed.is_object() && parsed.contains("ok") && parsed["ok"].is_boolean(), "an answer without \"ok\"", line,
            answer);
    if (!parsed["ok"].get<bool>())
      Require(parsed.contains("error") && parsed["error"].is_string() && !parsed["error"].get<std::string>().empty(),
              "a failure without its error", line, answer);
  }
  return 0;
}
