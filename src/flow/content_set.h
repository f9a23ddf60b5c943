#pragma once
// The content folder as the checker sees it: every scene file built by the engine's own loader
// (nothing attached to an engine, nothing run), and lookups by name and by registered type.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace flow {

// Collects problems; each names file, object path, field and what was expected.
class ContentReport {
 public:
  void Add(std::string file, std::string object_path, std::string field, std::string message) {
    errors_.push_back({std::move(file), std::move(object_path), std::move(field), std::move(message)});
  }
  void Add(const engine::ContentError& error) { errors_.push_back(error); }
  const engine::ContentErrors& errors() const { return errors_; }

 private:
  engine::ContentErrors errors_;
};

// One scene file. `roots` is empty when the loader refused the file (its errors are reported).
struct LoadedScene {
  std::string name;  // file stem: the name the game loads it by
  std::string file;  // as reported
  std::vector<std::unique_ptr<engine::GameObject>> roots;
  bool built = false;

  std::vector<engine::GameObject*> Roots() const;
};

// A behaviour found in a scene, with where it sits.
struct Found {
  const LoadedScene* scene = nullptr;
  engine::GameObject* object = nullptr;
  engine::Behaviour* behaviour = nullptr;

  std::string Path() const { return engine::ObjectPathOf(object); }
};

class ContentSet {
 public:
  // Reads content/game.json and builds every content/scenes/*.json, in name order; problems
  // with either go to `report`.
  ContentSet(std::filesystem::path folder, ContentReport& report);
  ContentSet(const ContentSet&) = delete;
  ContentSet& operator=(const ContentSet&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  const std::string& config_file() const { return config_file_; }
  // The first scene's name from game.json; empty when it could not be read.
  const std::string& first_scene() const { return first_scene_; }
  const std::vector<std::unique_ptr<LoadedScene>>& scenes() const { return scenes_; }
  // The scene file of that name, built or not; nullptr when there is no such file.
  const LoadedScene* Scene(std::string_view name) const;

  // Every behaviour of the registered type `type_name` in a scene (or in all scenes), in
  // hierarchy order, active or not.
  static std::vector<Found> FindAll(const LoadedScene& scene, std::string_view type_name);
  std::vector<Found> FindAll(std::string_view type_name) const;

 private:
  std::filesystem::path folder_;
  std::string config_file_;
  std::string first_scene_;
  engine::Engine engine_;  // owns nothing here; the loader needs one to make objects
  std::vector<std::unique_ptr<LoadedScene>> scenes_;
};

// The first object named `name` below `roots`, depth first, active or not.
engine::GameObject* FindByName(const std::vector<engine::GameObject*>& roots, std::string_view name);
// The object at the relative path "A/B/C" below `object` (direct children by name, step by step);
// nullptr when a step is missing.
engine::GameObject* ChildAt(const engine::GameObject& object, std::string_view relative_path);
// A registered field's value as the loader would write it back (references as paths, null when
// unset); nothing when the behaviour's type has no such field.
std::optional<nlohmann::json> FieldValue(const engine::Behaviour& behaviour, std::string_view field);
// The behaviour of the registered type `type_name` on `object`, or nullptr.
engine::Behaviour* BehaviourOf(const engine::GameObject& object, std::string_view type_name);

}  // namespace flow
