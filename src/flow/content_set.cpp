/*
 * Loads a whole content folder once, in the constructor, and then answers lookups over the objects
 * it built. Problems go to the caller's report and loading carries on, so one pass gathers them
 * from game.json and all the scene files. The searches walk object trees depth first and hand out
 * plain pointers into the scenes the set owns, so a result must not outlive its ContentSet.
 */
#include "flow/content_set.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/engine/scene_loader.h"

namespace flow {
namespace {

// An object's own matches come before those of its children, which makes the result parent first.
// The type name must match exactly, and activity is not looked at.
void Collect(engine::GameObject& object, std::string_view type_name, const LoadedScene& scene, std::vector<Found>& out) {
  for (const auto& b : object.behaviours())
    if (b->type().name == type_name) out.push_back({&scene, &object, b.get()});
  for (const auto& child : object.children()) Collect(*child, type_name, scene, out);
}

// Nothing means the file could not be opened; an empty file gives an empty string, which then goes
// to the parser or loader.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

engine::EngineConfig ConfigFor(const std::filesystem::path& folder) {
  engine::EngineConfig config;
  config.content = folder;
  return config;
}

}  // namespace

std::vector<engine::GameObject*> LoadedScene::Roots() const {
  std::vector<engine::GameObject*> out;
  for (const auto& root : roots) out.push_back(root.get());
  return out;
}

// `folder_` is declared before `engine_`, so it is already set when ConfigFor reads it; the
// parameter itself has been moved from by then.
ContentSet::ContentSet(std::filesystem::path folder, ContentReport& report)
    : folder_(std::move(folder)), engine_(ConfigFor(folder_)) {
  config_file_ = (folder_ / "game.json").string();
  if (auto text = ReadText(folder_ / "game.json")) {
    // With exceptions off, malformed text gives a discarded value, which the next line reports
    // together with valid JSON that is not an object.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
      report.Add(config_file_, "", "", "expected a JSON object with \"firstScene\" and \"applicationId\"");
    } else {
      // The two keys are checked independently, so a file lacking both gets two reports.
      // `first_scene_` stays empty unless a non-empty string is found.
      const auto first = doc.find("firstScene");
      if (first != doc.end() && first->is_string() && !first->get<std::string>().empty())
        first_scene_ = first->get<std::string>();
      else
        report.Add(config_file_, "", "firstScene", "expected the name of the first scene");
      // Only checked, not kept: the set has no use for the identifier itself.
      const auto id = doc.find("applicationId");
      if (id == doc.end() || !id->is_string() || id->get<std::string>().empty())
        report.Add(config_file_, "", "applicationId", "expected the application's identifier");
    }
  } else {
    report.Add(config_file_, "", "", "missing: the content folder needs game.json");
  }

  const std::filesystem::path scene_folder = folder_ / "scenes";
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With an error code, a missing folder gives an empty loop instead of an exception, and the
  // report below says why.
  for (const auto& entry : std::filesystem::directory_iterator(scene_folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) report.Add(scene_folder.string(), "", "", "cannot list the scene files: " + ec.message());
  // Directory order is unspecified; sorting keeps reports and search results in the same order
  // from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    // Held by pointer so that the scene's address stays the same while `scenes_` grows; every
    // Found refers to it.
    auto scene = std::make_unique<LoadedScene>();
    scene->name = path.stem().string();
    scene->file = path.string();
    if (auto text = ReadText(path)) {
      engine::SceneBuilder builder(engine_, scene->file);
      scene->roots = builder.Build(*text);
      for (const auto& error : builder.errors()) report.Add(error);
      scene->built = builder.errors().empty();
    } else {
      report.Add(scene->file, "", "", "cannot be read");
    }
    // Scenes that failed are kept too, with `built` false, so Scene() can tell a broken file from
    // one that does not exist.
    scenes_.push_back(std::move(scene));
  }
}

const LoadedScene* ContentSet::Scene(std::string_view name) const {
  for (const auto& scene : scenes_)
    if (scene->name == name) return scene.get();
  return nullptr;
}

std::vector<Found> ContentSet::FindAll(const LoadedScene& scene, std::string_view type_name) {
  std::vector<Found> out;
  for (const auto& root : scene.roots) Collect(*root, type_name, scene, out);
  return out;
}

std::vector<Found> ContentSet::FindAll(std::string_view type_name) const {
  std::vector<Found> out;
  for (const auto& scene : scenes_)
    for (const Found& f : FindAll(*scene, type_name)) out.push_back(f);
  return out;
}

// Each root's whole subtree is searched before the next root. With roots A and X, where A has a
// child also named X, the child is the one found.
engine::GameObject* FindByName(const std::vector<engine::GameObject*>& roots, std::string_view name) {
  for (engine::GameObject* root : roots) {
    if (root->name() == name) return root;
    std::vector<engine::GameObject*> children;
    for (const auto& child : root->children()) children.push_back(child.get());
    if (engine::GameObject* found = FindByName(children, name)) return found;
  }
  return nullptr;
}

// For "A/B" the first step is "A" and `pos` moves to 2; no further slash is found, so the rest,
// "B", is the last step. Empty steps stay where they are: "A//B" equals "A/B", and an empty path
// gives `object` itself. A missing child makes `current` null and ends the loop.
engine::GameObject* ChildAt(const engine::GameObject& object, std::string_view relative_path) {
  const engine::GameObject* current = &object;
  std::size_t pos = 0;
  while (current && pos < relative_path.size()) {
    const std::size_t slash = relative_path.find('/', pos);
    const std::string_view step = relative_path.substr(pos, slash == std::string_view::npos ? slash : slash - pos);
    pos = slash == std::string_view::npos ? relative_path.size() : slash + 1;
    current = step.empty() ? current : current->FindChild(step);
  }
  return const_cast<engine::GameObject*>(current);
}

std::optional<nlohmann::json> FieldValue(const engine::Behaviour& behaviour, std::string_view field) {
  const engine::FieldInfo* info = behaviour.type().Field(field);
  if (!info) return std::nullopt;
  // The loader hands fields the behaviour's own address; read them back the same way.
  return info->write(static_cast<const void*>(&behaviour));
}

// With several behaviours of the type on one object, the first in the object's own order is
// returned.
engine::Behaviour* BehaviourOf(const engine::GameObject& object, std::string_view type_name) {
  for (const auto& b : object.behaviours())
    if (b->type().name == type_name) return b.get();
  return nullptr;
}

}  // namespace flow
