#pragma once
// A behaviour that writes every stage it goes through to one shared journal ("Create A",
// "Frame B", ...), with hooks tests attach by object name to act inside a stage. The journal's
// order is what the lifecycle tests assert on.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace enginetest {

enum class Stage { Create, Enable, FirstFrame, Frame, Disable, Destroy, Resume, Tick };

class Probe;
using Hook = std::function<void(Probe&)>;

struct Journal {
  std::vector<std::string> lines;
  std::map<std::pair<std::string, Stage>, Hook> hooks;

  static Journal& Get();
  // Lines that start with `prefix` ("Create", "Frame A").
  std::vector<std::string> With(const std::string& prefix) const;
  int Count(const std::string& line) const;
  void Clear() {
    lines.clear();
    hooks.clear();
  }
  void On(const std::string& object, Stage stage, Hook hook) { hooks[{object, stage}] = std::move(hook); }
};

class Probe : public engine::Behaviour {
  REFLECTED_TYPE(Probe)
 public:
  // scene data
  REFLECTED_FIELD(std::string, note);
  REFLECTED_FIELD(std::int32_t, count) = 0;
  REFLECTED_FIELD(float, amount) = 0;
  REFLECTED_FIELD(bool, flag) = false;

  // sequences (member functions, as game code writes them)
  REFLECTED_METHOD(engine::Sequence, WaitSeconds, (float seconds));
  REFLECTED_METHOD(engine::Sequence, WaitFrames, (int frames));
  engine::Sequence WaitThenDeactivateSelf();
  engine::Sequence Throwing();
  REFLECTED_METHOD(engine::Sequence, Twice, ());

  // registered methods
  REFLECTED_METHOD(void, Tick, ());
  REFLECTED_METHOD(void, SetCount, (int value)) { count = value; }
  REFLECTED_METHOD(void, SetAmount, (float value)) { amount = value; }
  REFLECTED_METHOD(void, SetFlag, (bool value)) { flag = value; }
  REFLECTED_METHOD(void, SetNote, (const std::string& value)) { note = value; }
  REFLECTED_METHOD(int, Count, () const) { return count; }

  void Write(const std::string& what) const;

 protected:
  void OnCreate() override { Run(Stage::Create, "Create"); }
  void OnEnable() override { Run(Stage::Enable, "Enable"); }
  void OnFirstFrame() override { Run(Stage::FirstFrame, "FirstFrame"); }
  void OnFrame() override { Run(Stage::Frame, "Frame"); }
  void OnDisable() override { Run(Stage::Disable, "Disable"); }
  void OnDestroy() override { Run(Stage::Destroy, "Destroy"); }

 private:
  void Run(Stage stage, const char* word);
};

// A second type, to tell behaviours apart in type lookups.
class OtherProbe : public Probe {
  REFLECTED_TYPE(OtherProbe)
  REFLECTED_INHERITED_FIELD(note);
};

// Scene text: {"objects": [...]} from the objects' JSON.
inline std::string SceneOf(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

}  // namespace enginetest
