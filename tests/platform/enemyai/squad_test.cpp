/*
 * Checks how a squad leader and its followers get linked, both when a scene loads and when the
 * list is replaced later. A leader holds references to its followers, and claiming one sets the
 * reference back to the leader. A small test behaviour swaps the list while objects are being
 * created, which must happen before the leader claims anyone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../shooter/kit_test_support.h"
#include "platform/enemyai/squad_follower.h"
#include "platform/enemyai/squad_leader.h"

namespace {

using engine::Json;
using enemyai::SquadFollower;
using enemyai::SquadLeader;

// Hands a leader its followers when its object is created, as level content does.
class SquadSetter : public engine::Behaviour {
  REFLECTED_TYPE(SquadSetter)
 public:
  REFLECTED_FIELD(engine::Ref<SquadLeader>, captain);
  REFLECTED_FIELD(std::vector<engine::Ref<SquadFollower>>, squadMembers);
  void OnCreate() override {
    // Assigns the field directly instead of calling SetFollowers, so the claiming is left to the
    // leader itself. An unset captain is skipped.
    if (auto* leader = captain.get()) leader->followers = squadMembers;
  }
};
// Registered under this name so that the scene text below can ask for the type.
const auto kSquadSetter = engine::Register<SquadSetter>("KitTestSquadSetter");

Json Member(const char* name) { return {{"name", name}, {"behaviours", Json::array({{{"type", "SquadFollower"}}})}}; }

class SquadTest : public kit_test::KitScene {
 protected:
  SquadLeader& Leader() { return *Object("Captain").Get<SquadLeader>(); }
  SquadFollower& Follower(const std::string& name) { return *Object(name).Get<SquadFollower>(); }
};

TEST_F(SquadTest, TheLeaderClaimsTheFollowersItWasGivenBeforeItActs) {
  // The leader's own data names Old, but Setter, listed last, replaces that with A and B. Old
  // staying without a leader shows that the claim waits until the creation hooks have run.
  Load(kit_test::PlainScene(Json::array(
      {{{"name", "Captain"},
        {"behaviours", Json::array({{{"type", "SquadLeader"}, {"followers", Json::array({"/Old"})}}})}},
       Member("Old"), Member("A"), Member("B"),
       {{"name", "Setter"},
        {"behaviours",
         Json::array({{{"type", "KitTestSquadSetter"}, {"captain", "/Captain"}, {"squadMembers", Json::array({"/A", "/B"})}}})}}})));
  ASSERT_EQ(Leader().followers.size(), 2u);
  EXPECT_EQ(Leader().followers[0].get(), &Follower("A"));
  EXPECT_EQ(Follower("A").leader.get(), &Leader());
  EXPECT_EQ(Follower("B").leader.get(), &Leader());
  EXPECT_FALSE(Follower("Old").HasLeader());
}

TEST_F(SquadTest, AHandOverAfterTheStartReleasesTheOldFollowersAndSkipsTheGone) {
  Load(kit_test::PlainScene(Json::array(
      {{{"name", "Captain"},
        {"behaviours", Json::array({{{"type", "SquadLeader"}, {"followers", Json::array({"/A", "/B"})}}})}},
       Member("A"), Member("B"), Member("C")})));
  ASSERT_TRUE(Follower("A").HasLeader());
  SquadFollower& a = Follower("A");
  // The step lets the destruction finish, after which B's entry in the list no longer leads
  // anywhere.
  e.Destroy(Object("B"));
  Step();
  EXPECT_EQ(Leader().LiveFollowers(), std::vector<SquadFollower*>{&a});

  // The list still covers A and the destroyed B here, so releasing the old followers has to cope
  // with a dead reference while it frees A.
  Leader().SetFollowers({Object("C").GetRef<SquadFollower>()});
  EXPECT_FALSE(a.HasLeader());
  EXPECT_EQ(Follower("C").leader.get(), &Leader());
}

}  // namespace
