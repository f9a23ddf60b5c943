/*
 * Turns the driver's textual paths into live objects in two stages. ParseObjectPath checks the
 * whole text without touching the engine, and ResolveObjectPath then finds a starting level of
 * objects and leaves the child steps to the engine's own path walk. Type paths go through
 * FindBehaviourOfType and, when a field is named, through that field's remap function. Failures
 * travel as text in `*error` until FindObject turns them into a CommandError.
 */
#include "platform/automation/object_path.h"

#include <algorithm>
#include <charconv>

#include "platform/automation/command.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace automation {
namespace {

using engine::GameObject;

// Keeps empty pieces, so "A//B" gives "A", "" and "B", and "A/" ends in "". The result holds at
// least one piece even for empty text, which lets the parser reject "/" as an empty step and later
// use steps.front().
std::vector<std::string_view> SplitSteps(std::string_view text) {
  std::vector<std::string_view> steps;
  std::size_t pos = 0;
  while (true) {
    const std::size_t slash = text.find('/', pos);
    steps.push_back(text.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos));
    if (slash == std::string_view::npos) return steps;
    pos = slash + 1;
  }
}

bool IsIndexStep(std::string_view step) { return !step.empty() && step.front() == '#'; }

// Expects a step that IsIndexStep accepted. The number must fill the rest of the step: "#12" gives
// 12, while "#", "#-1", "#1x" and a value too large for size_t are refused.
bool ParseIndex(std::string_view step, std::size_t* index) {
  const std::string_view digits = step.substr(1);
  if (digits.empty()) return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *index);
  return ec == std::errc() && end == digits.data() + digits.size();
}

// Finds the object a reference field of `owner` points at, by asking the field's own remap for
// the handles it holds and handing each back unchanged.
class HandleRecorder final : public engine::RefRemap {
 public:
  // The handle goes back unchanged because remap may store the result in the field; looking up a
  // reference must not alter the scene. Map is const, hence the mutable list.
  engine::ObjectHandle Map(engine::ObjectHandle original) const override {
    seen.push_back(original);
    return original;
  }
  mutable std::vector<engine::ObjectHandle> seen;
};

GameObject* ObjectOfType(const ObjectPath& path, const engine::Engine& engine, std::string* error) {
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(path.first);
  if (!type) {
    *error = "no behaviour type " + Quoted(path.first) + " is registered";
    return nullptr;
  }
  // Only this one behaviour is consulted: if its field references nothing, the lookup fails
  // without trying another behaviour of the same type.
  engine::Behaviour* behaviour = FindBehaviourOfType(engine, *type);
  if (!behaviour) {
    *error = "no object carries a " + path.first;
    return nullptr;
  }
  if (path.field.empty()) return &behaviour->object();
  const engine::FieldInfo* field = type->Field(path.field);
  if (!field) {
    *error = path.first + " has no field " + Quoted(path.field);
    return nullptr;
  }
  if ((field->kind != "object reference" && field->kind != "behaviour reference") || !field->remap) {
    *error = path.first + "." + path.field + " is not a reference to one object";
    return nullptr;
  }
  HandleRecorder recorder;
  field->remap(behaviour, recorder);  // the engine hands behaviours to fields this way too
  // A single recorded handle is required, and it may still yield null when its object is gone;
  // both cases end in the same error.
  GameObject* target = recorder.seen.size() == 1 ? recorder.seen.front().get() : nullptr;
  if (!target) *error = path.first + "." + path.field + " references no object";
  return target;
}

// Walks depth first, parent before children. `*carried` keeps the first match across calls, while
// the first running match ends the walk, so both pointers must start null and be shared by all
// roots.
void CollectBehaviours(const GameObject& object, const engine::TypeInfo& type, engine::Behaviour** running,
                       engine::Behaviour** carried) {
  // Leaves out the whole subtree, not just this object.
  if (object.IsDestroyed()) return;
  for (const auto& b : object.behaviours()) {
    if (!type.is_instance(*b)) continue;
    if (!*carried) *carried = b.get();
    if (b->IsRunning()) {
      *running = b.get();
      return;
    }
  }
  for (const auto& child : object.children()) {
    CollectBehaviours(*child, type, running, carried);
    if (*running) return;
  }
}

}  // namespace

std::optional<ObjectPath> ParseObjectPath(std::string_view text, std::string* error) {
  ObjectPath path;
  path.text = std::string(text);
  if (text.empty()) {
    *error = "bad path \"\": a path names at least one object";
    return std::nullopt;
  }
  std::string_view rest = text;
  if (rest.front() == '/') {
    path.start = ObjectPath::Start::Root;
    rest.remove_prefix(1);
  } else if (rest.front() == '@') {
    path.start = ObjectPath::Start::Type;
    rest.remove_prefix(1);
  } else {
    path.start = ObjectPath::Start::Name;
  }
  const std::vector<std::string_view> steps = SplitSteps(rest);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::string_view step = steps[i];
    if (step.empty()) {
      *error = "bad path " + Quoted(text) + ": it has an empty step";
      return std::nullopt;
    }
    if (IsIndexStep(step)) {
      std::size_t index = 0;
      if (!ParseIndex(step, &index)) {
        *error = "bad path " + Quoted(text) + ": " + Quoted(step) + " is not a child index";
        return std::nullopt;
      }
      // An index needs a list to count in. "/#2" counts the roots, but "#2/B" has no list to start
      // from and is refused, as is "@#2".
      if (i == 0 && path.start != ObjectPath::Start::Root) {
        *error = "bad path " + Quoted(text) + ": an index has no parent here; start the path with /";
        return std::nullopt;
      }
    }
  }
  path.first = std::string(steps.front());
  if (path.start == ObjectPath::Start::Type) {
    // Only type paths are split at a dot, and at the first one: "@Door.target" gives type "Door"
    // and field "target", while an object name such as "Crate.001" stays whole.
    const std::size_t dot = path.first.find('.');
    if (dot != std::string::npos) {
      path.field = path.first.substr(dot + 1);
      path.first.resize(dot);
      if (path.first.empty() || path.field.empty()) {
        *error = "bad path " + Quoted(text) + ": expected @Type or @Type.field";
        return std::nullopt;
      }
    }
  }
  for (std::size_t i = 1; i < steps.size(); ++i) path.steps.emplace_back(steps[i]);
  return path;
}

GameObject* ResolveObjectPath(const ObjectPath& path, const engine::Engine& engine, std::string* error) {
  std::vector<GameObject*> level;  // where the engine's walk starts
  std::string walk;                // the steps it takes, as a path over `level`
  if (path.start == ObjectPath::Start::Root) {
    level = engine.Roots();
    // The text already begins with "/", the form the engine's walk takes, so it is passed on as
    // written.
    walk = path.text;
  } else {
    GameObject* first = path.start == ObjectPath::Start::Name ? engine.Find(path.first) : ObjectOfType(path, engine, error);
    if (!first && path.start == ObjectPath::Start::Name) *error = "no active object named " + Quoted(path.first);
    // With no child steps the starting object is the answer. On failure the specific reason set
    // above is appended to the path as written.
    if (!first || path.steps.empty()) {
      if (!first) *error = "path not found: " + Quoted(path.text) + ": " + *error;
      return first;
    }
    // The first object's children stand in as roots, so the remaining steps become an absolute
    // walk: "Name/B/#0" is walked as "/B/#0" over the children of Name.
    for (const auto& child : first->children()) level.push_back(child.get());
    for (const std::string& step : path.steps) walk += "/" + step;
  }
  std::string walk_error;
  GameObject* found = engine::ResolvePath(level, walk, /*strict=*/false, &walk_error);
  // A child counted by index may be waiting for destruction; it is gone all the same.
  if (found && found->IsDestroyed()) found = nullptr;
  if (!found) *error = "path not found: " + Quoted(path.text);
  return found;
}

GameObject& FindObject(const engine::Engine& engine, std::string_view text) {
  std::string error;
  const auto path = ParseObjectPath(text, &error);
  if (!path) throw CommandError(error);
  GameObject* object = ResolveObjectPath(*path, engine, &error);
  if (!object) throw CommandError(error);
  return *object;
}

engine::Behaviour* FindBehaviourOfType(const engine::Engine& engine, const engine::TypeInfo& type) {
  // Persistent objects first: they joined the engine before the loaded scene did, which is the
  // order the game's own find-by-type sees them in.
  std::vector<GameObject*> roots = engine.Roots();
  // The partition must be stable to keep the engine's order within the persistent roots and within
  // the others.
  std::stable_partition(roots.begin(), roots.end(), [](const GameObject* root) { return root->IsPersistent(); });
  engine::Behaviour* running = nullptr;
  engine::Behaviour* carried = nullptr;
  // The merely carried behaviour is returned only after every root has been searched, so a running
  // one under a later root still wins.
  for (GameObject* root : roots) {
    CollectBehaviours(*root, type, &running, &carried);
    if (running) return running;
  }
  return carried;
}

}  // namespace automation
