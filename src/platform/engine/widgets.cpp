/*
 * Registers the widget types and their enums by name, converts bindings to and from JSON, and runs
 * them. A binding is read in two stages: the method and argument are checked at once, while the
 * target object is filled in by a callback handed to ResolveLater. Invoke looks the target up
 * afresh on each call and logs instead of failing when it is gone. Button::Click and
 * Slider::SetValue both run the scene's bindings first and the listeners added in code second,
 * working from copies because the code they call may change either list.
 */
#include "platform/engine/widgets.h"

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"

namespace engine {
namespace {

const auto kUiRect = Register<UiRect>("UiRect");

const auto kAlignment = RegisterEnum<TextAlignment>()
                            .Value("UpperLeft", TextAlignment::UpperLeft)
                            .Value("UpperCenter", TextAlignment::UpperCenter)
                            .Value("UpperRight", TextAlignment::UpperRight)
                            .Value("MiddleLeft", TextAlignment::MiddleLeft)
                            .Value("MiddleCenter", TextAlignment::MiddleCenter)
                            .Value("MiddleRight", TextAlignment::MiddleRight)
                            .Value("LowerLeft", TextAlignment::LowerLeft)
                            .Value("LowerCenter", TextAlignment::LowerCenter)
                            .Value("LowerRight", TextAlignment::LowerRight);

const auto kText = Register<Text>("Text");

const auto kFillMethod = RegisterEnum<FillMethod>()
                             .Value("None", FillMethod::None)
                             .Value("Horizontal", FillMethod::Horizontal)
                             .Value("Vertical", FillMethod::Vertical)
                             .Value("Radial", FillMethod::Radial);

const auto kImage = Register<Image>("Image");

const auto kButton = Register<Button>("Button");

const auto kSlider = Register<Slider>("Slider");

// Sets `ok` to false for what no argument can hold: an array, an object or a number out of range.
// A JSON null passes and gives the empty argument, the same as leaving "arg" out.
MethodArg ArgFromJson(const Json& j, bool* ok) {
  *ok = true;
  if (j.is_boolean()) return j.get<bool>();
  // 2147483647 passes and 2147483648 is refused. Unsigned values are compared as unsigned because
  // a huge one read as a signed 64-bit number could turn negative and slip through the range
  // check.
  if (j.is_number_integer()) {
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= INT32_MAX
                                             : j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX;
    *ok = fits;
    return fits ? MethodArg(j.get<std::int32_t>()) : MethodArg();
  }
  if (j.is_number_float()) {
    float value = 0;
    *ok = FloatFrom(j, &value);
    return *ok ? MethodArg(value) : MethodArg();
  }
  if (j.is_string()) return j.get<std::string>();
  *ok = j.is_null();
  return {};
}

Json ArgToJson(const MethodArg& arg) {
  switch (KindOf(arg)) {
    case ArgKind::Bool: return std::get<bool>(arg);
    case ArgKind::Int: return std::get<std::int32_t>(arg);
    case ArgKind::Float: return std::get<float>(arg);
    case ArgKind::String: return std::get<std::string>(arg);
    case ArgKind::None: break;
  }
  return nullptr;
}

}  // namespace

void Binding::Invoke(Engine& engine, const float* value) const {
  GameObject* object = target.get();
  // GetByType runs only when both the object and the type are there; a binding that was never
  // resolved ends in the same log line as one whose object has gone.
  Behaviour* behaviour = object && type ? object->GetByType(*type) : nullptr;
  if (!behaviour || !resolved) {
    engine.Log("The target of " + method + " is gone");
    return;
  }
  // Works on a copy, so a value passed for this call does not stay in the binding for the next
  // one.
  MethodArg a = arg;
  // An argument written in the scene wins: a slider moved to 0.5 passes 0.5 to a float method with
  // no "arg", but a binding with "arg": 2 still passes 2.
  if (value && resolved->arg == ArgKind::Float && KindOf(arg) == ArgKind::None) a = *value;
  if (auto error = engine.Invoke(*behaviour, *resolved, a)) engine.Log(*error);
}

void Codec<Binding>::Read(const Json& j, Binding& v, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("target") || !j["target"].is_string() || !j.contains("method") ||
      !j["method"].is_string())
    return ctx.Error("expected a binding {\"target\": path, \"method\": \"Type.Method\", \"arg\": value}");
  for (const auto& [key, value] : j.items())
    if (key != "target" && key != "method" && key != "arg") return ctx.Error("unknown key \"" + key + "\" in a binding");
  v.method = j["method"].get<std::string>();
  // Splits at the first dot: "Button.Click" gives the type "Button" and the method "Click".
  // Without a dot the type stays null and the next check reports it.
  const auto dot = v.method.find('.');
  const TypeInfo* type = dot == std::string::npos ? nullptr : TypeRegistry::Get().Find(v.method.substr(0, dot));
  if (!type) return ctx.Error("unknown behaviour type in method \"" + v.method + "\"");
  const MethodInfo* method = type->Method(v.method.substr(dot + 1));
  if (!method) return ctx.Error("unknown method \"" + v.method + "\"");
  bool ok = true;
  v.arg = j.contains("arg") ? ArgFromJson(j["arg"], &ok) : MethodArg{};
  if (!ok) return ctx.Error("the argument of \"" + v.method + "\" must be a bool, 32-bit int, number or string");
  // JSON may write a whole number for a float, so "arg": 2 becomes 2.0f here. It must come before
  // the kind comparison below, which would otherwise refuse it.
  if (method->arg == ArgKind::Float && KindOf(v.arg) == ArgKind::Int) v.arg = static_cast<float>(std::get<std::int32_t>(v.arg));
  const bool value_supplied = method->arg == ArgKind::Float && KindOf(v.arg) == ArgKind::None;
  if (KindOf(v.arg) != method->arg && !value_supplied)
    return ctx.Error("\"" + v.method + "\" takes " + ArgKindName(method->arg) + ", not " + ArgKindName(KindOf(v.arg)));
  v.type = type;
  v.resolved = method;
  // The callback keeps this address and writes through it later, so the binding must not move in
  // memory between Read and the resolving of targets.
  Binding* slot = &v;
  ctx.ResolveLater(j["target"].get<std::string>(), [slot, type](GameObject& target) -> std::optional<std::string> {
    if (!target.GetByType(*type)) return "object " + ObjectPathOf(&target) + " has no " + type->name;
    slot->target = target.handle();
    return std::nullopt;
  });
}

void Codec<Binding>::Write(const Binding& v, Json& out) {
  out = Json::object();
  Codec<ObjectHandle>::Write(v.target, out["target"]);
  out["method"] = v.method;
  // The empty argument is left out, and Read turns a missing "arg" back into it, so the two agree.
  if (KindOf(v.arg) != ArgKind::None) out["arg"] = ArgToJson(v.arg);
}

void Button::Click() {
  // The player's checks (active, interactable) belong to whoever taps: input and the driver's
  // click. A scene binding or the driver's call clicks as it is told.
  engine().SetSelectedObject(&object());
  // A binding may destroy this button. The handle is asked after each one, so that Click returns
  // before it touches `listeners_` of an object that no longer exists.
  const ObjectHandle self = handle();
  const auto bindings = onClick;  // a listener may change the button
  for (const Binding& b : bindings) {
    b.Invoke(engine());
    if (!self.get()) return;
  }
  for (const auto& listener : listeners_.Snapshot()) listener();
}

float Slider::Clamp(float v) const {
  if (v < minValue) return minValue;
  if (v > maxValue) return maxValue;
  return v;
}

void Slider::SetValueWithoutNotify(float new_value) { value = Clamp(new_value); }

void Slider::SetValue(float new_value) {
  const float clamped = Clamp(new_value);
  // Compared after clamping: with a maximum of 1 and the value already at 1, SetValue(5) notifies
  // nobody. It also ends the recursion when a listener sets the same value again.
  if (clamped == value) return;
  // Stored before anyone is told, so a listener that reads the slider sees the new value.
  value = clamped;
  const auto bindings = onValueChanged;
  // Points at the local copy, not at `value`: if a binding moves the slider again, the remaining
  // ones still get the number this call set.
  for (const Binding& b : bindings) b.Invoke(engine(), &clamped);
  for (const auto& listener : listeners_.Snapshot()) listener(clamped);
}

}  // namespace engine
