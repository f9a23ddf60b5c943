/*
 * Passes the squadMembers list to the captain's SetFollowers once, at creation. Without a captain
 * it writes one log line and does nothing more; an empty list is passed on as it is.
 */
#include "services/squad_member_setter.h"

#include "platform/enemyai/squad_follower.h"
#include "platform/enemyai/squad_leader.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace {
const auto kSquadMemberSetterRegistration = engine::Register<SquadMemberSetter>("SquadMemberSetter");
}  // namespace

void SquadMemberSetter::OnCreate() {
  enemyai::SquadLeader* leader = captain.get();
  if (!leader) {
    engine().Log("SquadMemberSetter on " + engine::ObjectPathOf(&object()) + ": no captain; the squad is not wired");
    return;
  }
  // Whatever the leader held is replaced.
  leader->SetFollowers(squadMembers);
}
