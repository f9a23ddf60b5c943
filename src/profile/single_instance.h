#pragma once
// The two ways a long-lived behaviour becomes its class's one `instance`. A manager derives from
// one of them, naming itself:
//
//   class GameEconomy : public PersistentSingleInstance<GameEconomy> { ... };
//   if (auto* economy = GameEconomy::instance.get()) economy->AddCash(50);
//
// `instance` is a Ref: it reads empty once its object is destroyed, so "is there a live
// instance" is just `if (T::instance)`. Both bases take the creation stage for the registration;
// a manager puts the rest of its creation work in AfterRegistration().
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

// Lives for the whole run. The first copy registers and is kept across every scene load; a
// later copy (its scene loaded again) destroys its whole object at once and does nothing more:
// no AfterRegistration, no enable, first-frame or per-frame stage, no BeforeDestroy.
template <class T>
class PersistentSingleInstance : public engine::Behaviour {
 public:
  static inline engine::Ref<T> instance;

  // False for a newcomer that found a live instance and discarded itself.
  bool IsRegisteredInstance() const { return instance.get() == static_cast<const T*>(this); }

 protected:
  // The rest of the creation stage, on the registered copy only.
  virtual void AfterRegistration() {}
  // The destroy stage, on the registered copy only (a discarded newcomer is destroyed too).
  virtual void BeforeDestroy() {}

 private:
  void OnCreate() final {
    if (instance) {
      discarded_ = true;
      engine().Destroy(object());  // the engine runs none of this object's later stages
      return;
    }
    instance = SelfRef<T>();
    engine().DontDestroyOnLoad(object());
    AfterRegistration();
  }
  void OnDestroy() final {
    if (!discarded_) BeforeDestroy();
  }

  bool discarded_ = false;
};

// Lives with its scene. A copy registers when no live instance exists; a second copy is neither
// registered nor destroyed and goes on as usual. When the scene goes, so does the registration,
// and the copy made by the next load of the scene registers itself.
template <class T>
class SceneSingleInstance : public engine::Behaviour {
 public:
  static inline engine::Ref<T> instance;

  bool IsRegisteredInstance() const { return instance.get() == static_cast<const T*>(this); }

 protected:
  // The rest of the creation stage, on every copy, registered or not.
  virtual void AfterRegistration() {}

 private:
  void OnCreate() final {
    if (!instance) instance = SelfRef<T>();
    AfterRegistration();
  }
};
