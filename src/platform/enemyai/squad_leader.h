#pragma once
// The head of a squad. Its followers may be handed over by level content when the level loads,
// before the leader acts; at its first frame, and at every later hand-over, the leader claims
// them (each follower learns its leader).
#include <vector>

#include "platform/engine/behaviour.h"

namespace enemyai {

class SquadFollower;

class SquadLeader : public engine::Behaviour {
  REFLECTED_TYPE(SquadLeader)
 public:
  REFLECTED_FIELD(std::vector<engine::Ref<SquadFollower>>, followers);

  // Replaces the followers; those let go no longer follow this leader.
  void SetFollowers(std::vector<engine::Ref<SquadFollower>> members);
  // The followers whose objects still exist.
  std::vector<SquadFollower*> LiveFollowers() const;

 protected:
  void OnFirstFrame() override;

 private:
  void Claim();
  bool claimed_ = false;
};

}  // namespace enemyai
