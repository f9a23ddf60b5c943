#pragma once
// The driver's way of naming an object:
//   /A/B          from a root of the loaded scenes (persistent ones included), children by name
//   Name/B        the first active object of that name, as the game's find-by-name, then children
//   @Type/B       the object of the first running behaviour of that type, else the first carrying one
//   @Type.field/B the object that field of that behaviour references
// A step "#k" is the child at index k (at the start of an absolute path: the k-th root).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Behaviour;
class Engine;
class GameObject;
struct TypeInfo;
}  // namespace engine

namespace automation {

struct ObjectPath {
  enum class Start { Root, Name, Type };
  Start start = Start::Root;
  std::string first;               // root step, object name or type name
  std::string field;               // @Type.field: the reference field
  std::vector<std::string> steps;  // the child steps after the first
  std::string text;                // as written, for messages
};

// Nothing, with `*error` set, when the text is not a path.
std::optional<ObjectPath> ParseObjectPath(std::string_view text, std::string* error);

// nullptr, with `*error` set, when nothing is there.
engine::GameObject* ResolveObjectPath(const ObjectPath& path, const engine::Engine& engine, std::string* error);

// Parses and resolves; throws CommandError ("bad path ...", "path not found ...").
engine::GameObject& FindObject(const engine::Engine& engine, std::string_view path);

// The first running behaviour of `type` (persistent objects first, then the loaded scene in
// hierarchy order), else the first one on any object.
engine::Behaviour* FindBehaviourOfType(const engine::Engine& engine, const engine::TypeInfo& type);

}  // namespace automation
