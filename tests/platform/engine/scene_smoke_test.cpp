/*
 * Takes one small scene through the engine from JSON text to a resumed sequence. The text names
 * the behaviour by its registered name and links its label by path; the sequence, started by
 * method name, later writes through that link.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"

namespace {

class Counter : public engine::Behaviour {
  REFLECTED_TYPE(Counter)
 public:
  std::int32_t created = 0, started = 0, frames = 0;
  REFLECTED_FIELD(engine::Ref<engine::Text>, label);
  void OnCreate() override { ++created; }
  void OnFirstFrame() override { ++started; }
  void OnFrame() override { ++frames; }
  REFLECTED_METHOD(engine::Sequence, Wait, ()) {
    co_await engine::WaitSeconds(1);
    if (auto* t = label.get()) t->text = "done";
  }
};
const auto kCounter = engine::Register<Counter>("SmokeCounter");

TEST(SceneSmoke, LoadsRunsAndResumes) {
  engine::Engine e;
  e.AddSceneText("S", R"({"objects":[{"name":"A","behaviours":[{"type":"SmokeCounter","label":"/A/L"}],
      "children":[{"name":"L","behaviours":[{"type":"Text","text":"x"}]}]}]})");
  e.LoadScene("S");
  e.Step(0.5);
  auto* c = e.Find("A")->Get<Counter>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->created, 1);
  EXPECT_EQ(c->started, 1);
  EXPECT_EQ(c->frames, 1);
  c->StartSequence("Wait");
  // The clock advances at the end of a step. The wait starts at 0.5 and is due at 1.5; these two
  // steps see 0.5 and 1.0, the third sees 1.5 and resumes.
  e.Step(0.5);
  e.Step(0.5);
  EXPECT_EQ(e.Find("L")->Get<engine::Text>()->text, "x");
  e.Step(0.5);
  EXPECT_EQ(e.Find("L")->Get<engine::Text>()->text, "done");
}

}  // namespace
