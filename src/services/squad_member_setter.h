#pragma once
// Level content's squad wiring: hands a squad leader its followers when the setter's object first
// becomes active, before the leader acts.
#include <vector>

#include "platform/engine/behaviour.h"

namespace enemyai {
class SquadLeader;
class SquadFollower;
}  // namespace enemyai

class SquadMemberSetter : public engine::Behaviour {
  REFLECTED_TYPE(SquadMemberSetter)
 public:
  REFLECTED_FIELD(engine::Ref<enemyai::SquadLeader>, captain);
  REFLECTED_FIELD(std::vector<engine::Ref<enemyai::SquadFollower>>, squadMembers);

 protected:
  void OnCreate() override;
};
