/*
 * Runs the scene-loading routine in a real engine and compares what its bar and percent text show
 * after steps made by hand. The fixture loads a scene whose owner refers to two child widgets;
 * tests start a sequence on that owner, step, and read the widgets back through fresh lookups. The
 * widgets' content values, 0.3 and "from content", mark a routine that has drawn nothing. The
 * mapping from reported progress to view is checked by a table, without an engine.
 */
#include "platform/engine/load_routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace {

// An owner of the routine with both widgets, as the menu and the level controller have them.
class RoutineOwner : public engine::Behaviour {
  REFLECTED_TYPE(RoutineOwner)
 public:
  REFLECTED_FIELD(engine::Ref<engine::Image>, bar);
  REFLECTED_FIELD(engine::Ref<engine::Text>, percent);
  REFLECTED_METHOD(engine::Sequence, LoadAsynchronously, (std::string sceneName)) {
    return engine::LoadWithProgress(engine(), std::move(sceneName), bar, percent);
  }
};
const auto kRoutineOwner = engine::Register<RoutineOwner>("LoadRoutineTestOwner");

constexpr const char* kOwnerScene = R"({"objects":[{"name":"Owner",
    "behaviours":[{"type":"LoadRoutineTestOwner","bar":"/Owner/Bar","percent":"/Owner/Percent"}],
    "children":[{"name":"Bar","behaviours":[{"type":"Image","fillAmount":0.3}]},
                {"name":"Percent","behaviours":[{"type":"Text","text":"from content"}]}]}]})";

TEST(LoadProgressView, BarIsProgressOverPointNineAndTheTextOneLessThanItsPercent) {
  struct Case {
    float reported;
    float bar;
    std::int32_t percent;
    const char* text;
  };
  // 0.45 / 0.9 gives a half-full bar and 50, while the text says 49. Progress past 0.9 stays at a
  // full bar, a negative one at zero, and the text at zero is "0 %" rather than a negative number.
  const Case cases[] = {
      {0.0f, 0.0f, 0, "0 %"},     {0.45f, 0.5f, 50, "49 %"},  {0.09f, 0.1f, 10, "9 %"},
      {0.9f, 1.0f, 100, "99 %"},  {0.95f, 1.0f, 100, "99 %"}, {1.0f, 1.0f, 100, "99 %"},
      {-0.2f, 0.0f, 0, "0 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    const engine::LoadProgressView view = engine::ProgressView(c.reported);
    EXPECT_FLOAT_EQ(view.barFill, c.bar);
    EXPECT_EQ(view.percent, c.percent);
    EXPECT_EQ(view.percentText, c.text);
  }
}

class LoadRoutineTest : public ::testing::Test {
 protected:
  LoadRoutineTest() {
    e.AddSceneText("Level", kOwnerScene);
    e.AddSceneText("Menu", R"({"objects":[{"name":"MenuScenery"}]})");
    e.LoadScene("Level");
    e.Step(0.1);
  }
  // Looks the object up on each call and dereferences it unchecked, so a test must not call it
  // once Menu has replaced Level and the owner is gone.
  RoutineOwner& Owner() { return *e.Find("Owner")->Get<RoutineOwner>(); }
  engine::Image& Bar() { return *e.Find("Bar")->Get<engine::Image>(); }
  engine::Text& Percent() { return *e.Find("Percent")->Get<engine::Text>(); }

  engine::Engine e;
};

TEST_F(LoadRoutineTest, DrawsOncePerFrameWhateverTheClockScaleUntilTheNewSceneReplacesIt) {
  e.SetLoadFrames(2);  // reports 0.45, then 0.9, then activates
  e.SetTimeScale(0);  // a frozen level going back to the menu still loads
  Owner().StartSequence(Owner().LoadAsynchronously("Menu"));
  // Taken before the first step: the expected "0 %" shows that starting the sequence already
  // draws.
  std::vector<std::string> texts = {Percent().text};
  std::vector<float> bars = {Bar().fillAmount};
  while (e.ActiveSceneName() == "Level") {
    e.Step(0.1);
    // The step that activates Menu takes the widgets with it, so leave before reading them.
    if (e.ActiveSceneName() != "Level") break;
    texts.push_back(Percent().text);
    bars.push_back(Bar().fillAmount);
    ASSERT_LT(texts.size(), 10u);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"0 %", "49 %", "99 %"}));
  EXPECT_EQ(bars, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_NE(e.Find("MenuScenery"), nullptr);
}

TEST_F(LoadRoutineTest, TheLastLoadingFrameShowsAFullBarForAnyNumberOfLoadFrames) {
  // 0.9 * k / N in floats can fall one step short of 0.9 at k = N (3, 6, 9, 12 and 18 do).
  for (int frames = 1; frames <= 30; ++frames) {
    SCOPED_TRACE(frames);
    e.LoadScene("Level");
    e.Step(0.1);
    ASSERT_EQ(e.ActiveSceneName(), "Level");
    e.SetLoadFrames(frames);
    Owner().StartSequence(Owner().LoadAsynchronously("Menu"));
    // Shows the first frame of the load. With frames = 3 the loop then sees about 1/3 and 2/3, and
    // its last step brings the full bar.
    e.Step(0.1);
    for (int k = 1; k < frames; ++k) {
      EXPECT_LT(Bar().fillAmount, 1.0f) << "frame " << k;
      e.Step(0.1);
    }
    // Compares exactly, because EXPECT_FLOAT_EQ allows 4 units in the last place and would let a
    // bar one step short pass.
    EXPECT_EQ(Bar().fillAmount, 1.0f);
    EXPECT_EQ(Percent().text, "99 %");
    e.Step(0.1);
    EXPECT_EQ(e.ActiveSceneName(), "Menu");
  }
}

TEST_F(LoadRoutineTest, ALoadAlreadyDoneAtTheFirstCheckTouchesNothing) {
  // A load that finished while the owner looked on from a persistent object.
  e.DontDestroyOnLoad(*e.Find("Owner"));
  // Started on the engine directly, so no routine draws while this load runs.
  const std::shared_ptr<const engine::AsyncLoad> load = e.LoadSceneAsync("Menu");
  for (int i = 0; i < 10 && !load->done(); ++i) e.Step(0.1);
  ASSERT_TRUE(load->done());

  Owner().StartSequence(engine::FollowLoad([load] { return load; }, Owner().bar, Owner().percent));
  e.Step(0.1);
  EXPECT_FLOAT_EQ(Bar().fillAmount, 0.3f);
  EXPECT_EQ(Percent().text, "from content");
}

TEST_F(LoadRoutineTest, ASceneNotInTheContentIsLoggedOnceAndTheCurrentSceneStays) {
  Owner().StartSequence(Owner().LoadAsynchronously("Nowhere"));
  for (int i = 0; i < 10; ++i) e.Step(0.1);
  EXPECT_EQ(e.ActiveSceneName(), "Level");
  int lines = 0;
  // Adds 1 for each line with the quoted name; the ten steps before it give a repeated message
  // time to appear.
  for (const std::string& line : e.LogLines()) lines += line.find("\"Nowhere\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_FLOAT_EQ(Bar().fillAmount, 0.3f);
  EXPECT_EQ(Percent().text, "from content");

  // The owner can load a real scene afterwards.
  Owner().StartSequence(Owner().LoadAsynchronously("Menu"));
  for (int i = 0; i < 10 && e.ActiveSceneName() == "Level"; ++i) e.Step(0.1);
  EXPECT_EQ(e.ActiveSceneName(), "Menu");
}

TEST_F(LoadRoutineTest, AnOwnerWithoutAPercentTextDrivesTheBarAlone) {
  // Empties the reference but leaves the Text in the scene, so its content can still be read
  // below.
  Owner().percent = {};
  e.SetLoadFrames(2);
  Owner().StartSequence(Owner().LoadAsynchronously("Menu"));
  e.Step(0.1);
  EXPECT_FLOAT_EQ(Bar().fillAmount, 0.5f);
  EXPECT_EQ(Percent().text, "from content");
}

}  // namespace
