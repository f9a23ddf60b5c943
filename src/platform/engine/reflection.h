#pragma once
// Registration of behaviour types, their data fields and their callable methods, and the codecs
// that read field values from scene data and write them back for automation.
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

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
  std::function<Json(const void* owner)> write;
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
  std::function<std::unique_ptr<Behaviour>()> create;
  std::function<std::unique_ptr<Behaviour>(const Behaviour&)> clone;
  std::function<bool(const Behaviour&)> is_instance;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* Field(std::string_view field_name) const;
  const MethodInfo* Method(std::string_view method_name) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  TypeInfo& Add(std::string name);
  void Index(const std::type_info& type, const TypeInfo& info);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(const std::type_info& type) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
  std::map<std::type_index, const TypeInfo*> by_type_;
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
std::optional<std::string> BehaviourTypeMismatch(GameObject& object, const std::type_info& type,
                                                 const std::string& wanted, Behaviour** out);
// The behaviour of `copy` that stands where `original` stands on its own object.
Behaviour* CorrespondingBehaviour(ObjectHandle copy, const Behaviour* original);

// ---------------------------------------------------------------------------------------------
// Codecs: one per kind of field value.

template <class T, class = void>
struct Codec;  // records: see the specialisation at the end

template <>
struct Codec<bool> {
  static std::string Kind() { return "bool"; }
  static void Read(const Json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Error("expected a bool");
    v = j.get<bool>();
  }
  static Json Write(const bool& v) { return v; }
};

template <>
struct Codec<std::int32_t> {
  static std::string Kind() { return "int"; }
  static void Read(const Json& j, std::int32_t& v, ReadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Error("expected an int, got " + j.dump());
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= INT32_MAX
                                             : j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX;
    if (!fits) return ctx.Error("expected a 32-bit int, got " + j.dump());
    v = j.get<std::int32_t>();
  }
  static Json Write(const std::int32_t& v) { return v; }
};

// A JSON number as a float; false for anything else, and for a number a float cannot hold
// (1e39 would read as infinity and write back as null).
bool FloatFrom(const Json& j, float* out);

template <>
struct Codec<float> {
  static std::string Kind() { return "float"; }
  static void Read(const Json& j, float& v, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Error("expected a number, got " + j.dump());
    if (!FloatFrom(j, &v)) return ctx.Error("expected a number a 32-bit float holds, got " + j.dump());
  }
  static Json Write(const float& v) { return v; }
};

template <>
struct Codec<std::string> {
  static std::string Kind() { return "string"; }
  static void Read(const Json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected a string, got " + j.dump());
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
};

// An asset name is a string in content, or null for none; the two kinds differ only in their
// word and in what the visitor is told.
template <class Name, void (AssetVisitor::*Visit)(const std::string&)>
struct AssetNameCodec {
  static void Read(const Json& j, Name& v, ReadContext& ctx) {
    if (j.is_null()) return void(v.name.clear());
    if (!j.is_string()) return ctx.Error("expected a " + Codec<Name>::Kind() + " name, got " + j.dump());
    v.name = j.get<std::string>();
  }
  static Json Write(const Name& v) { return v.name.empty() ? Json() : Json(v.name); }
  static void Assets(const Name& v, AssetVisitor& visitor) {
    if (!v.name.empty()) (visitor.*Visit)(v.name);
  }
};

template <>
struct Codec<SpriteName> : AssetNameCodec<SpriteName, &AssetVisitor::Sprite> {
  static std::string Kind() { return "sprite"; }
};

template <>
struct Codec<ClipName> : AssetNameCodec<ClipName, &AssetVisitor::Clip> {
  static std::string Kind() { return "clip"; }
};

bool ReadFloats(const Json& j, float* out, std::size_t count, ReadContext& ctx, const char* what);

template <>
struct Codec<Vec2> {
  static std::string Kind() { return "vector2"; }
  static void Read(const Json& j, Vec2& v, ReadContext& ctx) {
    float f[2];
    if (ReadFloats(j, f, 2, ctx, "a vector2 [x, y]")) v = {f[0], f[1]};
  }
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct Codec<Vec3> {
  static std::string Kind() { return "vector3"; }
  static void Read(const Json& j, Vec3& v, ReadContext& ctx) {
    float f[3];
    if (ReadFloats(j, f, 3, ctx, "a vector3 [x, y, z]")) v = {f[0], f[1], f[2]};
  }
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct Codec<Color> {
  static std::string Kind() { return "colour"; }
  static void Read(const Json& j, Color& v, ReadContext& ctx);
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct Codec<ObjectHandle> {
  static std::string Kind() { return "object reference"; }
  static void Read(const Json& j, ObjectHandle& v, ReadContext& ctx) {
    if (j.is_null()) return void(v = ObjectHandle());
    if (!j.is_string()) return ctx.Error("expected an object path, got " + j.dump());
    ObjectHandle* slot = &v;
    ctx.ResolveLater(j.get<std::string>(), [slot](GameObject& target) -> std::optional<std::string> {
      *slot = HandleOf(target);
      return std::nullopt;
    });
  }
  static Json Write(const ObjectHandle& v) {
    const GameObject* o = v.get();
    return o ? Json(ObjectPathOf(o)) : Json();
  }
  static void Remap(ObjectHandle& v, const RefRemap& remap) { v = remap.Map(v); }
  static ObjectHandle HandleOf(GameObject& object);
};

template <class T>
struct Codec<Ref<T>> {
  static std::string Kind() { return "behaviour reference"; }
  static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
    if (j.is_null()) return void(v = Ref<T>());
    if (!j.is_string()) return ctx.Error("expected an object path, got " + j.dump());
    Ref<T>* slot = &v;
    ctx.ResolveLater(j.get<std::string>(), [slot](GameObject& target) -> std::optional<std::string> {
      Behaviour* found = nullptr;
      if (auto err = BehaviourTypeMismatch(target, typeid(T), WantedName(), &found)) return err;
      *slot = Ref<T>(Codec<ObjectHandle>::HandleOf(target), dynamic_cast<T*>(found));
      return std::nullopt;
    });
  }
  static Json Write(const Ref<T>& v) { return Codec<ObjectHandle>::Write(v.object()); }
  static void Remap(Ref<T>& v, const RefRemap& remap) {
    const ObjectHandle mapped = remap.Map(v.object());
    if (mapped == v.object()) return;
    v = Ref<T>(mapped, dynamic_cast<T*>(CorrespondingBehaviour(mapped, v.get())));
  }
  static std::string WantedName() {
    const TypeInfo* info = TypeRegistry::Get().Find(typeid(T));
    return info ? info->name : typeid(T).name();
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static std::string Kind() {
    std::string kind = "array of ";  // (built in steps: gcc 12 warns falsely on "literal" + string)
    kind += Codec<T>::Kind();
    return kind;
  }
  static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected an array, got " + Shorten(j));
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      std::string index = "[";  // (built in steps: gcc 12 warns falsely on "[" + to_string)
      index += std::to_string(i);
      index += ']';
      FieldScope scope(ctx, index);
      if constexpr (std::is_same_v<T, bool>) {
        bool item = false;  // std::vector<bool> hands out proxies, not bool&
        Codec<bool>::Read(j[i], item, ctx);
        v[i] = item;
      } else {
        Codec<T>::Read(j[i], v[i], ctx);
      }
    }
  }
  static Json Write(const std::vector<T>& v) {
    Json out = Json::array();
    for (const T& item : v) out.push_back(Codec<T>::Write(item));
    return out;
  }
  static void Remap(std::vector<T>& v, const RefRemap& remap) {
    if constexpr (requires(T& t) { Codec<T>::Remap(t, remap); })
      for (T& item : v) Codec<T>::Remap(item, remap);
  }
  static void Assets(const std::vector<T>& v, AssetVisitor& visitor) {
    if constexpr (requires(const T& t) { Codec<T>::Assets(t, visitor); })
      for (const T& item : v) Codec<T>::Assets(item, visitor);
  }
  static std::string Shorten(const Json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 40) + "..." : s;
  }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Kind() { return "enumeration"; }
  static void Read(const Json& j, E& v, ReadContext& ctx) {
    const auto& names = EnumNames<E>::List();
    if (j.is_string()) {
      for (const auto& [name, value] : names)
        if (name == j.get<std::string>()) return void(v = value);
      return ctx.Error("unknown value " + j.dump() + "; expected one of " + Expected());
    }
    if (j.is_number_integer()) {
      for (const auto& [name, value] : names)
        if (static_cast<std::int64_t>(value) == j.get<std::int64_t>()) return void(v = value);
      return ctx.Error("value " + j.dump() + " is out of range; expected one of " + Expected());
    }
    ctx.Error("expected one of " + Expected() + ", got " + j.dump());
  }
  static Json Write(const E& v) { return static_cast<std::int64_t>(v); }
  static std::string Expected() {
    std::string out;
    for (const auto& [name, value] : EnumNames<E>::List()) out += (out.empty() ? "" : ", ") + name;
    return out;
  }
};

template <class T>
struct IsContainerOrRef : std::false_type {};
template <class T>
struct IsContainerOrRef<std::vector<T>> : std::true_type {};
template <class T>
struct IsContainerOrRef<Ref<T>> : std::true_type {};

// Records: a JSON object of the record's registered fields.
template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && !IsContainerOrRef<R>::value>> {
  static std::string Kind() { return "record " + RecordFields<R>::Name(); }
  static void Read(const Json& j, R& v, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected a " + RecordFields<R>::Name() + " object");
    for (const auto& [key, value] : j.items()) {
      const FieldInfo* field = FindField(key);
      if (!field) {
        ctx.Error("unknown field \"" + key + "\" of " + RecordFields<R>::Name());
        continue;
      }
      FieldScope scope(ctx, "." + key);
      field->read(&v, value, ctx);
    }
  }
  static Json Write(const R& v) {
    Json out = Json::object();
    for (const FieldInfo& f : RecordFields<R>::List()) out[f.name] = f.write(&v);
    return out;
  }
  static void Remap(R& v, const RefRemap& remap) {
    for (const FieldInfo& f : RecordFields<R>::List())
      if (f.remap) f.remap(&v, remap);
  }
  static void Assets(const R& v, AssetVisitor& visitor) {
    for (const FieldInfo& f : RecordFields<R>::List())
      if (f.assets) f.assets(&v, visitor);
  }
  static const FieldInfo* FindField(std::string_view key) {
    for (const FieldInfo& f : RecordFields<R>::List())
      if (f.name == key) return &f;
    return nullptr;
  }
};

// How a field's `void* owner` becomes the class that declares the member: a record's fields get
// the record itself; a behaviour's fields get its Behaviour* (see TypeBuilder).
template <class Owner>
struct SameObject {
  static Owner* To(void* p) { return static_cast<Owner*>(p); }
  static const Owner* To(const void* p) { return static_cast<const Owner*>(p); }
};

template <class Owner, class T, class Cast = SameObject<Owner>>
FieldInfo MakeField(std::string name, T Owner::*member, Cast = {}) {
  FieldInfo f;
  f.name = std::move(name);
  f.kind = Codec<T>::Kind();
  f.read = [member](void* owner, const Json& j, ReadContext& ctx) { Codec<T>::Read(j, Cast::To(owner)->*member, ctx); };
  f.write = [member](const void* owner) { return Codec<T>::Write(Cast::To(owner)->*member); };
  if constexpr (requires(T& t, const RefRemap& r) { Codec<T>::Remap(t, r); })
    f.remap = [member](void* owner, const RefRemap& r) { Codec<T>::Remap(Cast::To(owner)->*member, r); };
  if constexpr (requires(const T& t, AssetVisitor& a) { Codec<T>::Assets(t, a); })
    f.assets = [member](const void* owner, AssetVisitor& a) { Codec<T>::Assets(Cast::To(owner)->*member, a); };
  return f;
}

// Registers a record type: RegisterRecord<Level::LevelInformation>("LevelInformation").Field(...)
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::string name) { RecordFields<R>::Name() = std::move(name); }
  template <class T>
  RecordBuilder& Field(std::string name, T R::*member) {
    RecordFields<R>::List().push_back(MakeField(std::move(name), member));
    return *this;
  }
};
template <class R>
RecordBuilder<R> RegisterRecord(std::string name) { return RecordBuilder<R>(std::move(name)); }

template <class E>
struct EnumBuilder {
  EnumBuilder& Value(std::string name, E value) {
    EnumNames<E>::List().emplace_back(std::move(name), value);
    return *this;
  }
};
template <class E>
EnumBuilder<E> RegisterEnum() { return {}; }

// The registered name of an enumeration value; its number when it has none.
template <class E>
std::string EnumName(E value) {
  for (const auto& [name, v] : EnumNames<E>::List())
    if (v == value) return name;
  return std::to_string(static_cast<std::int64_t>(value));
}

}  // namespace engine
