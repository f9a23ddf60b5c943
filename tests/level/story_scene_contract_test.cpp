/*
 * Checks the story scene contract first on scene text with one piece removed, then on a running
 * scene, and finally plays broken setups to see that they degrade to a log line. The text cases
 * cut an object with Without, run the contract through Check and compare the errors with ErrorAt.
 * The run-time cases store preferences first and then call Play, since the scene reads them as it
 * starts.
 */
#include "level/story_scene_contract.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/shooter/weapon_rack.h"
#include "profile/static_key.h"
#include "story_scene.h"

namespace engine {
// Readable failures.
void PrintTo(const ContentError& error, std::ostream* out) { *out << error.ToString(); }
}  // namespace engine

namespace {

using engine::Json;
using level_test::LevelSession;
using level_test::LevelTest;
using level_test::StoryLayout;
using testing::AllOf;
using testing::Field;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Builds the scene text without loading it, as a content checker does.
engine::ContentErrors Check(const std::string& text, std::size_t levels, const std::vector<std::int32_t>& slots = {}) {
  // The engine is declared first so that it is destroyed after the builder and the roots. raw only
  // borrows the objects; roots owns them and stays alive through the contract call.
  engine::Engine e;
  engine::SceneBuilder builder(e, "Story.json");
  auto roots = builder.Build(text);
  EXPECT_THAT(builder.errors(), IsEmpty());
  std::vector<engine::GameObject*> raw;
  for (auto& root : roots) raw.push_back(root.get());
  return level::CheckStorySceneContract("Story.json", raw, levels, slots);
}

// The scene text with the object at `path` ("AllLevels/Level2") taken out.
std::string Without(const StoryLayout& layout, const std::vector<std::string>& path) {
  // list points into scene, so the erase changes the text returned. For {"AllLevels", "Level2"}
  // the first step descends into the children and the second erases. An unknown name throws, since
  // a scene left whole would make the case meaningless.
  Json scene = Json::parse(level_test::StoryScene(layout));
  Json* list = &scene["objects"];
  for (std::size_t i = 0; i < path.size(); ++i) {
    auto it = std::find_if(list->begin(), list->end(), [&](const Json& o) { return o.value("name", std::string()) == path[i]; });
    if (it == list->end()) throw std::runtime_error("no " + path[i]);
    if (i + 1 == path.size()) list->erase(it);
    else list = &(*it)["children"];
  }
  return scene.dump();
}

// The message is left out of the match, so its wording can change without breaking these cases.
auto ErrorAt(const std::string& path, const std::string& field) {
  return AllOf(Field(&engine::ContentError::file, "Story.json"), Field(&engine::ContentError::object_path, path),
               Field(&engine::ContentError::field, field));
}

TEST(StorySceneContract, TheTestScenesKeepIt) {
  EXPECT_THAT(Check(level_test::StoryScene({}), 3, {0, 3, 9}), IsEmpty());
}

// Each list holds a single matcher, so one removal must give exactly one error, with no follow-on
// errors for the objects below it. A missing object has an empty field.
TEST(StorySceneContract, EachMissingPieceIsNamedByObjectPathAndField) {
  const StoryLayout layout;
  EXPECT_THAT(Check(Without(layout, {"GameController"}), 3), UnorderedElementsAre(ErrorAt("/GameController", "")));
  // Three levels need four children, counting child 0; without Level3 there are three, which is
  // reported on the parent.
  EXPECT_THAT(Check(Without(layout, {"AllLevels", "Level3"}), 3), UnorderedElementsAre(ErrorAt("/AllLevels", "children")));
  EXPECT_THAT(Check(Without(layout, {"AllLevels", "Level2", "LevelEnemy"}), 3),
              UnorderedElementsAre(ErrorAt("/AllLevels/Level2/LevelEnemy", "")));
  EXPECT_THAT(Check(Without(layout, {"AllLevels", "Level1", "PlayerPosition"}), 3),
              UnorderedElementsAre(ErrorAt("/AllLevels/Level1/PlayerPosition", "")));
  EXPECT_THAT(Check(Without(layout, {"Player", "FPS Camera"}), 3),
              UnorderedElementsAre(ErrorAt("/Player/FPS Camera", "")));
  EXPECT_THAT(Check(Without(layout, {"HUD", "PlayerHealth", "Arrow"}), 3),
              UnorderedElementsAre(ErrorAt("/HUD/PlayerHealth/Arrow", "")));
  EXPECT_THAT(Check(Without(layout, {"HUD", "PlayerHealth"}), 3), UnorderedElementsAre(ErrorAt("/PlayerHealth", "")));
}

// Valid indices are 0 to 10, so 11 is the first one past the end and -1 the first one below.
TEST(StorySceneContract, SlotIndicesOutsideSlotOrderAreNamedWithTheirField) {
  const auto errors = Check(level_test::StoryScene({}), 3, {11, -1});
  EXPECT_THAT(errors, UnorderedElementsAre(ErrorAt("/Player/FPS Weapons", "WeaponRack.slotOrder[11]"),
                                           ErrorAt("/Player/FPS Weapons", "WeaponRack.slotOrder[-1]")));
  EXPECT_THAT(errors[0].message, testing::HasSubstr("outside slotOrder (11 slots)"));
}

// The default scene has four children, while four levels need five, hence the one error.
TEST(StorySceneContract, ALoadedSceneIsCheckedFromTheEnginesRoots) {
  LevelSession s;
  s.Play();
  EXPECT_THAT(level::CheckStorySceneContract("Story.json", s.engine().Roots(), 4),
              UnorderedElementsAre(ErrorAt("/AllLevels", "children")));
}

// The same breaks at run time: one log line each, the step skipped, no crash.
class BrokenSceneTest : public LevelTest {};

TEST_F(BrokenSceneTest, ASlotOutsideSlotOrderIsSkippedWithOneLogLine) {
  store().SetInt(StaticKey::OryxPrimaryWeapon, 14);
  store().SetInt(StaticKey::OryxSecondaryWeapon, 3);
  Play();
  EXPECT_EQ(LogCount("no weapon at slot 14"), 1);
  EXPECT_TRUE(SlotAt(3).owned);
  EXPECT_EQ(Rig().rack->startSlot, 0);  // the template's
  // 40 is the default record's secondaryAmo and 30 the rounds loaded in slot 3. The primary's 60
  // are not counted, because its slot was skipped.
  EXPECT_FLOAT_EQ(Controller().totalBullets, 40.0f + 30.0f);
  Step(5);
  // One kill here and two in the loop account for the layout's three enemies, which completes the
  // level.
  Controller().NPCDie("Torso", 1, "Player");
  for (int i = 0; i < 2; ++i) Controller().NPCDie("Torso", 1, "Player");
  RunGame(2.1);
  EXPECT_TRUE(Active("/HUD/Complete"));
  EXPECT_EQ(LogCount("no weapon at slot 14"), 1);
}

TEST_F(BrokenSceneTest, AMissingHealthHudAndFewerLevelChildrenNeverCrash) {
  StoryLayout layout;
  layout.withHealthHud = false;
  // The scene gets Level0 and Level1 only, against three catalogue records, so level 1 is already
  // the last one.
  layout.levels = 1;
  layout.records = {{}, {}, {}};  // the catalogue has more levels than the scene
  store().SetInt(StaticKey::LevelToPlay, 1);
  Play(layout);
  EXPECT_EQ(LogCount("no active object \"PlayerHealth\""), 1);
  Step(10);
  Controller().HealthButtonClicked();
  Controller().PauseGame();
  Controller().ResumeGame();
  Controller().NextLevel();  // child 1 is the last here: plays it again
  // The fallback of -1 keeps an absent key from passing as level 1.
  EXPECT_EQ(store().GetInt(StaticKey::LevelToPlay, -1), 1);
  EXPECT_EQ(LogCount("no active object \"PlayerHealth\""), 1);
}

}  // namespace
