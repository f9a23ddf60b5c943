#pragma once
// Screen widgets. Every UI object carries a UiRect on the 1280x720 reference canvas; a renderer
// draws them in hierarchy order. The currently selected object is the engine's.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace engine {

// Listeners added in code belong to the widget they were added to: a copy of the widget
// (a template's copy) starts with none, while the bindings written in scene data are copied.
template <class F>
class RuntimeListeners {
 public:
  RuntimeListeners() = default;
  RuntimeListeners(const RuntimeListeners&) {}
  RuntimeListeners& operator=(const RuntimeListeners&) { return *this; }
  void Add(std::function<F> listener) { list_.push_back(std::move(listener)); }
  void Clear() { list_.clear(); }
  // A listener may add or remove listeners; the call goes to those present when it started.
  std::vector<std::function<F>> Snapshot() const { return list_; }
  std::size_t size() const { return list_.size(); }

 private:
  std::vector<std::function<F>> list_;
};

// Where an object sits on the reference canvas: anchors and pivot in 0..1 of the parent,
// position of the pivot from the anchors and size in canvas pixels.
class UiRect : public Behaviour {
  REFLECTED_TYPE(UiRect)
 public:
  static constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;
  REFLECTED_FIELD(Vec2, anchorMin){0.5f, 0.5f};
  REFLECTED_FIELD(Vec2, anchorMax){0.5f, 0.5f};
  REFLECTED_FIELD(Vec2, pivot){0.5f, 0.5f};
  REFLECTED_FIELD(Vec2, position);
  REFLECTED_FIELD(Vec2, size){100, 100};
};

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Behaviour {
  REFLECTED_TYPE(Text)
 public:
  REFLECTED_FIELD(std::string, text);
  REFLECTED_FIELD(std::int32_t, fontSize) = 24;
  REFLECTED_FIELD(TextAlignment, alignment) = TextAlignment::MiddleCenter;
  REFLECTED_FIELD(Color, color){0, 0, 0, 255};
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Behaviour {
  REFLECTED_TYPE(Image)
 public:
  REFLECTED_FIELD(SpriteName, sprite);
  REFLECTED_FIELD(Color, color);
  REFLECTED_FIELD(FillMethod, fillMethod) = FillMethod::None;
  REFLECTED_FIELD(float, fillAmount) = 1;
  void SetFillAmount(float amount) { fillAmount = amount < 0 ? 0 : amount > 1 ? 1 : amount; }
};

// A call written in scene data: a registered method of a behaviour on a target object.
struct Binding {
  ObjectHandle target;
  std::string method;  // "Type.Method"
  MethodArg arg;
  const TypeInfo* type = nullptr;
  const MethodInfo* resolved = nullptr;
  // Runs it; `value` stands in for the argument of a method that takes a float and names none.
  void Invoke(Engine& engine, const float* value = nullptr) const;
};

class Button : public Behaviour {
  REFLECTED_TYPE(Button)
 public:
  REFLECTED_FIELD(bool, interactable) = true;
  REFLECTED_FIELD(std::vector<Binding>, onClick);

  // The button's object becomes the selected object, then the listeners run. It checks no flag:
  // a player's tap is checked first by the tapping side (input, the driver's click).
  REFLECTED_METHOD(void, Click, ());
  void AddListener(std::function<void()> listener) { listeners_.Add(std::move(listener)); }
  void RemoveAllListeners() { listeners_.Clear(); }

 private:
  RuntimeListeners<void()> listeners_;
};

class Slider : public Behaviour {
  REFLECTED_TYPE(Slider)
 public:
  REFLECTED_FIELD(float, value) = 0;
  REFLECTED_FIELD(float, minValue) = 0;
  REFLECTED_FIELD(float, maxValue) = 1;
  REFLECTED_FIELD(bool, interactable) = true;
  REFLECTED_FIELD(std::vector<Binding>, onValueChanged);

  // Clamps to the range; the listeners run only when the value changed.
  void SetValue(float new_value);
  void SetValueWithoutNotify(float new_value);
  void AddListener(std::function<void(float)> listener) { listeners_.Add(std::move(listener)); }
  void RemoveAllListeners() { listeners_.Clear(); }

 private:
  float Clamp(float v) const;
  RuntimeListeners<void(float)> listeners_;
};

template <>
struct Codec<Binding> {
  static std::string Kind() { return "binding"; }
  static void Read(const Json& j, Binding& v, ReadContext& ctx);
  static void Write(const Binding& v, Json& out);
  static void Remap(Binding& v, const RefRemap& remap) { v.target = remap.Map(v.target); }
};

}  // namespace engine
