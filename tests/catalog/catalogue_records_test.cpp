/*
 * Loads catalogue scenes from JSON text into an engine and checks what the records hold
 * afterwards: stories, levels, stores, items, quests and difficulties. The fixture loads one
 * shared scene and keeps pointers to the two catalogue instances; its tests read the records
 * directly or through lookup methods, which answer a bad index with null and a log line. The
 * remaining tests each build their own engine, either to have CheckScene report faulty content or
 * to load small scenes of their own.
 */
#include <gtest/gtest.h>

#include "catalog/game_data.h"
#include "catalog/quest_records.h"
#include "catalog/store_data.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "profile/static_key.h"

namespace {

// Quest records are held by the menu's quest manager; a stand-in holder reads them here.
class QuestListHolder : public engine::Behaviour {
  REFLECTED_TYPE(QuestListHolder)
 public:
  // Registering in the constructor makes the record types known before scene data can fill the
  // list of this object.
  QuestListHolder() { catalog::RegisterQuestRecords(); }
  REFLECTED_FIELD(std::vector<Quests::QuestsInformation>, allQuestsInformation);
};
// The registered name differs from the class name, and the scene text must use the registered one.
const auto kQuestListHolder = engine::Register<QuestListHolder>("TestQuestListHolder");

// The fixture's tests expect these very values, so change both together. Some fields are left out
// and the tests rely on their defaults: the second level has no GrenadeAmo and the Frag item no
// buyingType. Desert is a story that exists but has no levels, which the out-of-range test needs.
constexpr const char* kCatalogueScene = R"({"objects":[
  {"name":"Data","behaviours":[{"type":"GameData","allStoryInformation":[
    {"storyNo":"1","storyName":"Harbour","storySceneName":"Story1","storyImage":"story/harbour",
     "allLevelInformation":[
       {"levelNo":"1","levelTitle":"Dockside","levelDescription":"Clear the docks","levelSprite":"level/dock",
        "questType":"KillEnemyHeadShot","PrimaryWeaponAmo":90,"SecondaryWeaponAmo":30,"GrenadeAmo":1,
        "timeToCompleteLevel":180.5,"levelCashReward":250,"levelMedalReward":2},
       {"levelNo":"2","levelTitle":"Warehouse","questType":3,"timeToCompleteLevel":120}]},
    {"storyNo":"2","storyName":"Desert","storySceneName":"Story2","allLevelInformation":[]}]}]},
  {"name":"Stores","behaviours":[{"type":"StoreData","allStoreInformation":[
    {"storeName":"Guns","storeSceneName":"","storeImage":"store/guns","allInventroyInformation":[
      {"inventoryType":"Gun","inventoryNo":"7","inventoryTitle":"Carbine","inventoryDescription":"Short rifle",
       "inventorySprite":"items/carbine","inventoryPrice":1500,"inventoryAmmo":0,"gunType":"Secondary",
       "buyingType":"Medal","OryxWeaponOrderIndex":4}]},
    {"storeName":"Garnade","allInventroyInformation":[
      {"inventoryType":"Garnade","inventoryTitle":"Frag","inventoryPrice":100,"inventoryAmmo":3}]}]}]},
  {"name":"Quests","behaviours":[{"type":"TestQuestListHolder","allQuestsInformation":[
    {"questsNo":"1","questsDescription":"Kill 50 enemies","target":50,"questType":"Kill","reward":5},
    {"questsDescription":"Win 10 levels","target":10,"questType":"Level","reward":20}]}]},
  {"name":"Score","behaviours":[{"type":"GameScore"}]}]})";

// Every test gets a fresh engine with the shared scene loaded and stepped once. The two pointers
// are borrowed from the static instances and are not owned here.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.AddSceneText("Boot", kCatalogueScene);
    e.LoadScene("Boot");
    e.Step(0.1);
    data = GameData::instance.get();
    stores = StoreData::instance.get();
    // A fatal failure in SetUp skips the test body, so the tests use both pointers unchecked. The
    // first log line is printed as the likely cause, with a guard for an empty log.
    ASSERT_NE(data, nullptr) << (e.LogLines().empty() ? "" : e.LogLines().front());
    ASSERT_NE(stores, nullptr);
  }
  engine::Engine e;
  GameData* data = nullptr;
  StoreData* stores = nullptr;
};

TEST_F(CatalogueTest, StoriesAndLevelsAreReadFromTheScene) {
  ASSERT_EQ(data->allStoryInformation.size(), 2u);
  const Story::StoryInformation* first = data->getSelectedStoryInformation(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->storyName, "Harbour");
  EXPECT_EQ(first->storySceneName, "Story1");
  EXPECT_EQ(first->storyImage.name, "story/harbour");
  // Fatal on purpose of indexing: the lines below read entries 0 and 1 of this list.
  ASSERT_EQ(first->allLevelInformation.size(), 2u);

  const Level::LevelInformation& level = first->allLevelInformation[0];
  EXPECT_EQ(level.levelTitle, "Dockside");
  EXPECT_EQ(level.levelDescription, "Clear the docks");
  EXPECT_EQ(level.levelSprite.name, "level/dock");
  EXPECT_EQ(level.questType, Level::levelType::KillEnemyHeadShot);
  EXPECT_EQ(level.PrimaryWeaponAmo, 90);
  EXPECT_EQ(level.SecondaryWeaponAmo, 30);
  EXPECT_EQ(level.GrenadeAmo, 1);
  EXPECT_FLOAT_EQ(level.timeToCompleteLevel, 180.5f);
  EXPECT_EQ(level.levelCashReward, 250);
  EXPECT_EQ(level.levelMedalReward, 2);
  // An enumeration may also be written by number; absent fields keep their defaults.
  EXPECT_EQ(first->allLevelInformation[1].questType, Level::levelType::SuicideBomber);
  EXPECT_EQ(first->allLevelInformation[1].GrenadeAmo, 0);

  const Story::StoryInformation* second = data->getSelectedStoryInformation(1);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->allLevelInformation.empty());
  // Compares addresses, not contents: the lookup must return the entry inside the catalogue itself
  // rather than a copy.
  EXPECT_EQ(data->getLevelInformation(0, 1), &first->allLevelInformation[1]);
  // Neither loading the scene nor the valid lookups above may have logged anything.
  EXPECT_TRUE(e.LogLines().empty());
}

TEST_F(CatalogueTest, StoresAndItemsAreReadFromTheScene) {
  const Store::StoreInformation* guns = stores->getSelectedStoreInformation(0);
  ASSERT_NE(guns, nullptr);
  EXPECT_EQ(guns->storeName, "Guns");
  EXPECT_EQ(guns->storeImage.name, "store/guns");
  ASSERT_EQ(guns->allInventroyInformation.size(), 1u);

  const InventoryGame::InventoryInformation& carbine = guns->allInventroyInformation[0];
  EXPECT_EQ(carbine.inventoryType, InventoryGame::InventoryType::Gun);
  EXPECT_EQ(carbine.getInventoryNo(), "7");
  EXPECT_EQ(carbine.getInventoryTitle(), "Carbine");
  EXPECT_EQ(carbine.getInventoryDescription(), "Short rifle");
  EXPECT_EQ(carbine.getInventorySprite().name, "items/carbine");
  EXPECT_EQ(carbine.getInventoryPrice(), 1500);
  EXPECT_EQ(carbine.getGunType(), InventoryGame::gunType::Secondary);
  // Checks the way back from enumeration value to name, which must match the spelling used in the
  // scene.
  EXPECT_EQ(InventoryGame::GunTypeName(carbine.gunType), "Secondary");
  EXPECT_EQ(carbine.buyingType, InventoryGame::buyingType::Medal);
  EXPECT_EQ(carbine.OryxWeaponOrderIndex, 4);

  const InventoryGame::InventoryInformation* frag = stores->getInventoryInformation(1, 0);
  ASSERT_NE(frag, nullptr);
  EXPECT_EQ(frag->inventoryType, InventoryGame::InventoryType::Garnade);
  EXPECT_EQ(frag->inventoryAmmo, 3);
  // The scene gives Frag no buyingType, so this is the default.
  EXPECT_EQ(frag->buyingType, InventoryGame::buyingType::Cash);
}

TEST_F(CatalogueTest, QuestRecordsAreReadFromTheScene) {
  // Finds the holder by object name and C++ type; the registered name plays no part here.
  const auto& quests = e.Find("Quests")->Get<QuestListHolder>()->allQuestsInformation;
  ASSERT_EQ(quests.size(), 2u);
  EXPECT_EQ(quests[0].questsDescription, "Kill 50 enemies");
  EXPECT_EQ(quests[0].target, 50);
  EXPECT_EQ(quests[0].questType, Quests::questType::Kill);
  EXPECT_EQ(quests[1].questType, Quests::questType::Level);
  EXPECT_EQ(quests[1].reward, 20);
}

// Covers an index one past the end, a negative one, an empty inner list and a bad outer index.
// When the outer index is bad, only the outer list is reported: level 0 of story 9 logs that there
// is no entry 9 and nothing about levels.
TEST_F(CatalogueTest, OutOfRangeLookupsAreLoggedAndReturnNothing) {
  // The lookups return different record types, so the results are held as untyped pointers, which
  // is enough to compare with null. They run while the array is initialised, and a braced list is
  // evaluated in order, so log line i belongs to case i.
  struct Case {
    const void* found;
    const char* line;
  } const cases[] = {
      {data->getSelectedStoryInformation(2), "allStoryInformation has no entry 2 (2 entries)"},
      {data->getSelectedStoryInformation(-1), "allStoryInformation has no entry -1 (2 entries)"},
      {data->getLevelInformation(0, 2), "allStoryInformation[0].allLevelInformation has no entry 2 (2 entries)"},
      {data->getLevelInformation(1, 0), "allStoryInformation[1].allLevelInformation has no entry 0 (0 entries)"},
      {data->getLevelInformation(9, 0), "allStoryInformation has no entry 9 (2 entries)"},
      {stores->getSelectedStoreInformation(2), "allStoreInformation has no entry 2 (2 entries)"},
      {stores->getInventoryInformation(0, 1), "allStoreInformation[0].allInventroyInformation has no entry 1 (1 entry)"},
      {stores->getInventoryInformation(-4, 0), "allStoreInformation has no entry -4 (2 entries)"},
  };
  // Fatal, because the loop indexes the log by case number. It also shows that SetUp logged
  // nothing.
  ASSERT_EQ(e.LogLines().size(), std::size(cases));  // one line per failed lookup
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].found, nullptr) << cases[i].line;
    EXPECT_EQ(e.LogLines()[i], cases[i].line);
  }
}

// One unknown name must give exactly one error, and its message must quote the offending value.
// The scene is only checked, never loaded.
TEST(CatalogueContent, UnknownEnumerationNameRefusesTheScene) {
  engine::Engine e;
  e.AddSceneText("Bad", R"({"objects":[{"name":"Stores","behaviours":[{"type":"StoreData","allStoreInformation":[
      {"storeName":"Guns","allInventroyInformation":[{"gunType":"Tertiary"}]}]}]}]})");
  const auto errors = e.CheckScene("Bad");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("Tertiary"), std::string::npos) << errors[0].message;
}

TEST(CatalogueContent, UnknownRecordFieldIsReportedWithTheRecordName) {
  engine::Engine e;
  e.AddSceneText("Bad", R"({"objects":[{"name":"Data","behaviours":[{"type":"GameData","allStoryInformation":[
      {"allLevelInformation":[{"levelTitel":"typo"}]}]}]}]})");
  const auto errors = e.CheckScene("Bad");
  ASSERT_EQ(errors.size(), 1u);
  // The message must name both the misspelt field and its record, so that an author can find it
  // inside nested lists.
  EXPECT_NE(errors[0].message.find("\"levelTitel\" of LevelInformation"), std::string::npos) << errors[0].message;
}

// The first instance must outlive the scene change and keep its own data. The second catalogue has
// two entries and another first name, so either check below would notice if it had replaced or
// been merged into the first.
TEST(CatalogueContent, SecondGameDataIsDiscardedAndTheFirstCatalogueStays) {
  engine::Engine e;
  e.AddSceneText("Boot", R"({"objects":[{"name":"Data","behaviours":[{"type":"GameData",
      "allStoryInformation":[{"storyName":"First"}]}]}]})");
  e.AddSceneText("Boot2", R"({"objects":[{"name":"Data","behaviours":[{"type":"GameData",
      "allStoryInformation":[{"storyName":"Second"},{"storyName":"Third"}]}]}]})");
  e.LoadScene("Boot");
  e.Step(0.1);
  e.LoadScene("Boot2");
  e.Step(0.1);
  e.Step(0.1);
  ASSERT_TRUE(GameData::instance);
  // Fatal, since the next line dereferences the lookup of entry 0 without a null check.
  ASSERT_EQ(GameData::instance->allStoryInformation.size(), 1u);
  EXPECT_EQ(GameData::instance->getSelectedStoryInformation(0)->storyName, "First");
}

}  // namespace

// The stored value is an index into allDifficultyInformation. With nothing stored the result is
// Normal, which is entry 1 here, so the fallback cannot be mistaken for index 0.
TEST(CatalogueContent, TheChosenDifficultyIsTheStoredOneWithNormalForNoneAndNothingForAStrangerOne) {
  engine::Engine e;
  e.AddSceneText("Boot", R"({"objects":[{"name":"Data","behaviours":[{"type":"GameData","allStoryInformation":[],
    "allDifficultyInformation":[
      {"difficultyName":"Easy","difficultyDescription":"Softer","enemyDamage":0.5,"enemyFirstShotDelay":1},
      {"difficultyName":"Normal"},
      {"difficultyName":"Hard","enemyDamage":2,"enemyAccuracy":1.5,"enemyReaction":0.5}]}]}]})");
  e.LoadScene("Boot");
  e.Step(0.1);
  const GameData* data = GameData::instance.get();
  ASSERT_NE(data, nullptr) << (e.LogLines().empty() ? "" : e.LogLines().front());
  // The checks below index entries 0 to 2 directly.
  ASSERT_EQ(data->allDifficultyInformation.size(), 3u);
  EXPECT_FLOAT_EQ(data->allDifficultyInformation[0].enemyFirstShotDelay, 1);
  EXPECT_FLOAT_EQ(data->allDifficultyInformation[1].enemyDamage, 1) << "a factor left out is as tuned";
  EXPECT_FLOAT_EQ(data->allDifficultyInformation[2].enemyReaction, 0.5f);

  struct Case {
    const char* stored;  // nullptr: no choice stored
    int value;
    const char* chosen;  // nullptr: none
  } const cases[] = {{nullptr, 0, "Normal"}, {"Easy", 0, "Easy"}, {"Hard", 2, "Hard"}, {"too far", 3, nullptr},
                     {"negative", -1, nullptr}};
  // The order matters: the preferences keep their value from one round to the next, so the case
  // with nothing stored must come first. Storing 0 for Easy then shows that a stored zero differs
  // from no choice, and 3 is the first index past the three entries.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    if (c.stored) e.Prefs().SetInt(StaticKey::Difficulty, c.value);
    // The log grows across rounds, so each round compares against its own starting count.
    const auto lines = e.LogLines().size();
    const Difficulty::DifficultyInformation* chosen = data->getChosenDifficulty();
    if (!c.chosen) {
      EXPECT_EQ(chosen, nullptr);
      EXPECT_EQ(e.LogLines().size(), lines + 1) << "a stored choice the content lacks is logged";
    } else {
      // Fatal, because the name is read through this pointer next.
      ASSERT_NE(chosen, nullptr);
      EXPECT_EQ(chosen->difficultyName, c.chosen);
    }
  }
}
