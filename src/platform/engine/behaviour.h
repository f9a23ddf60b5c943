#pragma once
// A behaviour: data and stage callbacks attached to an object.
//   creation  - the first time its object is active in the hierarchy
//   enable    - right after creation, and each later time it starts to run
//   first frame, per frame, disable, destroy - see docs/engine.md
#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/reflected.h"
#include "platform/engine/reflection.h"
#include "platform/engine/sequence.h"

namespace engine {

class Engine;
class GameObject;

class Behaviour {
 public:
  Behaviour() = default;
  // A copy carries the data and the enabled flag; its stages start afresh.
  Behaviour(const Behaviour& other) : enabled_(other.enabled_) {}
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour() = default;

  GameObject& object() const { return *object_; }
  Engine& engine() const;
  ObjectHandle handle() const;
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, its object active in the hierarchy, created and not flagged for destruction.
  bool IsRunning() const;

  // Runs the sequence synchronously up to its first wait; it then belongs to this behaviour.
  void StartSequence(Sequence sequence);
  // Starts a registered method that returns a sequence (or runs a plain one) by its name.
  bool StartSequence(std::string_view method_name, const MethodArg& arg = {});
  // Ends this behaviour's sequences (not those of other behaviours on the object).
  void StopAllSequences();
  // Runs the registered method after `delay` and then every `period` seconds of game clock.
  bool InvokeRepeating(std::string_view method_name, double delay, double period);

  template <class T>
  Ref<T> SelfRef() { return Ref<T>(handle(), static_cast<T*>(this)); }

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  // The default per-frame stage does nothing, and says so for its type, so that the engine stops
  // calling it (an override does not call this one).
  virtual void OnFrame() {
    if (type_) type_->frameless.store(true, std::memory_order_relaxed);
  }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneBuilder;
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;     // creation stage has run
  bool enable_state_ = false;  // enable has run without a disable since
  bool started_ = false;     // first-frame stage has run
  bool pending_start_ = false;
};

// Fills a behaviour type's registration with the members the type declares (see reflected.h);
// only the type itself reaches it, so each member is named once, where it is declared.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

 private:
  friend T;
  template <class V, class Owner>
  TypeBuilder& Field(std::string name, V Owner::*member) {
    info_.fields.push_back(MakeField(std::move(name), member, BehaviourCast<Owner>{}));
    return *this;
  }
  template <class R, class Owner>
  TypeBuilder& Method(std::string name, R (Owner::*fn)()) { return AddMethod<R>(std::move(name), fn); }
  template <class R, class Owner>
  TypeBuilder& Method(std::string name, R (Owner::*fn)() const) { return AddMethod<R>(std::move(name), fn); }
  template <class R, class Owner, class A>
  TypeBuilder& Method(std::string name, R (Owner::*fn)(A)) { return AddMethod<R, A>(std::move(name), fn); }
  template <class R, class Owner, class A>
  TypeBuilder& Method(std::string name, R (Owner::*fn)(A) const) { return AddMethod<R, A>(std::move(name), fn); }

  // Field codecs get a Behaviour*; T may have other bases before Behaviour, so the way to the
  // member goes through T rather than reinterpreting the address.
  template <class Owner>
  struct BehaviourCast {
    static Owner* To(void* p) { return static_cast<T*>(static_cast<Behaviour*>(p)); }
    static const Owner* To(const void* p) { return static_cast<const T*>(static_cast<const Behaviour*>(p)); }
  };
  template <class R, class Fn>
  TypeBuilder& AddMethod(std::string name, Fn fn) {
    info_.methods.push_back({std::move(name), ArgKind::None, [fn](Behaviour& b, const MethodArg&) {
                               if constexpr (std::is_void_v<R>) (static_cast<T&>(b).*fn)();
                               else Finish(b, (static_cast<T&>(b).*fn)());
                             },
                             &info_});
    return *this;
  }
  template <class R, class A, class Fn>
  TypeBuilder& AddMethod(std::string name, Fn fn) {
    using Arg = std::remove_cvref_t<A>;
    info_.methods.push_back({std::move(name), KindFor<Arg>(), [fn](Behaviour& b, const MethodArg& arg) {
                               if constexpr (std::is_void_v<R>) (static_cast<T&>(b).*fn)(ArgValue<Arg>(arg));
                               else Finish(b, (static_cast<T&>(b).*fn)(ArgValue<Arg>(arg)));
                             },
                             &info_});
    return *this;
  }
  template <class R>
  static void Finish(Behaviour& b, R&& result) {
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, Sequence>) b.StartSequence(std::move(result));
  }
  template <class A>
  static constexpr ArgKind KindFor() {
    if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<A>) return ArgKind::Float;
    else {
      static_assert(std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>,
                    "methods take no argument or one bool, int, float or string");
      return ArgKind::String;
    }
  }
  template <class A>
  static A ArgValue(const MethodArg& arg) {
    if constexpr (std::is_same_v<A, bool>) return std::get<bool>(arg);
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return static_cast<A>(std::get<std::int32_t>(arg));
    else if constexpr (std::is_floating_point_v<A>) return static_cast<A>(std::get<float>(arg));
    else return A(std::get<std::string>(arg));
  }
  TypeInfo& info_;
};

// The registration of a behaviour type with the members it declares, at namespace scope in the
// type's own .cpp: `const auto kSplash = engine::Register<Splash>("Splash");`
template <class T>
TypeBuilder<T> Register(std::string name, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  TypeInfo& info = TypeRegistry::Get().Add(std::move(name), typeid(T), file, line);
  info.create = [] { return std::unique_ptr<Behaviour>(new T()); };
  // A type that cannot be copied is left out of copies of its object (logged at the copy).
  if constexpr (std::is_copy_constructible_v<T>)
    info.clone = [](const Behaviour& b) { return std::unique_ptr<Behaviour>(new T(static_cast<const T&>(b))); };
  info.is_instance = [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; };
  TypeRegistry::Get().Index(typeid(T), info);
  TypeBuilder<T> builder(info);
  // Registered again (the same type): its members are already listed.
  if (info.fields.empty() && info.methods.empty()) Reflector::Walk<T>(builder);
  return builder;
}

// The registration of T; a type added at run time without one gets a bare registration under
// its compiler name, so every behaviour has a type to name in messages and copies.
template <class T>
const TypeInfo& TypeOf() {
  if (const TypeInfo* info = TypeRegistry::Get().Find(typeid(T))) return *info;
  Register<T>(typeid(T).name());
  return *TypeRegistry::Get().Find(typeid(T));
}

}  // namespace engine
