#pragma once
// A small scene for driver tests, with a probe behaviour that records what reached it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/automation/automation_driver.h"
#include "platform/engine/engine.h"

namespace automation_test {

using Json = nlohmann::json;

class DriverProbe : public engine::Behaviour {
  REFLECTED_TYPE(DriverProbe)
 public:
  REFLECTED_FIELD(engine::ObjectHandle, target);
  REFLECTED_FIELD(std::vector<engine::ObjectHandle>, many);
  std::int32_t clicks = 0;
  std::vector<float> volumes;
  std::vector<std::string> calls;
  std::vector<bool> back_per_frame;

  REFLECTED_METHOD(void, Count, ()) { ++clicks; }
  REFLECTED_METHOD(void, Volume, (float v)) { volumes.push_back(v); }
  REFLECTED_METHOD(void, Named, (std::string s)) { calls.push_back("Named " + s); }
  REFLECTED_METHOD(void, Level, (std::int32_t i)) { calls.push_back("Level " + std::to_string(i)); }
  REFLECTED_METHOD(void, Flag, (bool b)) { calls.push_back(std::string("Flag ") + (b ? "on" : "off")); }
  REFLECTED_METHOD(void, Scale, (float f)) { calls.push_back("Scale " + std::to_string(f)); }
  void OnFrame() override { back_per_frame.push_back(engine().BackKeyDown()); }
};

// Moves its object out of the scene so it survives scene loads.
class KeepAcrossScenes : public engine::Behaviour {
 protected:
  void OnCreate() override { engine().DontDestroyOnLoad(object()); }
};

// The scene every driver test starts from ("Test"), and a second one to move to ("Other").
extern const char* const kTestScene;
extern const char* const kOtherScene;

class DriverTest : public ::testing::Test {
 protected:
  DriverTest();
  // The answer to one command line, parsed.
  Json Send(const std::string& line);
  // Asserts the answer is ok and returns it.
  Json Ok(const std::string& line);
  // Asserts the answer failed and returns its error.
  std::string Fails(const std::string& line);
  DriverProbe& Probe();

  engine::Engine engine;
  automation::AutomationDriver driver{engine};
};

}  // namespace automation_test
