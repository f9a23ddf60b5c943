#pragma once
// Codecs: how each kind of field value is read from scene data and written back for automation,
// one per kind, and the builders that register fields with them. Every file that registers a
// behaviour or a record instantiates them, so they reach JSON values only through the few
// functions below, which live beside the JSON library (field_codecs.cpp): registering a field
// costs no parse of that library.
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/reflected.h"
#include "platform/engine/reflection.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// What the codecs ask of a JSON value.

namespace json_value {
bool IsNull(const Json& j);
bool IsArray(const Json& j);
bool IsObject(const Json& j);
const std::string* String(const Json& j);         // nullptr unless a string
std::optional<std::int64_t> Integer(const Json& j);  // an integer number, as a 64-bit int
std::string Dump(const Json& j);
std::string DumpShortened(const Json& j);          // at most 40 characters and "..."
std::size_t Size(const Json& j);                   // of an array
const Json& Item(const Json& array, std::size_t i);
void ForEachMember(const Json& object, const std::function<void(const std::string& key, const Json& value)>& visit);

void SetNull(Json& out);
void SetBool(Json& out, bool value);
void SetString(Json& out, std::string value);
void SetInteger(Json& out, std::int64_t value);
void SetEmptyArray(Json& out);
void SetEmptyObject(Json& out);
Json& Append(Json& array);  // a new null item at the end
Json& Member(Json& object, const std::string& key);
}  // namespace json_value

// A JSON number as a float; false for anything else, and for a number a float cannot hold
// (1e39 would read as infinity and write back as null).
bool FloatFrom(const Json& j, float* out);
bool ReadFloats(const Json& j, float* out, std::size_t count, ReadContext& ctx, const char* what);

// ---------------------------------------------------------------------------------------------
// Codecs: Kind() names the kind in messages; Read reports what does not fit to the context;
// Write fills `out`. Remap and Assets exist for kinds that hold references or asset names.

template <class T, class = void>
struct Codec;  // records: see the specialisation at the end

template <>
struct Codec<bool> {
  static std::string Kind() { return "bool"; }
  static void Read(const Json& j, bool& v, ReadContext& ctx);
  static void Write(const bool& v, Json& out);
};

template <>
struct Codec<std::int32_t> {
  static std::string Kind() { return "int"; }
  static void Read(const Json& j, std::int32_t& v, ReadContext& ctx);
  static void Write(const std::int32_t& v, Json& out) { json_value::SetInteger(out, v); }
};

template <>
struct Codec<float> {
  static std::string Kind() { return "float"; }
  static void Read(const Json& j, float& v, ReadContext& ctx);
  static void Write(const float& v, Json& out);
};

template <>
struct Codec<std::string> {
  static std::string Kind() { return "string"; }
  static void Read(const Json& j, std::string& v, ReadContext& ctx);
  static void Write(const std::string& v, Json& out) { json_value::SetString(out, v); }
};

// An asset name is a string in content, or null for none; the two kinds differ only in their
// word and in what the visitor is told.
template <class Name, void (AssetVisitor::*Visit)(const std::string&)>
struct AssetNameCodec {
  static void Read(const Json& j, Name& v, ReadContext& ctx) {
    if (json_value::IsNull(j)) return void(v.name.clear());
    const std::string* name = json_value::String(j);
    if (!name) return ctx.Error("expected a " + Codec<Name>::Kind() + " name, got " + json_value::Dump(j));
    v.name = *name;
  }
  static void Write(const Name& v, Json& out) {
    if (v.name.empty()) json_value::SetNull(out);
    else json_value::SetString(out, v.name);
  }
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

template <>
struct Codec<Vec2> {
  static std::string Kind() { return "vector2"; }
  static void Read(const Json& j, Vec2& v, ReadContext& ctx) {
    float f[2];
    if (ReadFloats(j, f, 2, ctx, "a vector2 [x, y]")) v = {f[0], f[1]};
  }
  static void Write(const Vec2& v, Json& out);
};

template <>
struct Codec<Vec3> {
  static std::string Kind() { return "vector3"; }
  static void Read(const Json& j, Vec3& v, ReadContext& ctx) {
    float f[3];
    if (ReadFloats(j, f, 3, ctx, "a vector3 [x, y, z]")) v = {f[0], f[1], f[2]};
  }
  static void Write(const Vec3& v, Json& out);
};

template <>
struct Codec<Color> {
  static std::string Kind() { return "colour"; }
  static void Read(const Json& j, Color& v, ReadContext& ctx);
  static void Write(const Color& v, Json& out);
};

template <>
struct Codec<ObjectHandle> {
  static std::string Kind() { return "object reference"; }
  static void Read(const Json& j, ObjectHandle& v, ReadContext& ctx);
  static void Write(const ObjectHandle& v, Json& out);
  static void Remap(ObjectHandle& v, const RefRemap& remap) { v = remap.Map(v); }
  static ObjectHandle HandleOf(GameObject& object);
};

template <class T>
struct Codec<Ref<T>> {
  static std::string Kind() { return "behaviour reference"; }
  static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
    if (json_value::IsNull(j)) return void(v = Ref<T>());
    const std::string* path = json_value::String(j);
    if (!path) return ctx.Error("expected an object path, got " + json_value::Dump(j));
    Ref<T>* slot = &v;
    ctx.ResolveLater(*path, [slot](GameObject& target) -> std::optional<std::string> {
      Behaviour* found = nullptr;
      if (auto err = BehaviourTypeMismatch(target, typeid(T), WantedName(), &found)) return err;
      *slot = Ref<T>(Codec<ObjectHandle>::HandleOf(target), dynamic_cast<T*>(found));
      return std::nullopt;
    });
  }
  static void Write(const Ref<T>& v, Json& out) { Codec<ObjectHandle>::Write(v.object(), out); }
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
    if (!json_value::IsArray(j)) return ctx.Error("expected an array, got " + json_value::DumpShortened(j));
    const std::size_t size = json_value::Size(j);
    v.clear();
    v.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
      std::string index = "[";  // (built in steps: gcc 12 warns falsely on "[" + to_string)
      index += std::to_string(i);
      index += ']';
      FieldScope scope(ctx, index);
      if constexpr (std::is_same_v<T, bool>) {
        bool item = false;  // std::vector<bool> hands out proxies, not bool&
        Codec<bool>::Read(json_value::Item(j, i), item, ctx);
        v[i] = item;
      } else {
        Codec<T>::Read(json_value::Item(j, i), v[i], ctx);
      }
    }
  }
  static void Write(const std::vector<T>& v, Json& out) {
    json_value::SetEmptyArray(out);
    for (const T& item : v) Codec<T>::Write(item, json_value::Append(out));
  }
  static void Remap(std::vector<T>& v, const RefRemap& remap) {
    if constexpr (requires(T& t) { Codec<T>::Remap(t, remap); })
      for (T& item : v) Codec<T>::Remap(item, remap);
  }
  static void Assets(const std::vector<T>& v, AssetVisitor& visitor) {
    if constexpr (requires(const T& t) { Codec<T>::Assets(t, visitor); })
      for (const T& item : v) Codec<T>::Assets(item, visitor);
  }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Kind() { return "enumeration"; }
  static void Read(const Json& j, E& v, ReadContext& ctx) {
    const auto& names = EnumNames<E>::List();
    if (const std::string* text = json_value::String(j)) {
      for (const auto& [name, value] : names)
        if (name == *text) return void(v = value);
      return ctx.Error("unknown value " + json_value::Dump(j) + "; expected one of " + Expected());
    }
    if (const std::optional<std::int64_t> number = json_value::Integer(j)) {
      for (const auto& [name, value] : names)
        if (static_cast<std::int64_t>(value) == *number) return void(v = value);
      return ctx.Error("value " + json_value::Dump(j) + " is out of range; expected one of " + Expected());
    }
    ctx.Error("expected one of " + Expected() + ", got " + json_value::Dump(j));
  }
  static void Write(const E& v, Json& out) { json_value::SetInteger(out, static_cast<std::int64_t>(v)); }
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
    if (!json_value::IsObject(j)) return ctx.Error("expected a " + RecordFields<R>::Name() + " object");
    json_value::ForEachMember(j, [&](const std::string& key, const Json& value) {
      const FieldInfo* field = FindField(key);
      if (!field) return ctx.Error("unknown field \"" + key + "\" of " + RecordFields<R>::Name());
      FieldScope scope(ctx, "." + key);
      field->read(&v, value, ctx);
    });
  }
  static void Write(const R& v, Json& out) {
    json_value::SetEmptyObject(out);
    for (const FieldInfo& f : RecordFields<R>::List()) f.write_into(&v, json_value::Member(out, f.name));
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
  f.write_into = [member](const void* owner, Json& out) { Codec<T>::Write(Cast::To(owner)->*member, out); };
  if constexpr (requires(T& t, const RefRemap& r) { Codec<T>::Remap(t, r); })
    f.remap = [member](void* owner, const RefRemap& r) { Codec<T>::Remap(Cast::To(owner)->*member, r); };
  if constexpr (requires(const T& t, AssetVisitor& a) { Codec<T>::Assets(t, a); })
    f.assets = [member](const void* owner, AssetVisitor& a) { Codec<T>::Assets(Cast::To(owner)->*member, a); };
  return f;
}

// Registers a record type and the fields it declares (see reflected.h):
// `const auto kLevelInformation = engine::RegisterRecord<Level::LevelInformation>("LevelInformation");`
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::string name) {
    RecordFields<R>::Name() = std::move(name);
    if (RecordFields<R>::List().empty()) Reflector::Walk<R>(*this);
  }

 private:
  friend R;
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
