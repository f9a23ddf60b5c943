/*
 * Keeps both ends of the leader and follower link in step: a hand-over before the first frame only
 * stores the list, and the first frame claims it.
 */
#include "platform/enemyai/squad_leader.h"

#include "platform/enemyai/squad_follower.h"

namespace enemyai {
namespace {
const auto kSquadLeader = engine::Register<SquadLeader>("SquadLeader");
}  // namespace

void SquadLeader::SetFollowers(std::vector<engine::Ref<SquadFollower>> members) {
  // Runs before the list is replaced; a follower that another leader has claimed since keeps that
  // one.
  for (SquadFollower* f : LiveFollowers())
    if (f->leader.get() == this) f->leader = {};
  followers = std::move(members);
  if (claimed_) Claim();
}

std::vector<SquadFollower*> SquadLeader::LiveFollowers() const {
  std::vector<SquadFollower*> out;
  for (const auto& ref : followers)
    if (SquadFollower* f = ref.get()) out.push_back(f);
  return out;
}

void SquadLeader::OnFirstFrame() {
  claimed_ = true;
  Claim();
}

void SquadLeader::Claim() {
  for (SquadFollower* f : LiveFollowers()) f->leader = SelfRef<SquadLeader>();
}

}  // namespace enemyai
