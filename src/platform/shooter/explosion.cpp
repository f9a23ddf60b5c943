/*
 * Applies a blast in two passes: it lists the running receivers on active objects, then hurts each
 * one whose share of the damage is above zero. Objects are listed by handle and looked up again
 * just before use, since one receiver's reaction can remove another. An object that explodes plays
 * its audio source first, if it has one.
 */
#include "platform/shooter/explosion.h"

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/shooter/audio_source.h"
#include "platform/shooter/hit.h"

namespace shooter {
namespace {
const auto kExplosion = engine::Register<Explosion>("Explosion");

struct Target {
  engine::ObjectHandle object;
  BlastReceiver* receiver;
};

// An inactive child is not entered, so everything below it is spared as well.
void Collect(engine::GameObject& object, std::vector<Target>& out) {
  for (const auto& b : object.behaviours())
    if (auto* receiver = dynamic_cast<BlastReceiver*>(b.get()); receiver && b->IsRunning())
      out.push_back({object.handle(), receiver});
  for (const auto& child : object.children())
    if (child->activeInHierarchy()) Collect(*child, out);
}
}  // namespace

// Damage 150 and radius 6 give 75 at distance 3 and 0 at distance 6. The negated comparisons also
// turn a NaN radius or distance into 0.
float Explosion::DamageAt(float damage, float radius, float distance) {
  if (!(radius > 0) || !(distance < radius)) return 0;
  return damage * (1 - std::max(distance, 0.0f) / radius);
}

std::int32_t Explosion::Detonate(engine::Engine& engine, const engine::Vec3& centre, float damage, float radius) {
  // Gather first: a death report may change the scene under the walk.
  std::vector<Target> targets;
  for (engine::GameObject* root : engine.Roots())
    if (root->activeInHierarchy()) Collect(*root, targets);
  std::int32_t hurt = 0;
  for (const Target& t : targets) {
    engine::GameObject* object = t.object.get();
    if (!object) continue;
    const float share = DamageAt(damage, radius, engine::Distance(centre, object->WorldPosition()));
    if (share <= 0) continue;
    t.receiver->ReceiveBlast(share, centre);
    ++hurt;
  }
  return hurt;
}

std::int32_t Explosion::Explode() {
  if (auto* source = object().Get<AudioSource>()) source->Play();
  return Detonate(engine(), object().WorldPosition(), damage, radius);
}

void Explosion::OnFirstFrame() {
  if (explodeOnStart) Explode();
}

}  // namespace shooter
