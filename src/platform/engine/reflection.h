#pragma once
// Registration of behaviour types, their data fields and their callable methods. How a field's
// value is read from scene data and written back is in field_codecs.h; this header names JSON
// values only, so most files never parse the JSON library.
#include <cstdint>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/reflected.h"

namespace engine {

class Behaviour;
class GameObject;
class Sequence;
using Json = nlohmann::json;

// Names of assets in content; kept apart from plain strings so checks know what to look for.
struct SpriteName {
  std::string name;
  bool operator==(const SpriteName&) const = default;
};
struct ClipName {
  std::string name;
  bool operator==(const ClipName&) const = default;
};

enum class ArgKind { None, Bool, Int, Float, String };
using MethodArg = std::variant<std::monostate, bool, std::int32_t, float, std::string>;
const char* ArgKindName(ArgKind kind);
ArgKind KindOf(const MethodArg& arg);

// Where a field read reports problems and asks for paths to be resolved once the scene exists.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual void Error(const std::string& message) = 0;
  // `apply` gets the object at `path` and returns an error message, or nothing when it took it.
  virtual void ResolveLater(std::string path, std::function<std::optional<std::string>(GameObject&)> apply) = 0;
  // Nested field names ("levels[2].levelTitle") for messages.
  std::string field;
};

class FieldScope {
 public:
  FieldScope(ReadContext& ctx, const std::string& suffix) : ctx_(ctx), saved_(ctx.field) { ctx.field += suffix; }
  ~FieldScope() { ctx_.field = saved_; }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  ReadContext& ctx_;
  std::string saved_;
};

// Maps references of a template's objects to the copy's objects.
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  virtual ObjectHandle Map(ObjectHandle original) const = 0;
};

// Sees every asset name a value names.
class AssetVisitor {
 public:
  virtual ~AssetVisitor() = default;
  virtual void Sprite(const std::string& name) = 0;
  virtual void Clip(const std::string& name) = 0;
};

// `owner` is the Behaviour* of a behaviour's field, or the record itself for a record's field.
struct TypeInfo;

struct FieldInfo {
  std::string name;
  std::string kind;
  std::function<void(void* owner, const Json& value, ReadContext& ctx)> read;
  std::function<void(const void* owner, Json& out)> write_into;
  // The value as scene data holds it.
  Json write(const void* owner) const;
  std::function<void(void* owner, const RefRemap& remap)> remap;
  std::function<void(const void* owner, AssetVisitor& visitor)> assets;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Behaviour& target, const MethodArg& arg)> invoke;
  const TypeInfo* owner = nullptr;  // the type that registered it; `invoke` needs a target of it
};

struct TypeInfo {
  std::string name;
  std::string registered_at;  // "file:line" of the registration, for messages
  std::function<std::unique_ptr<Behaviour>()> create;
  std::function<std::unique_ptr<Behaviour>(const Behaviour&)> clone;
  std::function<bool(const Behaviour&)> is_instance;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Learned the first time one of the type runs its per-frame stage and it is the empty default:
  // from then on the engine does not call it for any behaviour of the type.
  mutable std::atomic<bool> frameless{false};

  const FieldInfo* Field(std::string_view field_name) const;
  const MethodInfo* Method(std::string_view method_name) const;
};

// Two different types registered under one name: scene data could not say which it means.
class DuplicateTypeName : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  // The type's registration, made on its first call. The same type may come again (its entry is
  // returned); another type under a taken name throws DuplicateTypeName naming both places, and
  // registrations run from static initialisers, so the game stops at start-up with that message.
  // The place defaults to the caller's (the builtins, as the clang of the fuzz build has no
  // std::source_location).
  TypeInfo& Add(std::string name, const std::type_info& type, const char* file = __builtin_FILE(),
                int line = __builtin_LINE());
  void Index(const std::type_info& type, const TypeInfo& info);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(const std::type_info& type) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
  std::map<std::type_index, const TypeInfo*> by_type_;
  std::map<const TypeInfo*, std::type_index> type_of_;
};

// Record types (catalogue entries): their fields, in registration order.
template <class R>
struct RecordFields {
  static std::vector<FieldInfo>& List() {
    static std::vector<FieldInfo> fields;
    return fields;
  }
  // A function-local static: records register from static initialisers of other files, and a
  // static data member of a template has no initialisation order to rely on.
  static std::string& Name() {
    static std::string name;
    return name;
  }
};

// Enumerations readable by name or number.
template <class E>
struct EnumNames {
  static std::vector<std::pair<std::string, E>>& List() {
    static std::vector<std::pair<std::string, E>> names;
    return names;
  }
};

std::string ObjectPathOf(const GameObject* object);
// The same into `path`, reusing the room it has (for code that names an object every frame).
void WriteObjectPath(const GameObject* object, std::string& path);
std::optional<std::string> BehaviourTypeMismatch(GameObject& object, const std::type_info& type,
                                                 const std::string& wanted, Behaviour** out);
// The behaviour of `copy` that stands where `original` stands on its own object.
Behaviour* CorrespondingBehaviour(ObjectHandle copy, const Behaviour* original);

}  // namespace engine
