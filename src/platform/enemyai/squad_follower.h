#pragma once
// A member of a squad: follows the leader that claimed it.
#include "platform/engine/behaviour.h"

namespace enemyai {

class SquadLeader;

class SquadFollower : public engine::Behaviour {
  REFLECTED_TYPE(SquadFollower)
 public:
  REFLECTED_FIELD(engine::Ref<SquadLeader>, leader);

  bool HasLeader() const { return static_cast<bool>(leader); }
};

}  // namespace enemyai
