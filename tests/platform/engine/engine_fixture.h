#pragma once
// A fresh engine per test with the probe journal cleared, and scene helpers.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/probe.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { Journal::Get().Clear(); }
  // Hooks may reach the engine; they go before it does.
  void TearDown() override { Journal::Get().hooks.clear(); }

  // Adds scene `name` from its objects' JSON and loads it in one frame.
  void Load(const std::string& objects, const std::string& name = "Test") {
    e.AddSceneText(name, SceneOf(objects));
    e.LoadScene(name);
    e.Step(kFrame);
  }
  void Steps(int n, double seconds = kFrame) {
    for (int i = 0; i < n; ++i) e.Step(seconds);
  }
  engine::GameObject& Obj(const std::string& name) {
    engine::GameObject* o = e.Find(name);
    if (!o) throw std::runtime_error("no active object " + name);
    return *o;
  }
  Probe& P(const std::string& name) { return *Obj(name).Get<Probe>(); }
  std::vector<std::string>& lines() { return Journal::Get().lines; }
  Journal& journal() { return Journal::Get(); }

  static constexpr double kFrame = 0.1;
  engine::Engine e;
};

// An object with a probe: {"name": N, "behaviours": [{"type": "Probe"}], ...extra}
inline std::string Node(const std::string& name, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "behaviours": [{"type": "Probe"}])" + (extra.empty() ? "" : ", " + extra) + "}";
}

}  // namespace enginetest
