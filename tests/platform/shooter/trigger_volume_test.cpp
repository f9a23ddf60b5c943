/*
 * Checks when a TriggerVolume tells of an entry: once when an object with an enabled TriggerActor
 * gets inside, and again only after that object has left or stopped being tracked. SetUp loads a
 * gate, a walker and a bystander, and a listener on the gate adds the name of whatever enters to
 * `entered`. Tests then move or switch things and run a frame before they look. Later tests cover
 * bindings from scene data, listeners tied to another object, and objects with two actors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit_test_support.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/trigger_actor.h"
#include "platform/shooter/trigger_volume.h"

namespace {

using engine::Json;
using kit_test::KitScene;

// A trigger box of 4 x 4 x 4 around (10, 0, 0), a walker with a TriggerActor, a bystander without.
Json Objects() {
  // With its centre offset of (0, 1, 0) the gate covers x 8 to 12, y -1 to 3 and z -2 to 2. The
  // bystander stands inside from the start, so its absence from `entered` shows that position
  // alone is not enough.
  return Json::array({
      {{"name", "Gate"},
       {"transform", {{"position", {10, 0, 0}}}},
       {"behaviours", Json::array({{{"type", "TriggerVolume"}, {"center", {0, 1, 0}}, {"size", {4, 4, 4}}}})}},
      {{"name", "Walker"}, {"behaviours", Json::array({{{"type", "TriggerActor"}}})}},
      {{"name", "Bystander"}, {"transform", {{"position", {10, 0, 0}}}}},
  });
}

class TriggerVolumeTest : public KitScene {
 protected:
  void SetUp() override {
    Load(kit_test::PlainScene(Objects()));
    // Added after Load has run the first frame, so `entered` holds what happens from then on.
    Gate().AddEnterListener([this](engine::GameObject& o) { entered.push_back(o.name()); });
  }
  shooter::TriggerVolume& Gate() { return *Object("Gate").Get<shooter::TriggerVolume>(); }
  // Sets the position and runs one frame for the volume to notice it. The default y of 0 lies
  // within the box, so x alone decides.
  void MoveWalker(float x, float y = 0) {
    Object("Walker").transform().position = {x, y, 0};
    Step();
  }
  std::vector<std::string> entered;
};

TEST_F(TriggerVolumeTest, EachEntryIsToldOnceUntilTheObjectLeaves) {
  MoveWalker(0);
  EXPECT_TRUE(entered.empty());
  MoveWalker(8.5f);  // inside: x within 8..12
  EXPECT_EQ(entered, std::vector<std::string>{"Walker"});
  MoveWalker(11);
  // Moving about inside, even close to the edge at 12, is not a new entry.
  MoveWalker(11.9f);
  EXPECT_EQ(entered.size(), 1u);
  MoveWalker(12.5f);  // out
  MoveWalker(10);     // in again
  EXPECT_EQ(entered.size(), 2u);
  EXPECT_TRUE(std::find(entered.begin(), entered.end(), "Bystander") == entered.end());
}

TEST_F(TriggerVolumeTest, TheBoxIsOffsetAndScaledWithItsObject) {
  MoveWalker(10, 2.9f);  // centre at y = 1, half height 2
  EXPECT_EQ(entered.size(), 1u);
  // The lower edge is at y = -1, so -1.5 is outside and the walker counts as having left.
  MoveWalker(10, -1.5f);
  EXPECT_EQ(entered.size(), 1u);  // left below the box; never re-entered
  // Scaling doubles both the offset and the height, so the box now reaches from y = -2 to 6. The
  // walker is then put back at the same -1.5 and is inside this time.
  Object("Gate").transform().scale = {1, 2, 1};  // centre y = 2, half height 4
  MoveWalker(10, -1.5f);
  EXPECT_EQ(entered.size(), 2u);
}

TEST_F(TriggerVolumeTest, ADisabledTriggerNoticesNothingAndEnablingCountsWhatIsInside) {
  Gate().SetEnabled(false);
  MoveWalker(10);
  EXPECT_TRUE(entered.empty());
  Gate().SetEnabled(true);
  // The walker has not moved since it was put inside, so the entry comes from enabling the volume
  // and not from crossing its edge.
  Step();
  EXPECT_EQ(entered.size(), 1u);
}

TEST_F(TriggerVolumeTest, TheRigsBodyIsTrackedAndBindingsRunOnEntry) {
  // Scene content reacts through a binding; code through a listener.
  Json objects = Objects();
  // Edge gives no centre or size and relies on the defaults. Its binding passes one argument to
  // Heal, which should take the rig from 100 to 130.
  objects.push_back({{"name", "Edge"},
                     {"transform", {{"position", {10, 0, 0}}}},
                     {"behaviours", Json::array({{{"type", "TriggerVolume"},
                                                  {"onEnter", Json::array({{{"target", "/Player/FPS Player"},
                                                                            {"method", "RigVitals.Heal"},
                                                                            {"arg", 30}}})}}})}});
  kit_test::RigSetup setup;
  setup.currentHealth = 100;
  e.AddSceneText("Level2", kit_test::RigScene(setup, objects));
  ASSERT_TRUE(e.CheckScene("Level2").empty()) << e.CheckScene("Level2").front().ToString();
  e.LoadScene("Level2");
  Step();
  auto* body = e.Find("FPS Player");
  ASSERT_NE(body, nullptr);
  std::vector<std::string> at_edge;
  e.Find("Edge")->Get<shooter::TriggerVolume>()->AddEnterListener([&](engine::GameObject& o) { at_edge.push_back(o.name()); });
  // Moving the rig's root carries its child "FPS Player" along. The listener must hear that
  // child's name and no other, so the root itself is not tracked.
  e.Find("Player")->transform().position = {10, 0, 0};
  Step();
  EXPECT_EQ(at_edge, std::vector<std::string>{"FPS Player"});
  EXPECT_FLOAT_EQ(Rig().vitals->currentHealth, 130);
}

TEST_F(TriggerVolumeTest, AListenerTiedToAnObjectIsDroppedWithIt) {
  engine::GameObject& owner = e.CreateObject("Listener");
  int calls = 0;
  // The handle ties the listener to `owner`. The one from SetUp has no such tie and must still
  // hear the entry after the owner is destroyed.
  Gate().AddEnterListener([&calls](engine::GameObject&) { ++calls; }, owner.handle());
  e.Destroy(owner);
  Step();
  MoveWalker(10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(entered.size(), 1u);
}

TEST_F(TriggerVolumeTest, AnObjectThatStopsBeingTrackedHasLeft) {
  MoveWalker(10);
  Object("Walker").Get<shooter::TriggerActor>()->SetEnabled(false);
  // This frame runs while the walker is untracked. It has stayed in place throughout, so the
  // second entry can come only from its tracking having stopped and begun again.
  Step();
  Object("Walker").Get<shooter::TriggerActor>()->SetEnabled(true);
  Step();
  EXPECT_EQ(entered.size(), 2u);
}

TEST_F(TriggerVolumeTest, AnObjectTrackedTwiceStaysTrackedUntilBothLetGo) {
  auto& second = Object("Walker").Add<shooter::TriggerActor>();
  MoveWalker(10);
  // Get returns the first of the two actors, so the second still tracks the walker and nothing is
  // told.
  Object("Walker").Get<shooter::TriggerActor>()->SetEnabled(false);  // the first of the two
  Step();
  EXPECT_EQ(entered.size(), 1u);  // still inside, not a new entry
  // Now both actors are off and the walker counts as gone. Enabling one of them is enough for a
  // new entry.
  second.SetEnabled(false);
  Step();
  second.SetEnabled(true);
  Step();
  EXPECT_EQ(entered.size(), 2u);
}

}  // namespace
