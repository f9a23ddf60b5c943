#pragma once
// Builds a scene's objects from its JSON file, or refuses it with every problem found.
// Nothing is attached to the engine here: a broken file leaves no half-built scene behind.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content_error.h"
#include "platform/engine/game_object.h"

namespace engine {

class Engine;

class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

  // The scene's root objects, or nothing when errors() is not empty.
  std::vector<std::unique_ptr<GameObject>> Build(std::string_view json_text);
  // The two halves of Build, for a caller that keeps the parsed text of a scene it loads again:
  // the document, or nothing (with errors()); then the objects built from a parsed document.
  std::optional<Json> Parse(std::string_view json_text);
  std::vector<std::unique_ptr<GameObject>> BuildFrom(const Json& doc);
  const ContentErrors& errors() const { return errors_; }

  static constexpr int kMaxDepth = 64;         // objects inside objects
  static constexpr std::size_t kMaxNesting = 256;  // arrays and objects of the JSON text

 private:
  struct PendingRef {
    std::string path;
    std::string from_object;
    std::string from_field;
    std::function<std::optional<std::string>(GameObject&)> apply;
  };
  class Context;

  std::unique_ptr<GameObject> BuildObject(const Json& j, const std::string& parent_path, int depth);
  void BuildBehaviour(GameObject& object, const Json& j, const std::string& path, std::size_t index);
  void ResolveReferences(const std::vector<std::unique_ptr<GameObject>>& roots);
  void Error(const std::string& object_path, const std::string& field, const std::string& message);

  Engine& engine_;
  std::string file_;
  ContentErrors errors_;
  std::vector<PendingRef> refs_;
};

// The object at `path` ("/A/B"; "#k" is the k-th child) below `roots`. Strict: a step that more
// than one object fits is an error; otherwise the first fits.
GameObject* ResolvePath(const std::vector<GameObject*>& roots, std::string_view path, bool strict, std::string* error);

}  // namespace engine
