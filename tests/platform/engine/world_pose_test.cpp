// World poses come out of one walk from the root, with a shortcut through parents that are not
// turned or scaled: the figures must be those of composing parent by parent, to the bit (signs
// of zero included).
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "platform/engine/engine.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

// The definitions, one parent at a time.
Quat RotationByParents(const GameObject& o) {
  const Quat own = Quat::FromEuler(o.transform().rotation);
  return o.parent() ? RotationByParents(*o.parent()) * own : own;
}
Vec3 ScaleByParents(const GameObject& o) {
  const Vec3& s = o.transform().scale;
  if (!o.parent()) return s;
  const Vec3 p = ScaleByParents(*o.parent());
  return {p.x * s.x, p.y * s.y, p.z * s.z};
}
Vec3 PositionByParents(const GameObject& o) {
  if (!o.parent()) return o.transform().position;
  const Vec3 ps = ScaleByParents(*o.parent());
  const Vec3& lp = o.transform().position;
  return PositionByParents(*o.parent()) + RotationByParents(*o.parent()).Rotate({lp.x * ps.x, lp.y * ps.y, lp.z * ps.z});
}

bool SameBits(const Vec3& a, const Vec3& b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}
bool SameBits(const Quat& a, const Quat& b) { return SameBits(Vec3{a.w, a.x, a.y}, Vec3{b.w, b.x, b.y}) && std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z); }

TEST(WorldPose, SameAsComposingParentByParent) {
  engine::Engine e;
  std::mt19937 random(5);
  // Values that take every path: plain zeros and negative ones, ones, turns and places.
  const float values[] = {0.0f, -0.0f, 1.0f, -2.5f, 3.75f, 90.0f, 1e-3f, -180.0f};
  auto pick = [&] { return values[std::uniform_int_distribution<std::size_t>(0, std::size(values) - 1)(random)]; };
  auto plain_or = [&](float other) { return random() % 3 ? 0.0f : other; };  // mostly not turned
  for (int tree = 0; tree < 300; ++tree) {
    GameObject* o = &e.CreateObject("Root" + std::to_string(tree));
    const int depth = 1 + static_cast<int>(random() % 20);  // past the walk's kept chain now and then
    for (int d = 0; d < depth; ++d) {
      engine::Transform& t = o->transform();
      t.position = {pick(), pick(), pick()};
      t.rotation = {plain_or(pick()), plain_or(pick()), plain_or(pick())};
      t.scale = random() % 4 ? Vec3{1, 1, 1} : Vec3{pick(), 1, pick()};
      o = &e.CreateObject("Child", o);
    }
    o->transform().position = {pick(), pick(), pick()};
    for (const GameObject* at = o; at; at = at->parent()) {
      SCOPED_TRACE("tree " + std::to_string(tree));
      ASSERT_TRUE(SameBits(at->WorldPosition(), PositionByParents(*at)));
      ASSERT_TRUE(SameBits(at->WorldRotationQuat(), RotationByParents(*at)));
      ASSERT_TRUE(SameBits(at->WorldScale(), ScaleByParents(*at)));
    }
  }
}

}  // namespace
