#include "platform/engine/game_object.h"

#include "platform/engine/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
  handle_ = ObjectTable::Add(this);
}

GameObject::~GameObject() {
  children_.clear();
  behaviours_.clear();
  ObjectTable::Remove(handle_);
}

void GameObject::SetActive(bool active) {
  if (destroyed_ || active_self_ == active) return;
  active_self_ = active;
  if (in_scene_) engine_->RefreshActivity(*this);
}

GameObject* GameObject::Child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view child_name) const {
  for (const auto& child : children_)
    if (!child->destroyed_ && child->name_ == child_name) return child.get();
  return nullptr;
}

int GameObject::SiblingIndex() const {
  if (!parent_) return 0;
  for (std::size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return 0;
}

Quat GameObject::WorldRotationQuat() const {
  const Quat local = Quat::FromEuler(transform_.rotation);
  return parent_ ? parent_->WorldRotationQuat() * local : local;
}

Vec3 GameObject::WorldScale() const {
  const Vec3& s = transform_.scale;
  if (!parent_) return s;
  const Vec3 p = parent_->WorldScale();
  return {p.x * s.x, p.y * s.y, p.z * s.z};
}

Vec3 GameObject::WorldPosition() const {
  if (!parent_) return transform_.position;
  const Vec3 ps = parent_->WorldScale();
  const Vec3& lp = transform_.position;
  return parent_->WorldPosition() + parent_->WorldRotationQuat().Rotate({lp.x * ps.x, lp.y * ps.y, lp.z * ps.z});
}

Behaviour* GameObject::GetByType(const TypeInfo& type) const {
  for (const auto& b : behaviours_)
    if (type.is_instance(*b)) return b.get();
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Behaviour> behaviour, const TypeInfo* type) {
  Behaviour& b = *behaviour;
  b.object_ = this;
  b.type_ = type;
  behaviours_.push_back(std::move(behaviour));
  if (in_scene_) engine_->Attach(*this, b);
}

}  // namespace engine
