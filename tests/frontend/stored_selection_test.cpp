// The story and inventory selections as the profile stores them: kept when inside the catalogue,
// shown as entry 0 and child 0 with one exact log line when not, and written back only by Commit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/game_data.h"
#include "catalog/store_data.h"
#include "frontend/inventory_selection.h"
#include "frontend/story_selection.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace {

// Story 0 has two levels and story 1 none; store 0 has one item and store 1 none.
constexpr const char* kSelectionScene = R"({"objects":[
  {"name":"Data","behaviours":[{"type":"GameData","allStoryInformation":[
    {"storyName":"Harbour","allLevelInformation":[{"levelTitle":"Dockside"},{"levelTitle":"Warehouse"}]},
    {"storyName":"Desert","allLevelInformation":[]}]}]},
  {"name":"Stores","behaviours":[{"type":"StoreData","allStoreInformation":[
    {"storeName":"Guns","allInventroyInformation":[{"inventoryTitle":"Carbine"}]},
    {"storeName":"Garnade","allInventroyInformation":[]}]}]}]})";

enum class Catalogue { Stories, Stores };

struct Case {
  Catalogue catalogue;
  int storedEntry;
  std::optional<int> storedChild;  // nothing: the child key is never written
  int entry;
  int child;
  const char* line;  // the one log line of a fallback; "" when the stored selection is kept
};

// What either selection shows, in the same words.
struct Shown {
  int entry = 0;
  int child = 0;
  bool fellBack = false;
  bool hasChild = false;
};

// A fresh run per case, so each starts from an empty profile and an empty log.
class StoredSelectionRun {
 public:
  explicit StoredSelectionRun(Catalogue catalogue) : catalogue_(catalogue) {
    e.AddSceneText("Boot", kSelectionScene);
    e.LoadScene("Boot");
    e.Step(0.1);
  }

  std::string_view EntryKey() const {
    return catalogue_ == Catalogue::Stories ? StaticKey::LastStoryIndex : StaticKey::LastWeaponTypeSelected;
  }
  std::string ChildKey(int entry) const {
    return catalogue_ == Catalogue::Stories ? CompositeKey::LastLevelIndex(entry)
                                            : CompositeKey::LastWeaponSelectInInventory(entry);
  }

  // Reads the selection and, when `commit`, acts on it as a click does.
  Shown Read(bool commit) {
    if (catalogue_ == Catalogue::Stories) {
      const auto s = frontend::StorySelection::Read(e);
      if (commit) s.Commit(e);
      const auto& stories = GameData::instance->allStoryInformation;
      EXPECT_EQ(s.storyInfo, &stories.at(static_cast<std::size_t>(s.story)));
      return {s.story, s.level, s.fellBack, s.levelInfo != nullptr};
    }
    const auto s = frontend::InventorySelection::Read(e);
    if (commit) s.Commit(e);
    const auto& stores = StoreData::instance->allStoreInformation;
    EXPECT_EQ(s.storeInfo, &stores.at(static_cast<std::size_t>(s.store)));
    EXPECT_EQ(s.ItemCount(), stores[static_cast<std::size_t>(s.store)].allInventroyInformation.size());
    return {s.store, s.item, s.fellBack, s.itemInfo != nullptr};
  }

  // Every log line, one after another; "" when nothing was said.
  std::string Log() const {
    std::string all;
    for (const auto& line : e.LogLines()) all += (all.empty() ? "" : " | ") + line;
    return all;
  }

  engine::Engine e;

 private:
  Catalogue catalogue_;
};

TEST(StoredSelection, OutsideTheCatalogueFallsBackWithOneLineAndIsWrittenOnlyOnCommit) {
  constexpr auto kStories = Catalogue::Stories;
  constexpr auto kStores = Catalogue::Stores;
  const Case cases[] = {
      {kStories, 0, 1, 0, 1, ""},
      {kStories, 1, std::nullopt, 1, 0, ""},  // a story without levels, stored level 0: nothing to say
      {kStories, 2, 1, 0, 0, "Stored story 2 is not in the catalogue (2 stories); showing story 0, level 0"},
      {kStories, -1, std::nullopt, 0, 0, "Stored story -1 is not in the catalogue (2 stories); showing story 0, level 0"},
      {kStories, 0, 2, 0, 0, "Stored level 2 of story 0 is not in the catalogue (2 levels); showing level 0"},
      {kStories, 0, -3, 0, 0, "Stored level -3 of story 0 is not in the catalogue (2 levels); showing level 0"},
      {kStories, 1, 1, 1, 0, "Stored level 1 of story 1 is not in the catalogue (0 levels); showing level 0"},
      {kStores, 0, 0, 0, 0, ""},
      {kStores, 1, std::nullopt, 1, 0, ""},
      {kStores, 3, 0, 0, 0, "Stored store 3 is not in the catalogue (2 stores); showing store 0, item 0"},
      {kStores, 0, 1, 0, 0, "Stored item 1 of store 0 is not in the catalogue (1 items); showing item 0"},
      {kStores, 1, 2, 1, 0, "Stored item 2 of store 1 is not in the catalogue (0 items); showing item 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.catalogue == kStories ? "story " : "store ") + std::to_string(c.storedEntry) + ":" +
                 (c.storedChild ? std::to_string(*c.storedChild) : "-"));
    const bool fellBack = *c.line != '\0';
    for (const bool commit : {false, true}) {
      StoredSelectionRun run(c.catalogue);
      auto& prefs = run.e.Prefs();
      prefs.SetInt(run.EntryKey(), c.storedEntry);
      if (c.storedChild) prefs.SetInt(run.ChildKey(c.storedEntry), *c.storedChild);

      const Shown shown = run.Read(commit);
      EXPECT_EQ(shown.entry, c.entry);
      EXPECT_EQ(shown.child, c.child);
      EXPECT_EQ(shown.fellBack, fellBack);
      EXPECT_EQ(shown.hasChild, c.entry == 0);  // entry 0 of each catalogue has children, entry 1 none
      EXPECT_EQ(run.Log(), c.line);

      // Only a fallback acted on is written, and then as what was shown.
      const bool written = commit && fellBack;
      EXPECT_EQ(prefs.GetInt(run.EntryKey(), -99), written ? c.entry : c.storedEntry);
      EXPECT_EQ(prefs.GetInt(run.ChildKey(c.entry), -99),
                written ? c.child : (c.storedChild && c.entry == c.storedEntry ? *c.storedChild : -99));
    }
  }
}

TEST(StoredSelection, NoCatalogueHolderMeansNothingSelectedAndNothingSaid) {
  engine::Engine e;
  e.Prefs().SetInt(StaticKey::LastStoryIndex, 4);
  EXPECT_EQ(frontend::StorySelection::Read(e).storyInfo, nullptr);
  EXPECT_EQ(frontend::InventorySelection::Read(e).storeInfo, nullptr);
  EXPECT_TRUE(e.LogLines().empty());
}

}  // namespace
