/*
 * Turns the JSON text of a scene into a tree of game objects with their behaviours attached. Parse
 * refuses text that is malformed or nested too deep, then BuildFrom walks the document
 * recursively, creating objects and reading their fields. References to other objects are queued
 * in refs_ during the walk and resolved after it, since a path may name an object that is built
 * later. Problems met on the walk are gathered in errors_ without ending it, and a single one
 * makes the result empty.
 */
#include "platform/engine/scene_loader.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"

namespace engine {
namespace {

std::string LineAndColumn(std::string_view text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// How deeply arrays and objects nest, strings skipped. The JSON library parses and prints
// nested values by recursion, and a file nested a hundred thousand deep overflows the stack, so
// such a file is refused before it is parsed.
std::size_t NestingDepth(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Skips the character after a backslash, so an escaped quote does not end the string and
      // brackets behind it stay uncounted.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket at depth 0 is passed over, as the unsigned count would wrap; the
      // parser reports it.
      --depth;
    }
  }
  return deepest;
}

// The parser's own words without its prefix and position ("[json.exception...] parse error at
// line 2, column 16: "), which the message already gives.
std::string ParseProblem(const std::string& what) {
  const auto column = what.find("column ");
  if (const auto colon = column == std::string::npos ? column : what.find(": ", column); colon != std::string::npos)
    return what.substr(colon + 2);
  // Messages without a position, such as the one for a number out of range, lose only the
  // bracketed prefix.
  if (what.rfind("[json.exception.", 0) == 0)
    if (const auto end = what.find("] "); end != std::string::npos) return what.substr(end + 2);
  return what;
}

bool ParseIndex(std::string_view digits, std::size_t* out) {
  if (digits.empty()) return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *out);
  // The whole text must be digits: 3x stops early, -1 has no unsigned reading and a value too
  // large sets ec, so each is refused.
  return ec == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

GameObject* ResolvePath(const std::vector<GameObject*>& roots, std::string_view path, bool strict, std::string* error) {
  if (path.empty() || path.front() != '/') {
    *error = "path \"" + std::string(path) + "\" does not start with /";
    return nullptr;
  }
  std::vector<GameObject*> level = roots;
  GameObject* current = nullptr;
  std::size_t pos = 1;
  while (pos <= path.size()) {
    const std::size_t slash = path.find('/', pos);
    const std::string_view segment = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    // One past the end stops the loop after the last step. A trailing slash, as in /A/, leaves pos
    // at 3, equal to the size, so one more round runs and finds an empty step.
    pos = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
    if (segment.empty()) {
      *error = "path \"" + std::string(path) + "\" has an empty step";
      return nullptr;
    }
    GameObject* next = nullptr;
    if (segment.front() == '#') {
      std::size_t index = 0;
      if (!ParseIndex(segment.substr(1), &index)) {
        *error = "path \"" + std::string(path) + "\": \"" + std::string(segment) + "\" is not a child index";
        return nullptr;
      }
      // Counts from 0 by position in the level, whatever the names. An index past the end leaves
      // next null, which is reported below as no object.
      if (index < level.size()) next = level[index];
    } else {
      int matches = 0;
      for (GameObject* candidate : level) {
        if (candidate->IsDestroyed() || candidate->name() != segment) continue;
        if (++matches == 1) next = candidate;
        if (!strict) break;
      }
      if (matches > 1) {
        *error = "ambiguous path \"" + std::string(path) + "\": " + std::to_string(matches) + " objects named \"" +
                 std::string(segment) + "\"";
        return nullptr;
      }
    }
    if (!next) {
      *error = "no object at \"" + std::string(path) + "\"";
      return nullptr;
    }
    current = next;
    level.clear();
    for (const auto& child : current->children()) level.push_back(child.get());
  }
  return current;
}

class SceneBuilder::Context final : public ReadContext {
 public:
  Context(SceneBuilder& builder, std::string object_path) : builder_(builder), object_path_(std::move(object_path)) {}
  void Error(const std::string& message) override { builder_.Error(object_path_, field, message); }
  void ResolveLater(std::string path, std::function<std::optional<std::string>(GameObject&)> apply) override {
    // The field name is copied now, because the context moves on to other keys before the
    // reference is resolved.
    builder_.refs_.push_back({std::move(path), object_path_, field, std::move(apply)});
  }

 private:
  SceneBuilder& builder_;
  std::string object_path_;
};

void SceneBuilder::Error(const std::string& object_path, const std::string& field, const std::string& message) {
  errors_.push_back({file_, object_path, field, message});
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::Build(std::string_view json_text) {
  const std::optional<Json> doc = Parse(json_text);
  return doc ? BuildFrom(*doc) : std::vector<std::unique_ptr<GameObject>>{};
}

std::optional<Json> SceneBuilder::Parse(std::string_view json_text) {
  // A stack overflow is not an exception, so the handlers below could not turn it into an error
  // once parsing had begun.
  if (NestingDepth(json_text) > kMaxNesting) {
    Error("", "", "values nest deeper than " + std::to_string(kMaxNesting) + " levels");
    return std::nullopt;
  }
  try {
    return Json::parse(json_text.begin(), json_text.end());
  } catch (const Json::parse_error& e) {
    Error("", "", "malformed JSON at " + LineAndColumn(json_text, e.byte) + ": " + ParseProblem(e.what()));
  } catch (const Json::exception& e) {
    // The parser also throws out_of_range, for a number too large for a double.
    Error("", "", std::string("malformed JSON: ") + ParseProblem(e.what()));
  }
  return std::nullopt;
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::BuildFrom(const Json& doc) {
  // The order of the tests matters: operator[] on a const value needs the key to exist.
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    Error("", "", "expected an object with an \"objects\" array");
    return {};
  }
  for (const auto& [key, value] : doc.items())
    if (key != "objects" && key != "comment") Error("", "", "unknown key \"" + key + "\"");

  std::vector<std::unique_ptr<GameObject>> roots;
  for (const Json& j : doc["objects"])
    if (auto object = BuildObject(j, "", 0)) roots.push_back(std::move(object));
  // Runs even when objects were refused, so broken references are listed with the other problems;
  // a path to a refused object then counts as dangling too.
  ResolveReferences(roots);
  // errors_ is not cleared here, so an error from an earlier call on the same builder also gives
  // an empty result.
  if (!errors_.empty()) return {};
  return roots;
}

std::unique_ptr<GameObject> SceneBuilder::BuildObject(const Json& j, const std::string& parent_path, int depth) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
    Error(parent_path.empty() ? "/" : parent_path, "", "an object needs a non-empty \"name\"");
    return nullptr;
  }
  const std::string path = parent_path + "/" + j["name"].get<std::string>();
  // Roots have depth 0, so depths 0 to 63 are built and an object at 64 is refused with its
  // subtree.
  if (depth >= kMaxDepth) {
    Error(path, "", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    return nullptr;
  }
  auto object = std::make_unique<GameObject>(engine_, j["name"].get<std::string>());
  Context ctx(*this, path);
  // The library keeps object keys sorted, so active and behaviours are handled before children and
  // transform, whatever their order in the file.
  for (const auto& [key, value] : j.items()) {
    if (key == "name" || key == "comment") continue;
    if (key == "active") {
      if (!value.is_boolean()) Error(path, "active", "expected a bool");
      else object->active_self_ = value.get<bool>();
    } else if (key == "transform") {
      if (!value.is_object()) {
        Error(path, "transform", "expected an object with position, rotation and scale");
        continue;
      }
      for (const auto& [tkey, tvalue] : value.items()) {
        ctx.field = "transform." + tkey;
        if (tkey == "position") Codec<Vec3>::Read(tvalue, object->transform_.position, ctx);
        else if (tkey == "rotation") Codec<Vec3>::Read(tvalue, object->transform_.rotation, ctx);
        else if (tkey == "scale") Codec<Vec3>::Read(tvalue, object->transform_.scale, ctx);
        else ctx.Error("unknown key; expected position, rotation or scale");
      }
      ctx.field.clear();
    } else if (key == "behaviours") {
      if (!value.is_array()) {
        Error(path, "behaviours", "expected an array");
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i) BuildBehaviour(*object, value[i], path, i);
    } else if (key == "children") {
      if (!value.is_array()) {
        Error(path, "children", "expected an array");
        continue;
      }
      for (const Json& child : value)
        if (auto built = BuildObject(child, path, depth + 1)) {
          // The parent is set only here, after the child's whole subtree is built, so paths for
          // messages are passed down as text during the walk.
          built->parent_ = object.get();
          object->children_.push_back(std::move(built));
        }
    } else {
      Error(path, key, "unknown key; expected name, active, transform, behaviours or children");
    }
  }
  return object;
}

void SceneBuilder::BuildBehaviour(GameObject& object, const Json& j, const std::string& path, std::size_t index) {
  const std::string where = "behaviours[" + std::to_string(index) + "]";
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    Error(path, where, "a behaviour needs a \"type\"");
    return;
  }
  const std::string type_name = j["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Get().Find(type_name);
  if (!type) {
    Error(path, where, "unknown behaviour type \"" + type_name + "\"");
    return;
  }
  // Fields the JSON leaves out keep the values create gave them.
  auto behaviour = type->create();
  Context ctx(*this, path);
  for (const auto& [key, value] : j.items()) {
    if (key == "type" || key == "comment") continue;
    ctx.field = type_name + "." + key;
    if (key == "enabled") {
      if (!value.is_boolean()) ctx.Error("expected a bool");
      else behaviour->enabled_ = value.get<bool>();
      continue;
    }
    const FieldInfo* field = type->Field(key);
    if (!field) {
      ctx.Error("unknown field of " + type_name);
      continue;
    }
    field->read(behaviour.get(), value, ctx);
  }
  // Attached even when a field was refused: the walk goes on to find further problems, and
  // BuildFrom drops the whole tree in the end.
  object.Attach(std::move(behaviour), type);
}

void SceneBuilder::ResolveReferences(const std::vector<std::unique_ptr<GameObject>>& roots) {
  std::vector<GameObject*> top;
  for (const auto& root : roots) top.push_back(root.get());
  for (PendingRef& ref : refs_) {
    std::string error;
    // Strict, so two siblings of one name on the way are an error instead of a silent pick of the
    // first.
    GameObject* target = ResolvePath(top, ref.path, true, &error);
    if (!target) {
      Error(ref.from_object, ref.from_field, "dangling reference: " + error);
      continue;
    }
    // The object exists, yet the field may still turn it down; its message is then recorded under
    // the field that asked.
    if (auto mismatch = ref.apply(*target)) Error(ref.from_object, ref.from_field, "dangling reference: " + *mismatch);
  }
  refs_.clear();
}

}  // namespace engine
