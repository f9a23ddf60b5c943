/*
 * Checks JSON values and turns them into plain field values and back, and supplies the small JSON
 * functions that the codec templates call. Each Read tests type and range before it assigns, so a
 * value that does not fit is reported to the ReadContext and the field keeps what it had. Object
 * references take two steps: Read hands the path to the context, and the handle is filled in when
 * the context resolves it.
 */
#include "platform/engine/field_codecs.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/game_object.h"

namespace engine {

Json FieldInfo::write(const void* owner) const {
  Json out;
  write_into(owner, out);
  return out;
}

namespace json_value {

bool IsNull(const Json& j) { return j.is_null(); }
bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
// The pointer leads into j itself, so it is good only while j lives unchanged.
const std::string* String(const Json& j) { return j.get_ptr<const std::string*>(); }
std::optional<std::int64_t> Integer(const Json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  return j.get<std::int64_t>();
}
std::string Dump(const Json& j) { return j.dump(); }
std::string DumpShortened(const Json& j) {
  std::string s = j.dump();
  return s.size() > 40 ? s.substr(0, 40) + "..." : s;
}
std::size_t Size(const Json& j) { return j.size(); }
// The const index operator checks no bounds, so the caller must keep i below Size(array).
const Json& Item(const Json& array, std::size_t i) { return array[i]; }
void ForEachMember(const Json& object, const std::function<void(const std::string& key, const Json& value)>& visit) {
  for (const auto& [key, value] : object.items()) visit(key, value);
}

void SetNull(Json& out) { out = nullptr; }
void SetBool(Json& out, bool value) { out = value; }
void SetString(Json& out, std::string value) { out = std::move(value); }
void SetInteger(Json& out, std::int64_t value) { out = value; }
void SetEmptyArray(Json& out) { out = Json::array(); }
void SetEmptyObject(Json& out) { out = Json::object(); }
// The returned reference holds only until the next Append, which may move the items.
Json& Append(Json& array) {
  array.push_back(nullptr);
  return array.back();
}
// A missing key is added with a null value; an existing one is returned as it stands.
Json& Member(Json& object, const std::string& key) { return object[key]; }

}  // namespace json_value

bool FloatFrom(const Json& j, float* out) {
  if (!j.is_number()) return false;
  const double value = j.get<double>();
  // Compared as a double, before the narrowing, and written as a negation so that NaN fails too.
  if (!(std::fabs(value) <= FLT_MAX)) return false;
  *out = static_cast<float>(value);
  return true;
}

// On failure out may be partly filled: [1, "a"] sets out[0] and then returns false. Callers
// therefore read into a local array and copy it only on true.
bool ReadFloats(const Json& j, float* out, std::size_t count, ReadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != count) {
    ctx.Error(std::string("expected ") + what + ", got " + j.dump());
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!FloatFrom(j[i], &out[i])) {
      ctx.Error(std::string("expected ") + what + " of numbers a 32-bit float holds, got " + j.dump());
      return false;
    }
  }
  return true;
}

void Codec<bool>::Read(const Json& j, bool& v, ReadContext& ctx) {
  if (!j.is_boolean()) return ctx.Error("expected a bool");
  v = j.get<bool>();
}
void Codec<bool>::Write(const bool& v, Json& out) { json_value::SetBool(out, v); }

void Codec<std::int32_t>::Read(const Json& j, std::int32_t& v, ReadContext& ctx) {
  if (!j.is_number_integer()) return ctx.Error("expected an int, got " + j.dump());
  // Unsigned numbers are compared as unsigned: 18446744073709551615 read as a signed 64-bit int
  // would be -1 and pass the range test.
  const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= INT32_MAX
                                           : j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX;
  if (!fits) return ctx.Error("expected a 32-bit int, got " + j.dump());
  v = j.get<std::int32_t>();
}

void Codec<float>::Read(const Json& j, float& v, ReadContext& ctx) {
  if (!j.is_number()) return ctx.Error("expected a number, got " + j.dump());
  if (!FloatFrom(j, &v)) return ctx.Error("expected a number a 32-bit float holds, got " + j.dump());
}
void Codec<float>::Write(const float& v, Json& out) { out = v; }

void Codec<std::string>::Read(const Json& j, std::string& v, ReadContext& ctx) {
  if (!j.is_string()) return ctx.Error("expected a string, got " + j.dump());
  v = j.get<std::string>();
}

void Codec<Vec2>::Write(const Vec2& v, Json& out) { out = Json::array({v.x, v.y}); }
void Codec<Vec3>::Write(const Vec3& v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

void Codec<Color>::Read(const Json& j, Color& v, ReadContext& ctx) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return ctx.Error("expected a colour [r, g, b, a] of 0-255, got " + j.dump());
  // Alpha starts at 255, so [255, 0, 0] gives an opaque red.
  std::uint8_t c[4] = {255, 255, 255, 255};
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number_integer() || j[i].get<std::int64_t>() < 0 || j[i].get<std::int64_t>() > 255)
      return ctx.Error("expected a colour [r, g, b, a] of 0-255, got " + j.dump());
    c[i] = static_cast<std::uint8_t>(j[i].get<int>());
  }
  v = {c[0], c[1], c[2], c[3]};
}
void Codec<Color>::Write(const Color& v, Json& out) { out = Json::array({v.r, v.g, v.b, v.a}); }

void Codec<ObjectHandle>::Read(const Json& j, ObjectHandle& v, ReadContext& ctx) {
  if (j.is_null()) return void(v = ObjectHandle());
  if (!j.is_string()) return ctx.Error("expected an object path, got " + j.dump());
  // The field must stay at this address until the path is resolved; the vector codec resizes
  // before reading its items for that reason.
  ObjectHandle* slot = &v;
  ctx.ResolveLater(j.get<std::string>(), [slot](GameObject& target) -> std::optional<std::string> {
    *slot = HandleOf(target);
    return std::nullopt;
  });
}
void Codec<ObjectHandle>::Write(const ObjectHandle& v, Json& out) {
  const GameObject* o = v.get();
  // An empty handle is written as null, which Read turns back into an empty handle.
  out = o ? Json(ObjectPathOf(o)) : Json();
}
// Defined here, where GameObject is complete, so that the Ref template needs only the declaration.
ObjectHandle Codec<ObjectHandle>::HandleOf(GameObject& object) { return object.handle(); }

}  // namespace engine
