#include "platform/engine/reflection.h"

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

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name) {
  auto& slot = types_[name];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    slot->name = std::move(name);
  }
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
  if (!object) return {};
  std::string path;
  for (const GameObject* o = object; o; o = o->parent()) path = "/" + o->name() + path;
  return path;
}

std::optional<std::string> BehaviourTypeMismatch(GameObject& object, const std::type_info& type,
                                                 const std::string& wanted, Behaviour** out) {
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

Behaviour* CorrespondingBehaviour(ObjectHandle copy, const Behaviour* original) {
  GameObject* target = copy.get();
  if (!target || !original) return nullptr;
  const auto& originals = original->object().behaviours();
  for (std::size_t i = 0; i < originals.size(); ++i)
    if (originals[i].get() == original) return i < target->behaviours().size() ? target->behaviours()[i].get() : nullptr;
  return nullptr;
}

}  // namespace engine
