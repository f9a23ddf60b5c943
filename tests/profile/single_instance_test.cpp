/*
 * Checks the two kinds of single instance by loading scenes that contain copies of them. Probe
 * classes append the stages they go through to a shared event list, tagged with a serial number
 * taken at construction, so a test can tell which copy did what and whether a copy was made at
 * all. The persistent kind keeps its first copy across scenes and removes newcomers; the scene
 * kind leaves later copies running and ends with its scene. A typed test then repeats the reload
 * check on the real managers.
 */
#include "profile/single_instance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/game_data.h"
#include "catalog/store_data.h"
#include "platform/engine/engine.h"
#include "profile/game_economy.h"
#include "profile/game_play_time.h"

namespace {

// Every stage a copy goes through, tagged with the copy's serial number.
std::vector<std::string> g_events;
// Shared by both probe classes and reset before each test, so serials start at 1 in every test.
int g_next_serial = 0;

class PersistentProbe : public PersistentSingleInstance<PersistentProbe> {
 public:
  // Taken during construction, before any registration, so a copy that is turned away still uses
  // up a number.
  int serial = ++g_next_serial;

 protected:
  void AfterRegistration() override { Note("registered"); }
  void OnEnable() override { Note("enable"); }
  void OnFirstFrame() override { Note("first frame"); }
  void OnFrame() override { Note("frame"); }
  void OnDisable() override { Note("disable"); }
  void BeforeDestroy() override { Note("destroy"); }

 private:
  void Note(const char* stage) { g_events.push_back(std::to_string(serial) + " " + stage); }
};
// The initialiser runs at namespace scope, before the tests, so that scene text can name the type.
const auto kPersistentProbe = engine::Register<PersistentProbe>("PersistentProbe");

class SceneProbe : public SceneSingleInstance<SceneProbe> {
 public:
  int serial = ++g_next_serial;
  int frames = 0;

 protected:
  // Runs for the copy that failed to register as well, which is why it asks whether this copy is
  // the instance.
  void AfterRegistration() override {
    g_events.push_back(std::to_string(serial) + (IsRegisteredInstance() ? " registered" : " not registered"));
  }
  void OnFrame() override { ++frames; }
};
const auto kSceneProbe = engine::Register<SceneProbe>("SceneProbe");

class SingleInstanceTest : public ::testing::Test {
 protected:
  // The lists are globals and outlive a test; without this reset the exact comparisons would
  // depend on test order.
  void SetUp() override {
    g_events.clear();
    g_next_serial = 0;
  }
  // The scene comes up during the first step, which already gives its behaviours a frame, so a new
  // copy has had two frames on return.
  void Load(const std::string& scene) {
    e.LoadScene(scene);
    e.Step(0.1);
    e.Step(0.1);
  }
  // Looks at root objects only; children such as Part aren't counted.
  int CountNamed(const std::string& name) const {
    int count = 0;
    for (engine::GameObject* root : e.Roots()) count += root->name() == name;
    return count;
  }
  engine::Engine e;
};

constexpr const char* kPersistentScene = R"({"objects":[
  {"name":"Keeper","behaviours":[{"type":"PersistentProbe"}],"children":[{"name":"Part"}]},
  {"name":"Scenery"}]})";

TEST_F(SingleInstanceTest, PersistentFirstCopySurvivesAndNewcomerDoesNothing) {
  e.AddSceneText("Boot", kPersistentScene);
  e.AddSceneText("Other", R"({"objects":[{"name":"Scenery"}]})");
  Load("Boot");
  PersistentProbe* first = PersistentProbe::instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->serial, 1);
  EXPECT_TRUE(first->object().IsPersistent());
  EXPECT_EQ(g_events, (std::vector<std::string>{"1 registered", "1 enable", "1 first frame", "1 frame", "1 frame"}));

  g_events.clear();
  Load("Other");
  Load("Boot");  // back to the scene that made the first copy
  EXPECT_EQ(PersistentProbe::instance.get(), first);
  EXPECT_EQ(g_next_serial, 2);  // the newcomer was made ...
  // The only events left are frames of copy 1. Copy 2 was constructed but left no trace, not even
  // a disable or destroy.
  for (const std::string& event : g_events) EXPECT_EQ(event, "1 frame");  // ... and did nothing
  EXPECT_EQ(CountNamed("Keeper"), 1);  // its whole object went, child included
  EXPECT_NE(first->object().FindChild("Part"), nullptr);
  EXPECT_EQ(CountNamed("Scenery"), 1);
}

TEST_F(SingleInstanceTest, PersistentInstanceReadsEmptyOnceDestroyedAndTheNextCopyRegisters) {
  e.AddSceneText("Boot", kPersistentScene);
  Load("Boot");
  PersistentProbe* first = PersistentProbe::instance.get();
  ASSERT_NE(first, nullptr);
  e.Destroy(first->object());
  // The instance reads empty as soon as destruction is requested, before another frame runs, so
  // callers must test it before use.
  EXPECT_FALSE(PersistentProbe::instance);
  e.Step(0.1);
  EXPECT_EQ(g_events.back(), "1 destroy");

  Load("Boot");
  ASSERT_TRUE(PersistentProbe::instance);
  // The first copy took serial 1, so 2 shows that the reloaded scene's copy filled the vacant
  // place.
  EXPECT_EQ(PersistentProbe::instance->serial, 2);
}

TEST_F(SingleInstanceTest, SceneInstanceRegistersFirstCopyOnlyAndEndsWithItsScene) {
  e.AddSceneText("Menu", R"({"objects":[{"name":"A","behaviours":[{"type":"SceneProbe"}]},
                                         {"name":"B","behaviours":[{"type":"SceneProbe"}]}]})");
  e.AddSceneText("Level", R"({"objects":[{"name":"Scenery"}]})");
  Load("Menu");
  EXPECT_EQ(g_events, (std::vector<std::string>{"1 registered", "2 not registered"}));
  ASSERT_TRUE(SceneProbe::instance);
  // A is listed first in the scene and so registers first.
  EXPECT_EQ(&SceneProbe::instance->object(), e.Find("A"));
  // The second copy is left alone: it keeps running.
  EXPECT_EQ(e.Find("B")->Get<SceneProbe>()->frames, 2);
  EXPECT_FALSE(e.Find("A")->IsPersistent());

  Load("Level");
  EXPECT_FALSE(SceneProbe::instance);
  g_events.clear();
  Load("Menu");
  // Both probes are built anew on the second visit, so serials go on with 3 and 4, and
  // registration is open again because the old instance went with its scene.
  EXPECT_EQ(g_events, (std::vector<std::string>{"3 registered", "4 not registered"}));
}

// The four managers of the profile and the catalogues, each on a scene loaded twice.
template <class T>
struct Manager;
// The general template has no body, so a manager added to the type list without its own
// specialisation fails to compile.
template <>
struct Manager<GameData> {
  static constexpr const char* name = "GameData";
};
template <>
struct Manager<GameEconomy> {
  static constexpr const char* name = "GameEconomy";
};
template <>
struct Manager<GamePlayTime> {
  static constexpr const char* name = "GamePlayTime";
};
template <>
struct Manager<StoreData> {
  static constexpr const char* name = "StoreData";
};

template <class T>
class PersistentManagerTest : public SingleInstanceTest {};
using Managers = ::testing::Types<GameData, GameEconomy, GamePlayTime, StoreData>;
TYPED_TEST_SUITE(PersistentManagerTest, Managers);

TYPED_TEST(PersistentManagerTest, SceneReloadKeepsTheFirstCopy) {
  const std::string type = Manager<TypeParam>::name;
  // The type's name is spliced between two raw strings to form the scene text.
  this->e.AddSceneText("Boot", R"({"objects":[{"name":"Manager","behaviours":[{"type":")" + type + R"("}]}]})");
  // The base class depends on the type parameter, so inherited members are found only through
  // this->.
  this->Load("Boot");
  TypeParam* first = TypeParam::instance.get();
  ASSERT_NE(first, nullptr) << type;
  EXPECT_TRUE(first->object().IsPersistent());

  this->Load("Boot");
  EXPECT_EQ(TypeParam::instance.get(), first) << type;
  EXPECT_TRUE(first->IsRegisteredInstance());
  EXPECT_EQ(this->CountNamed("Manager"), 1) << type;
}

}  // namespace
