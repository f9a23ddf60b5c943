// Scene files are authored by hand and come from disk: any bytes must give a scene or a list of
// problems, never a fault. What builds must also survive being written back field by field and
// built again unchanged, which is how the checker and the driver read fields.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace {

using engine::GameObject;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "scene loader: %s\n", what);
  std::abort();
}
using engine::Json;

// Paths written back name objects by name, so they only round-trip when no name can be misread.
bool PlainNames(const std::vector<std::unique_ptr<GameObject>>& level) {
  std::set<std::string_view> seen;
  for (const auto& object : level) {
    const std::string& name = object->name();
    if (name.find('/') != std::string::npos || name.front() == '#' || !seen.insert(name).second) return false;
    if (!PlainNames(object->children())) return false;
  }
  return true;
}

// Counts problems; references are not followed (a fresh behaviour has none).
class Probe final : public engine::ReadContext {
 public:
  void Error(const std::string&) override { ++errors; }
  void ResolveLater(std::string, std::function<std::optional<std::string>(GameObject&)>) override {}
  int errors = 0;
};

// Some fields are set at run time and only read by automation (audio handles, say): what a
// fresh behaviour writes there does not read back, so those fields are not written back.
bool Authored(const engine::TypeInfo& type, const engine::FieldInfo& field) {
  const auto fresh = type.create();
  const auto other = type.create();
  Probe probe;
  field.read(other.get(), field.write(fresh.get()), probe);
  return probe.errors == 0;
}

Json Vector(const engine::Vec3& v) { return Json::array({v.x, v.y, v.z}); }

Json Written(const GameObject& object) {
  Json j{{"name", object.name()}, {"active", object.activeSelf()}};
  const auto& t = object.transform();
  j["transform"] = {{"position", Vector(t.position)}, {"rotation", Vector(t.rotation)}, {"scale", Vector(t.scale)}};
  Json behaviours = Json::array();
  for (const auto& b : object.behaviours()) {
    Json entry{{"type", b->type().name}, {"enabled", b->enabled()}};
    for (const engine::FieldInfo& field : b->type().fields)
      if (Authored(b->type(), field)) entry[field.name] = field.write(b.get());
    behaviours.push_back(std::move(entry));
  }
  j["behaviours"] = std::move(behaviours);
  Json children = Json::array();
  for (const auto& child : object.children()) children.push_back(Written(*child));
  j["children"] = std::move(children);
  return j;
}

Json WrittenScene(const std::vector<std::unique_ptr<GameObject>>& roots) {
  Json objects = Json::array();
  for (const auto& root : roots) objects.push_back(Written(*root));
  return Json{{"objects", std::move(objects)}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Engine engine;
  engine::SceneBuilder builder(engine, "fuzz.json");
  const auto roots = builder.Build(text);
  Require(builder.errors().empty() || roots.empty(), "a refused scene left objects behind");
  for (const auto& error : builder.errors())
    Require(error.file == "fuzz.json" && !error.message.empty(), "a problem without its file or message");
  if (roots.empty() || !PlainNames(roots)) return 0;

  const std::string first = WrittenScene(roots).dump();
  engine::SceneBuilder again(engine, "again.json");
  const auto rebuilt = again.Build(first);
  if (!again.errors().empty()) std::fprintf(stderr, "%s\n", again.errors().front().ToString().c_str());
  Require(again.errors().empty(), "a built scene, written back, was refused");
  Require(WrittenScene(rebuilt).dump() == first, "a built scene, written back and built again, changed");
  return 0;
}
