#pragma once
// An object of a scene: a name, an own active flag, a parent, ordered children, a transform
// and behaviours. Active in the hierarchy = its own flag and every ancestor's flag set.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace engine {

class Engine;

struct Transform {
  Vec3 position;  // local
  Vec3 rotation;  // local, Euler degrees
  Vec3 scale{1, 1, 1};
};

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return *engine_; }
  ObjectHandle handle() const { return handle_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_ && !destroyed_; }
  // Activating runs the creation and enable stages of newly active objects before it returns.
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  // nullptr when out of range.
  GameObject* Child(std::size_t index) const;
  GameObject* Child(int index) const { return index < 0 ? nullptr : Child(static_cast<std::size_t>(index)); }
  // A direct child by name, active or not.
  GameObject* FindChild(std::string_view child_name) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int SiblingIndex() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Vec3 WorldPosition() const;
  Quat WorldRotationQuat() const;
  Vec3 WorldScale() const;
  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // All three at once, for the price of one.
  WorldPose PoseInWorld() const;

  // The first behaviour of type T on this object, in any state.
  template <class T>
  T* Get() const {
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  Ref<T> GetRef() const { return Ref<T>(handle_, Get<T>()); }
  Behaviour* GetByType(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
  // Adds a behaviour at run time; its stages run as the object's activity says.
  template <class T>
  T& Add() {
    auto owned = std::make_unique<T>();
    T& added = *owned;
    Attach(std::move(owned), &TypeOf<T>());
    return added;
  }

  bool IsDestroyed() const { return destroyed_; }
  bool IsPersistent() const { return persistent_; }
  // Attached to the engine (a scene loader's draft is not).
  bool InScene() const { return in_scene_; }

 private:
  friend class Engine;
  friend class SceneBuilder;
  void Attach(std::unique_ptr<Behaviour> behaviour, const TypeInfo* type);

  Engine* engine_;
  ObjectHandle handle_;
  std::string name_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool created_ = false;
  bool destroyed_ = false;
  bool persistent_ = false;
  bool in_scene_ = false;  // attached to the engine (not a loader's draft)
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace engine
