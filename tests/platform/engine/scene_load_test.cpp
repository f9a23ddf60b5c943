// Synchronous and asynchronous scene loads, persistent objects, and loads that cannot happen.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Contains;
using ::testing::HasSubstr;

// Registering a scene only stores its text, so each test starts with no active scene. A request
// takes effect at the start of a later Step, which is why the tests step before they look at the
// result.
class SceneLoads : public EngineTest {
 protected:
  SceneLoads() {
    e.AddSceneText("First", SceneOf(Node("One") + "," + Node("Keep")));
    e.AddSceneText("Second", SceneOf(Node("Two")));
    e.AddSceneText("Third", SceneOf(Node("Three")));
    // No type "Nope" is registered. The text is accepted here without a log line and is refused
    // only when a load reads it.
    e.AddSceneText("Broken", SceneOf(R"({"name": "X", "behaviours": [{"type": "Nope"}]})"));
    // An asynchronous load spends four steps on progress and switches scenes in the fifth.
    e.SetLoadFrames(4);
  }
  // Keeps the engine's root order, because the callers compare the whole list and not just its
  // members.
  std::vector<std::string> RootNames() const {
    std::vector<std::string> out;
    for (auto* r : e.Roots()) out.push_back(r->name());
    return out;
  }
};

TEST_F(SceneLoads, ASynchronousLoadHappensAtTheStartOfTheNextFrameAndReplacesTheScene) {
  e.LoadScene("First");
  EXPECT_EQ(e.ActiveSceneName(), "");
  e.Step(kFrame);
  EXPECT_EQ(e.ActiveSceneName(), "First");
  EXPECT_TRUE(e.ActiveSceneStarted());
  engine::ObjectHandle one = Obj("One").handle();
  // Drops the lines of the first load so that the list below holds only what the second one
  // causes.
  lines().clear();
  e.LoadScene("Second");
  EXPECT_TRUE(one);  // nothing changes before the next frame
  e.Step(kFrame);
  EXPECT_FALSE(one);
  EXPECT_EQ(e.ActiveSceneName(), "Second");
  // The old roots go one at a time, each disabled and destroyed before the next, and only then is
  // the new scene created. Its first frame and per-frame stages still run in the same step.
  EXPECT_THAT(lines(), ElementsAre("Disable One", "Destroy One", "Disable Keep", "Destroy Keep", "Create Two",
                                   "Enable Two", "FirstFrame Two", "Frame Two"));
}

TEST_F(SceneLoads, PersistentObjectsSurviveLoadsWithoutStartingAgain) {
  // The hook has to be in place before Load, because the creation stage runs inside it.
  journal().On("Keep", Stage::Create, [](Probe& p) { p.engine().DontDestroyOnLoad(p.object()); });
  Load(Node("Keep"), "Start");  // marked persistent by itself during creation
  engine::ObjectHandle keep = Obj("Keep").handle();
  e.LoadScene("Second");
  e.Step(kFrame);
  e.LoadScene("Third");
  e.Step(kFrame);
  EXPECT_TRUE(keep);
  EXPECT_EQ(e.Find("Keep"), keep.get());
  // A surviving root is listed after the roots of the scene that was just loaded.
  EXPECT_THAT(RootNames(), ElementsAre("Three", "Keep"));
  EXPECT_EQ(journal().Count("Create Keep"), 1);
  EXPECT_EQ(journal().Count("FirstFrame Keep"), 1);
  // One frame in Load and one in each of the two steps that change the scene.
  EXPECT_EQ(journal().Count("Frame Keep"), 3);
  EXPECT_EQ(journal().Count("Disable Keep"), 0);
}

TEST_F(SceneLoads, AnAsynchronousLoadReportsProgressOverTheConfiguredFramesThenIsDone) {
  Load(Node("Old"), "Start");
  auto load = e.LoadSceneAsync("Second");
  EXPECT_FALSE(load->done());
  EXPECT_FLOAT_EQ(load->progress(), 0);
  std::vector<float> progress;
  for (int i = 0; i < 4; ++i) {
    e.Step(kFrame);
    progress.push_back(load->progress());
    EXPECT_FALSE(load->done());
    EXPECT_EQ(e.ActiveSceneName(), "Start");
  }
  // Progress rises to 0.9 in equal parts, 0.9 * 1/4 = 0.225 for the first step. It stays below 1
  // because the scene change is still to come.
  EXPECT_THAT(progress, ElementsAre(testing::FloatEq(0.225f), testing::FloatEq(0.45f), testing::FloatEq(0.675f),
                                    testing::FloatEq(0.9f)));
  // One frame from Load plus the four steps of the loop.
  EXPECT_EQ(journal().Count("Frame Old"), 5);  // the old scene runs on during the load
  // The fifth step switches at its start, so the new scene already gets a frame in it.
  e.Step(kFrame);
  EXPECT_TRUE(load->done());
  EXPECT_FALSE(load->failed());
  EXPECT_EQ(e.ActiveSceneName(), "Second");
  EXPECT_EQ(journal().Count("Frame Two"), 1);
}

TEST_F(SceneLoads, WithNoLoadFramesAnAsynchronousLoadIsDoneInTheNextFrame) {
  e.SetLoadFrames(0);
  auto load = e.LoadSceneAsync("Second");
  e.Step(kFrame);
  EXPECT_TRUE(load->done());
  EXPECT_EQ(e.ActiveSceneName(), "Second");
}

TEST_F(SceneLoads, AnUnknownSceneWritesOneLineAndTheCurrentSceneStays) {
  Load(Node("Old"), "Start");
  e.LoadScene("Nowhere");
  // "First" is registered, but a name with a path in it is not resolved to it.
  auto load = e.LoadSceneAsync("../First");
  e.Step(kFrame);
  // A failed load ends with done() still false, so code that waits on done() alone would wait for
  // good.
  EXPECT_TRUE(load->failed());
  EXPECT_FALSE(load->done());
  EXPECT_EQ(e.ActiveSceneName(), "Start");
  EXPECT_NE(e.Find("Old"), nullptr);
  EXPECT_THAT(e.LogLines(), ElementsAre("Scene \"Nowhere\" is not in the content; staying in \"Start\"",
                                        "Scene \"../First\" is not in the content; staying in \"Start\""));
}

TEST_F(SceneLoads, ABrokenSceneIsRefusedAndAddsNoObject) {
  Load(Node("Old"), "Start");
  e.LoadScene("Broken");
  e.Step(kFrame);
  auto load = e.LoadSceneAsync("Broken");
  // Four steps of progress and the fifth, in which the scene would have changed.
  Steps(5);
  EXPECT_TRUE(load->failed());
  EXPECT_EQ(e.ActiveSceneName(), "Start");
  EXPECT_THAT(RootNames(), ElementsAre("Old"));
  // 1 frame in Load, 1 in the step of the direct request and 5 here: the refused loads cost the
  // old scene no frame.
  EXPECT_EQ(journal().Count("Frame Old"), 7);
  EXPECT_THAT(e.LogLines(), Contains("Broken.json: /X: behaviours[0]: unknown behaviour type \"Nope\""));
  EXPECT_THAT(e.LogLines(), Contains("Scene \"Broken\" was not loaded; staying in \"Start\""));
}

// Two requests before either completes: the later one wins, whatever their kinds.
TEST_F(SceneLoads, AnAsynchronousLoadInterruptedByAnotherOne) {
  auto first = e.LoadSceneAsync("First");
  e.Step(kFrame);
  auto second = e.LoadSceneAsync("Second");
  // The second load counts its own four frames from its request and inherits none of the first
  // one's progress.
  Steps(5);
  EXPECT_TRUE(first->failed());
  EXPECT_FALSE(first->done());
  EXPECT_TRUE(second->done());
  EXPECT_EQ(e.ActiveSceneName(), "Second");
}

TEST_F(SceneLoads, AnAsynchronousLoadInterruptedByADirectOne) {
  auto slow = e.LoadSceneAsync("First");
  e.Step(kFrame);
  e.LoadScene("Third");
  e.Step(kFrame);
  EXPECT_EQ(e.ActiveSceneName(), "Third");
  EXPECT_TRUE(slow->failed());
  // More steps than the interrupted load would have needed, to show that it does not come back
  // later.
  Steps(6);
  EXPECT_EQ(e.ActiveSceneName(), "Third");
  EXPECT_FALSE(slow->done());
}

TEST_F(SceneLoads, ADirectLoadFollowedByAnAsynchronousOneInTheSameFrame) {
  e.LoadScene("First");
  auto later = e.LoadSceneAsync("Second");
  e.Step(kFrame);
  EXPECT_EQ(e.ActiveSceneName(), "");  // the direct one was taken back
  // The step above was the first of the four load frames, so these are the other three and the
  // switch.
  Steps(4);
  EXPECT_TRUE(later->done());
  EXPECT_EQ(e.ActiveSceneName(), "Second");
  EXPECT_EQ(journal().Count("Create One"), 0);
}

TEST_F(SceneLoads, ALoadRequestedDuringCreationWaitsForTheNextFrame) {
  // The request is made while "First" is still being loaded. It is held until the next step, so
  // One completes its first step normally.
  journal().On("One", Stage::Create, [](Probe& p) { p.engine().LoadScene("Second"); });
  e.LoadScene("First");
  e.Step(kFrame);
  EXPECT_EQ(e.ActiveSceneName(), "First");
  EXPECT_EQ(journal().Count("Frame One"), 1);
  e.Step(kFrame);
  EXPECT_EQ(e.ActiveSceneName(), "Second");
}

TEST(SceneFiles, AreReadFromTheContentFolder) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "engine_scene_files";
  std::filesystem::create_directories(folder / "scenes");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // engine looks for it.
  std::ofstream(folder / "scenes" / "Disk.json") << SceneOf(Node("FromDisk"));
  engine::EngineConfig config;
  config.content = folder;
  engine::Engine e(config);
  EXPECT_TRUE(e.HasScene("Disk"));
  EXPECT_FALSE(e.HasScene("Missing"));
  EXPECT_FALSE(e.HasScene("scenes/Disk"));
  // The explicit length keeps the zero byte and the "x" in the name. Cut at the zero byte, it
  // would read "Disk" and be found.
  EXPECT_FALSE(e.HasScene(std::string_view("Disk\0x", 6)));
  e.LoadScene("Disk");
  e.Step(0.1);
  EXPECT_NE(e.Find("FromDisk"), nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace enginetest
