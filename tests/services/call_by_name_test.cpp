/*
 * Checks that a method can be called on a behaviour in a scene by giving its type and method as
 * strings. The probe counts its calls, and the fixture's scene holds one probe on an inactive root
 * and one on a nested active object, so the counters show which copy was reached. Both the
 * returned bool and the counters are checked.
 */
#include "services/call_by_name.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace {

class HeaderProbe : public engine::Behaviour {
 public:
  std::int32_t redraws = 0;
  void Redraw() { ++redraws; }
  // Counts as well, so a call let through without its argument would show in redraws.
  void RedrawWith(std::int32_t) { ++redraws; }
};
// Runs during static initialisation, before a test loads a scene that names the type.
const auto kHeaderProbe = engine::Register<HeaderProbe>("CallByNameHeaderProbe")
                              .Method("Redraw", &HeaderProbe::Redraw)
                              .Method("RedrawWith", &HeaderProbe::RedrawWith);

class CallByNameTest : public ::testing::Test {
 protected:
  CallByNameTest() {
    e.AddSceneText("Menu", R"({"objects":[
        {"name":"Off","active":false,"behaviours":[{"type":"CallByNameHeaderProbe"}]},
        {"name":"Screens","children":[{"name":"UI","behaviours":[{"type":"CallByNameHeaderProbe"}]}]}]})");
    e.LoadScene("Menu");
    e.Step(0.1);
  }
  int Redraws(const char* name) { return e.Find(name)->Get<HeaderProbe>()->redraws; }
  engine::Engine e;
};

TEST_F(CallByNameTest, CallsTheFirstRunningBehaviourOfTheType) {
  EXPECT_TRUE(CallOnRunningBehaviour(e, "CallByNameHeaderProbe", "Redraw"));
  EXPECT_EQ(Redraws("UI"), 1);
  EXPECT_EQ(e.Roots().front()->Get<HeaderProbe>()->redraws, 0);  // the inactive copy is skipped
}

TEST_F(CallByNameTest, NothingIsCalledWhenTypeMethodOrRunningBehaviourIsMissing) {
  EXPECT_FALSE(CallOnRunningBehaviour(e, "NoSuchType", "Redraw"));
  EXPECT_FALSE(CallOnRunningBehaviour(e, "CallByNameHeaderProbe", "NoSuchMethod"));
  EXPECT_FALSE(CallOnRunningBehaviour(e, "CallByNameHeaderProbe", "RedrawWith"));  // wants an argument
  // Three calls have failed by now but the log holds one line, so at least two of the failures are
  // silent.
  EXPECT_EQ(e.LogLines().size(), 1u);
  e.Find("UI")->SetActive(false);
  EXPECT_FALSE(CallOnRunningBehaviour(e, "CallByNameHeaderProbe", "Redraw"));
  // Reaches the now inactive UI through Screens, the last root. The 0 also covers the refused
  // RedrawWith call above.
  EXPECT_EQ(e.Roots().back()->FindChild("UI")->Get<HeaderProbe>()->redraws, 0);
}

}  // namespace
