// Scene files are authored by hand and come from disk: any bytes must give a scene or a list of
// problems, never a fault. What builds must also survive being written back field by field and
// built again unchanged, which is how the checker and the driver read fields.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

Json Vector(const engine::Vec3& v) { return Json::array({v.x, v.y, v.z}); }

Json Written(const GameObject& object) {
  Json j{{"name", object.name()}, {"active", object.activeSelf()}};
  const auto& t = object.transform();
  j["transform"] = {{"position", Vector(t.position)}, {"rotation", Vector(t.rotation)}, {"scale", Vector(t.scale)}};
  Json behaviours = Json::array();
  for (const auto& b : object.behaviours()) {
    Json entry{{"type", b->type().name}, {"enabled", b->enabled()}};
    for (const engine::FieldInfo& field : b->type().fields) entry[field.name] = field.write(b.get());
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
  Require(again.errors().empty(), "a built scene, written back, was refused");
  Require(WrittenScene(rebuilt).dump() == first, "a built scene, written back and built again, changed");
  return 0;
}
