#pragma once
// Members that scene data, content checks and calls by name can reach, declared where they are
// declared in the class, so that each is named once:
//
//   class Splash : public engine::Behaviour {
//     REFLECTED_TYPE(Splash)
//    public:
//     REFLECTED_FIELD(float, waitForSecond) = 2.0f;  // seconds before the next scene
//     REFLECTED_METHOD(void, Skip, ());
//     REFLECTED_METHOD_AS("Heal", void, HealBy, (float amount));
//   };
//
// and `engine::Register<Splash>("Splash")` in the .cpp lists them in declaration order. Each
// member leaves a slot keyed by its line in the class (`__LINE__`, not `__COUNTER__`: the counter
// differs between files and the class would differ with it). A field's type with a comma in it
// needs a `using` alias first.
#include <type_traits>
#include <utility>

namespace engine {

template <int Line>
struct ReflectedSlot {};

// Lines a class may span from REFLECTED_TYPE to its last reflected member.
inline constexpr int kReflectedLines = 512;

// The member function of C that has the function type F (`void (int)`, `int () const`); it picks
// one of several overloads.
template <class F, class C>
constexpr F C::*MethodOf(F C::*method) {
  return method;
}

struct Reflector {
  // Hands each member T declares (not those of its bases) to `builder`, in declaration order.
  template <class T, class Builder>
  static void Walk(Builder& builder) {
    if constexpr (DeclaresOwn<T>()) Slots<T>(builder, std::make_integer_sequence<int, kReflectedLines>{});
  }

 private:
  template <class T>
  static constexpr bool DeclaresOwn() {
    if constexpr (requires(T* t) { ReflectedTypeOf(t); })
      return std::is_same_v<decltype(ReflectedTypeOf(static_cast<T*>(nullptr))), T*>;
    else
      return false;
  }
  // A braced list rather than a fold: it runs left to right too, and the fuzz build's clang
  // refuses a fold of this many terms as nesting too deep.
  template <class T, class Builder, int... Line>
  static void Slots(Builder& builder, std::integer_sequence<int, Line...>) {
    [[maybe_unused]] const int visited[] = {(T::ReflectAt(ReflectedSlot<Line>{}, builder), 0)...};
  }
};

}  // namespace engine

// Opens the class: before any reflected member. Lines without a member fall to the catch-all,
// which also hides the slots of a reflected base (a type lists its own members).
#define REFLECTED_TYPE(Type)                                                      \
  friend struct ::engine::Reflector;                                              \
  friend Type* ReflectedTypeOf(Type*) { return nullptr; }                         \
  using ReflectedSelf = Type;                                                     \
  static constexpr int kReflectedFirstLine = __LINE__;                            \
  template <int ReflectedLine, class ReflectedBuilder>                            \
  static void ReflectAt(::engine::ReflectedSlot<ReflectedLine>, ReflectedBuilder&) {}

#define REFLECTED_SLOT_(...)                                                                    \
  static_assert(__LINE__ > kReflectedFirstLine && __LINE__ - kReflectedFirstLine < ::engine::kReflectedLines, \
                "a reflected member must follow REFLECTED_TYPE within engine::kReflectedLines lines"); \
  template <class ReflectedBuilder>                                                             \
  static void ReflectAt(::engine::ReflectedSlot<__LINE__ - kReflectedFirstLine>, ReflectedBuilder& builder) { \
    builder.__VA_ARGS__;                                                                        \
  }

// A data field, read from and written to scene data under `key` (its own name by default).
#define REFLECTED_FIELD_AS(key, Type, name) REFLECTED_SLOT_(Field(key, &ReflectedSelf::name)) Type name
#define REFLECTED_FIELD(Type, name) REFLECTED_FIELD_AS(#name, Type, name)

// A method callable by name; `params` is its parenthesised parameter list with any `const`
// (`(int index)`, `() const`), which also picks it among overloads. `override` and a body follow
// the macro.
#define REFLECTED_METHOD_AS(key, Result, name, params) \
  REFLECTED_SLOT_(Method(key, ::engine::MethodOf<Result params>(&ReflectedSelf::name))) Result name params
#define REFLECTED_METHOD(Result, name, params) REFLECTED_METHOD_AS(#name, Result, name, params)

// A field a base class declares, listed again on this type.
#define REFLECTED_INHERITED_FIELD(name) \
  REFLECTED_SLOT_(Field(#name, &ReflectedSelf::name)) static_assert(true, "")
