// The two level-object helpers: squad wiring and the trigger switch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/enemyai/squad_follower.h"
#include "platform/enemyai/squad_leader.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_loader.h"
#include "platform/shooter/trigger_actor.h"
#include "platform/shooter/trigger_volume.h"
#include "services/edge_climb_trigger_activate.h"
#include "services/squad_member_setter.h"

namespace {

using engine::Json;

// Builds small JSON scenes in a real engine to check two helpers, one handing followers to a squad
// captain, the other enabling a trigger volume. Load validates the scene text, loads it and runs
// one 0.1 s frame, so the tests read the state after start-up. They then change the scene through
// At and On, and judge by object state or log lines. The second fixture adds a movable crate that
// enters the watched volume.
class LevelObjectsTest : public ::testing::Test {
 protected:
  void Load(const Json& objects) {
    e.AddSceneText("Level", Json{{"objects", objects}}.dump());
    const auto errors = e.CheckScene("Level");
    // A failed ASSERT leaves only Load, so the calling test would carry on without a loaded scene.
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    e.LoadScene("Level");
    e.Step(0.1);
  }
  engine::GameObject& At(const std::string& path) {
    std::string error;
    engine::GameObject* o = engine::ResolvePath(e.Roots(), path, false, &error);
    // Throwing lets At return a reference; GoogleTest reports the exception as a failure of the
    // running test.
    if (!o) throw std::runtime_error(error);
    return *o;
  }
  template <class T>
  T& On(const std::string& path) {
    // The object must carry a T, because the result of Get is dereferenced directly.
    return *At(path).Get<T>();
  }
  bool LogHas(const std::string& text) {
    for (const auto& line : e.LogLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  engine::Engine e;
};

// The outer Json::array keeps the one-element behaviour list an array; the inner braces, a
// string-led pair, become an object.
Json Follower(const std::string& name) { return {{"name", name}, {"behaviours", Json::array({{{"type", "SquadFollower"}}})}}; }

TEST_F(LevelObjectsTest, TheSetterHandsItsMembersToTheCaptainReplacingWhatItHeld) {
  Load(Json::array({
      {{"name", "Setter"},
       {"behaviours", Json::array({{{"type", "SquadMemberSetter"},
                                    {"captain", "/Captain"},
                                    {"squadMembers", Json::array({"/A", "/C"})}}})}},
      {{"name", "Captain"}, {"behaviours", Json::array({{{"type", "SquadLeader"}, {"followers", Json::array({"/B"})}}})}},
      Follower("A"),
      Follower("B"),
      Follower("C"),
  }));
  auto& leader = On<enemyai::SquadLeader>("/Captain");
  // Two and not three: /B from the captain's own list is replaced, not added to.
  ASSERT_EQ(leader.followers.size(), 2u);
  EXPECT_EQ(leader.followers[0].get(), &On<enemyai::SquadFollower>("/A"));
  EXPECT_EQ(leader.followers[1].get(), &On<enemyai::SquadFollower>("/C"));
  // The leader, starting after the hand-over, leads exactly these.
  EXPECT_EQ(On<enemyai::SquadFollower>("/A").leader.get(), &leader);
  EXPECT_EQ(On<enemyai::SquadFollower>("/C").leader.get(), &leader);
  // /B was listed in the scene but never got a leader, so the hand-over came before the captain
  // claimed its followers.
  EXPECT_FALSE(On<enemyai::SquadFollower>("/B").HasLeader());
}

TEST_F(LevelObjectsTest, ASetterActsWhenItsObjectFirstBecomesActiveAndOnlyThen) {
  Load(Json::array({
      {{"name", "Setter"},
       {"active", false},
       {"behaviours", Json::array({{{"type", "SquadMemberSetter"},
                                    {"captain", "/Captain"},
                                    {"squadMembers", Json::array({"/A"})}}})}},
      {{"name", "Captain"}, {"behaviours", Json::array({{{"type", "SquadLeader"}}})}},
      Follower("A"),
  }));
  auto& leader = On<enemyai::SquadLeader>("/Captain");
  EXPECT_TRUE(leader.followers.empty());
  At("/Setter").SetActive(true);
  // No frame is stepped after SetActive, so the hand-over happens inside that call.
  ASSERT_EQ(leader.followers.size(), 1u);
  EXPECT_EQ(On<enemyai::SquadFollower>("/A").leader.get(), &leader);

  // Emptied first, so that a second hand-over would show as one follower.
  leader.SetFollowers({});
  At("/Setter").SetActive(false);
  At("/Setter").SetActive(true);  // a later activation hands nothing over again
  EXPECT_TRUE(leader.followers.empty());
}

TEST_F(LevelObjectsTest, ASetterWithoutACaptainSaysSoAndDoesNothing) {
  Load(Json::array({
      {{"name", "Setter"}, {"behaviours", Json::array({{{"type", "SquadMemberSetter"}, {"squadMembers", Json::array({"/A"})}}})}},
      Follower("A"),
  }));
  EXPECT_TRUE(LogHas("SquadMemberSetter on /Setter: no captain"));
  EXPECT_FALSE(On<enemyai::SquadFollower>("/A").HasLeader());
}

// The volume goes in first and the entries of `more` follow it; the default empty array gives an
// object with a volume alone.
Json Box(const std::string& name, engine::Vec3 at, bool enabled, Json more = Json::array()) {
  Json behaviours = Json::array({{{"type", "TriggerVolume"}, {"size", {2, 2, 2}}, {"enabled", enabled}}});
  for (const Json& b : more) behaviours.push_back(b);
  return {{"name", name}, {"transform", {{"position", {at.x, at.y, at.z}}}}, {"behaviours", behaviours}};
}

class TriggerSwitchTest : public LevelObjectsTest {
 protected:
  // The target stands 50 units away, out of reach of every crate position used here, so only the
  // switch on /Edge can enable it.
  void LoadEdge() {
    Load(Json::array({
        Box("Edge", {0, 0, 0}, true,
            Json::array({{{"type", "EdgeClimbTriggerActivate"}, {"triggerToActivate", "/Climb"}}})),
        Box("Climb", {50, 0, 0}, false),
        {{"name", "Crate"}, {"transform", {{"position", {10, 0, 0}}}}, {"behaviours", Json::array({{{"type", "TriggerActor"}}})}},
    }));
  }
  shooter::TriggerVolume& Target() { return On<shooter::TriggerVolume>("/Climb"); }
  void MoveCrate(engine::Vec3 to) {
    At("/Crate").transform().position = to;
    // The move is only a changed position; the frame lets the volumes notice it.
    e.Step(0.1);
  }
};

TEST_F(TriggerSwitchTest, AnythingEnteringSwitchesTheTargetOnForGood) {
  LoadEdge();
  EXPECT_FALSE(Target().enabled());
  MoveCrate({5, 0, 0});  // near, not inside
  EXPECT_FALSE(Target().enabled());
  MoveCrate({0.5f, 0, 0});  // a crate, not the player: there is no filter
  EXPECT_TRUE(Target().enabled());
  MoveCrate({10, 0, 0});
  MoveCrate({0, 0, 0});  // entering again changes nothing
  EXPECT_TRUE(Target().enabled());
}

TEST_F(TriggerSwitchTest, ASwitchWithoutItsOwnTriggerVolumeSaysSo) {
  Load(Json::array({
      {{"name", "Edge"},
       {"behaviours", Json::array({{{"type", "EdgeClimbTriggerActivate"}, {"triggerToActivate", "/Climb"}}})}},
      Box("Climb", {50, 0, 0}, false),
  }));
  EXPECT_TRUE(LogHas("EdgeClimbTriggerActivate on /Edge: no TriggerVolume to watch"));
  // With no volume to watch, the switch leaves its target as the scene had it.
  EXPECT_FALSE(Target().enabled());
}

}  // namespace
