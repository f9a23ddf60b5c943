/*
 * Holds the table of behaviour types that scene data is matched against, with lookups by name, C++
 * type, field and method. Add claims a name for one type; lookup by C++ type finds an entry only
 * after Index was called for it. The free functions at the end write an object's path and pick a
 * behaviour on it, by type or by position.
 */
#include "platform/engine/reflection.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
  }
  return "?";
}

// The case numbers follow the order of the alternatives in MethodArg, so both must change
// together; the empty alternative falls to the default.
ArgKind KindOf(const MethodArg& arg) {
  switch (arg.index()) {
    case 1: return ArgKind::Bool;
    case 2: return ArgKind::Int;
    case 3: return ArgKind::Float;
    case 4: return ArgKind::String;
    default: return ArgKind::None;
  }
}

const FieldInfo* TypeInfo::Field(std::string_view field_name) const {
  for (const auto& f : fields)
    if (f.name == field_name) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::Method(std::string_view method_name) const {
  for (const auto& m : methods)
    if (m.name == method_name) return &m;
  return nullptr;
}

namespace {
std::string DemangledName(const char* mangled) {
  int status = 0;
  // With a null buffer the call allocates its result with malloc, so the text is copied out before
  // it is freed.
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && readable ? readable : mangled;
  std::free(readable);
  return out;
}
}  // namespace

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, const std::type_info& type, const char* file, int line) {
  const std::string place = std::string(file) + ":" + std::to_string(line);
  auto& slot = types_[name];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    slot->name = std::move(name);
    slot->registered_at = place;
    // The entry's address serves as a key, which works because the unique_ptr keeps it in place
    // while the map grows.
    type_of_.emplace(slot.get(), std::type_index(type));
    return *slot;
  }
  const auto known = type_of_.find(slot.get());
  if (known != type_of_.end() && known->second != std::type_index(type))
    throw DuplicateTypeName("behaviour type name \"" + slot->name + "\" is registered twice: by " +
                            DemangledName(known->second.name()) + " at " + slot->registered_at + " and by " +
                            DemangledName(type.name()) + " at " + place);
  return *slot;
}

void TypeRegistry::Index(const std::type_info& type, const TypeInfo& info) { by_type_[type] = &info; }

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, info] : types_) out.push_back(info.get());
  return out;
}

std::string ObjectPathOf(const GameObject* object) {
  std::string path;
  WriteObjectPath(object, path);
  return path;
}

void WriteObjectPath(const GameObject* object, std::string& path) {
  // Measured first, then filled from the end: the names are the ancestors' from the root down.
  std::size_t length = 0;
  for (const GameObject* o = object; o; o = o->parent()) length += 1 + o->name().size();
  path.resize(length);
  std::size_t at = length;
  // For Play under Menu the length is 10: Play goes in at 6, its slash at 5, Menu at 1, its slash
  // at 0.
  for (const GameObject* o = object; o; o = o->parent()) {
    at -= o->name().size();
    path.replace(at, o->name().size(), o->name());
    path[--at] = '/';
  }
}

std::optional<std::string> BehaviourTypeMismatch(GameObject& object, const std::type_info& type,
                                                 const std::string& wanted, Behaviour** out) {
  // A registered type is tested with its own is_instance, an unregistered one by exact dynamic
  // type. The first match wins, and out stays untouched when a message is returned.
  const TypeInfo* info = TypeRegistry::Get().Find(type);
  for (const auto& b : object.behaviours()) {
    const Behaviour& behaviour = *b;
    if (info ? info->is_instance(behaviour) : typeid(behaviour) == type) {
      *out = b.get();
      return std::nullopt;
    }
  }
  return "object " + ObjectPathOf(&object) + " has no " + wanted;
}

// Matches by position: index 2 on the original's object gives index 2 on the copy, so both must
// hold their behaviours in the same order. A copy with fewer gives null.
Behaviour* CorrespondingBehaviour(ObjectHandle copy, const Behaviour* original) {
  GameObject* target = copy.get();
  if (!target || !original) return nullptr;
  const auto& originals = original->object().behaviours();
  for (std::size_t i = 0; i < originals.size(); ++i)
    if (originals[i].get() == original) return i < target->behaviours().size() ? target->behaviours()[i].get() : nullptr;
  return nullptr;
}

}  // namespace engine
