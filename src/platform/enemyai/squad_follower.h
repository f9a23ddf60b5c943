#pragma once
// A member of a squad: follows the leader that claimed it.
#include "platform/engine/behaviour.h"

namespace enemyai {

class SquadLeader;

class SquadFollower : public engine::Behaviour {
 public:
  engine::Ref<SquadLeader> leader;

  bool HasLeader() const { return static_cast<bool>(leader); }
};

}  // namespace enemyai
