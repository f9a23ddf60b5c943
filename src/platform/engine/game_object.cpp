#include "platform/engine/game_object.h"

#include "platform/engine/engine.h"

#include <bit>
#include <cstdint>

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

namespace {
// Parents nest a few deep; deeper chains (none in the shipped scenes) take the recursion.
constexpr int kChainKept = 16;

bool HasNegativeZero(const Vec3& v) {
  constexpr std::uint32_t kNegativeZero = 0x80000000u;
  return std::bit_cast<std::uint32_t>(v.x) == kNegativeZero || std::bit_cast<std::uint32_t>(v.y) == kNegativeZero ||
         std::bit_cast<std::uint32_t>(v.z) == kNegativeZero;
}

// No turn at all (+0 each way, so its rotation is exactly the identity) and a scale of one.
bool Unturned(const Transform& t) {
  return std::bit_cast<std::uint32_t>(t.rotation.x) == 0 && std::bit_cast<std::uint32_t>(t.rotation.y) == 0 &&
         std::bit_cast<std::uint32_t>(t.rotation.z) == 0 && t.scale.x == 1 && t.scale.y == 1 && t.scale.z == 1;
}

GameObject::WorldPose RootPose(const Transform& t) { return {t.position, Quat::FromEuler(t.rotation), t.scale}; }

// The pose of an object from its parent's and its own transform, as the definitions compose them.
GameObject::WorldPose Below(const GameObject::WorldPose& parent, const Transform& t) {
  const Vec3& ps = parent.scale;
  return {parent.position + parent.rotation.Rotate({t.position.x * ps.x, t.position.y * ps.y, t.position.z * ps.z}),
          parent.rotation * Quat::FromEuler(t.rotation), {ps.x * t.scale.x, ps.y * t.scale.y, ps.z * t.scale.z}};
}
}  // namespace

// One walk from the root down, each ancestor's pose computed once, with the same operations in
// the same order as composing them one parent at a time: the figures are the same to the bit.
GameObject::WorldPose GameObject::PoseInWorld() const {
  const GameObject* chain[kChainKept];
  int n = 0;
  const GameObject* top = this;
  for (; top->parent_ && n < kChainKept; top = top->parent_) chain[n++] = top;
  WorldPose pose = top->parent_ ? top->PoseInWorld() : RootPose(top->transform_);
  while (n > 0) pose = Below(pose, chain[--n]->transform_);
  return pose;
}

Quat GameObject::WorldRotationQuat() const { return PoseInWorld().rotation; }

Vec3 GameObject::WorldScale() const { return PoseInWorld().scale; }

Vec3 GameObject::WorldPosition() const {
  if (!parent_) return transform_.position;
  // Parents that are not turned or scaled (almost all of them) only add their places: summed
  // from the root down, the same figures to the bit as turning by the identity, as long as no
  // place holds a -0 (the identity's zero products can flip a zero's sign).
  const GameObject* chain[kChainKept];
  int n = 0;
  bool plain = true;
  for (const GameObject* o = this; o && plain; o = o->parent_) {
    if (n == kChainKept || HasNegativeZero(o->transform_.position) || (o != this && !Unturned(o->transform_))) {
      plain = false;
      break;
    }
    chain[n++] = o;
  }
  if (plain) {
    Vec3 sum = chain[n - 1]->transform_.position;
    for (int i = n - 2; i >= 0; --i) sum = sum + chain[i]->transform_.position;
    return sum;
  }
  // Only the parents turn and scale the position; the object's own turn does not move it.
  const WorldPose parent = parent_->PoseInWorld();
  const Vec3& ps = parent.scale;
  const Vec3& lp = transform_.position;
  return parent.position + parent.rotation.Rotate({lp.x * ps.x, lp.y * ps.y, lp.z * ps.z});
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
