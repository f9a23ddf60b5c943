// What the code assumes of the catalogues: stories and levels (GameData), stores (StoreData),
// the inventory's weapon list, quests, promoted games and the story clips.
#include <string>

#include "catalog/game_data.h"
#include "catalog/quest_records.h"
#include "catalog/store_data.h"
#include "flow/content_rules.h"
#include "platform/shooter/weapon_rack.h"

namespace flow {
namespace {

using nlohmann::json;

constexpr int kStarsShown = 105;  // the menu header's fixed total
constexpr int kStarsPerLevel = 3;
constexpr std::size_t kStoreLimit = 10;
constexpr std::int32_t kFirstRunPrimarySlot = 2;

// Ceilings on what content may pay or charge: far above anything the campaign needs, and low
// enough that one win, purchase or quest moves a 32-bit balance by a small part of its range.
constexpr float kLongestLevelSeconds = 24 * 60 * 60;
constexpr std::int64_t kMostLevelCash = 100000;
constexpr std::int64_t kMostLevelMedals = 1000;
constexpr std::int64_t kHighestPrice = 1000000;
constexpr std::int64_t kMostSuppliesPerPurchase = 1000;
constexpr std::int64_t kMostQuestMedals = 1000;

// Index(3) is "[3]", to be put after an array field's name.
std::string Index(std::size_t i) {
  std::string out = "[";  // (in steps: gcc 12 warns falsely on "[" + to_string)
  out += std::to_string(i);
  out += ']';
  return out;
}
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A payment or a price from 0 up to its ceiling; `what` says what the number is.
void CheckAmount(ContentReport& report, const Found& at, const std::string& field, std::int64_t value,
                 std::int64_t ceiling, const std::string& what) {
  // Both ends are allowed: 0 passes, and so does the ceiling itself. The value is taken as 64
  // bits, so a 32-bit field arrives unchanged however large it is.
  if (value < 0)
    ReportAt(report, at, field, "expected " + what + " of 0 or more, found " + std::to_string(value));
  else if (value > ceiling)
    ReportAt(report, at, field, "expected " + what + " of at most " + std::to_string(ceiling) + ", found " +
                                    std::to_string(value));
}

// The holder the game uses: the one in the first scene, else the first anywhere.
std::optional<Found> Holder(const ContentSet& content, const char* type_name, ContentReport& report,
                            const std::string& what) {
  // Gives nothing in two cases: silently when the first scene could not be built, and with an
  // error when no scene has the behaviour. Either way the caller leaves out the checks that need
  // it.
  const auto all = content.FindAll(type_name);
  for (const Found& f : all)
    if (f.scene->name == content.first_scene()) return f;
  if (!all.empty()) return all.front();
  const LoadedScene* first = content.Scene(content.first_scene());
  // A scene the loader refused has already been reported; its holder may well be in it.
  if (first && !first->built) return std::nullopt;
  // When the first scene itself is not there, the error is placed on the config file instead.
  report.Add(first ? first->file : content.config_file(), "", "",
             std::string("no ") + type_name + " behaviour: " + what + " must come with the first scene");
  return std::nullopt;
}

void CheckStories(const ContentSet& content, const GameData& data, const Found& at, ContentReport& report) {
  const auto& stories = data.allStoryInformation;
  if (stories.empty()) ReportAt(report, at, "GameData.allStoryInformation", "expected at least one story");
  // Summed over the stories for the star total at the end.
  std::size_t levels = 0;
  for (std::size_t s = 0; s < stories.size(); ++s) {
    const Story::StoryInformation& story = stories[s];
    const std::string field = "GameData.allStoryInformation" + Index(s);
    if (story.storyName.empty()) ReportAt(report, at, field + ".storyName", "expected the name shown on the story's button");
    // An empty name gets its own message, and only a filled-in one is looked up, so one slip does
    // not give two errors.
    if (story.storySceneName.empty())
      ReportAt(report, at, field + ".storySceneName", "expected the name of the story's scene");
    else if (!content.Scene(story.storySceneName))
      ReportAt(report, at, field + ".storySceneName",
               "no scene file scenes/" + story.storySceneName + ".json for this story");
    if (story.allLevelInformation.empty())
      ReportAt(report, at, field + ".allLevelInformation", "expected at least one level: level 0 is always playable");
    for (std::size_t l = 0; l < story.allLevelInformation.size(); ++l) {
      const Level::LevelInformation& level = story.allLevelInformation[l];
      // Builds up the path shown in the report, such as
      // GameData.allStoryInformation[1].allLevelInformation[0].levelTitle.
      const std::string lf = field + ".allLevelInformation" + Index(l);
      // The countdown and the time bonus are figured from this; past a day it is a slip of the pen.
      if (!(level.timeToCompleteLevel > 0 && level.timeToCompleteLevel <= kLongestLevelSeconds))
        ReportAt(report, at, lf + ".timeToCompleteLevel",
                 "expected a time limit above 0 and at most 86400 seconds (24 h), found " +
                     std::to_string(level.timeToCompleteLevel));
      // A level may pay nothing, so 0 is accepted for cash and medals; the ammunition below must
      // be positive.
      CheckAmount(report, at, lf + ".levelCashReward", level.levelCashReward, kMostLevelCash, "a cash reward");
      CheckAmount(report, at, lf + ".levelMedalReward", level.levelMedalReward, kMostLevelMedals, "a medal reward");
      if (level.levelTitle.empty()) ReportAt(report, at, lf + ".levelTitle", "expected a title for the level list");
      if (level.PrimaryWeaponAmo <= 0)
        ReportAt(report, at, lf + ".PrimaryWeaponAmo", "expected ammunition for the primary weapon, found " +
                                                            std::to_string(level.PrimaryWeaponAmo));
    }
    levels += story.allLevelInformation.size();
  }
  // 35 levels at 3 stars make the 105 shown; 34 levels make 102 and are reported. An empty story
  // list has its own error above and is not reported again here.
  if (!stories.empty() && levels * kStarsPerLevel != kStarsShown)
    ReportAt(report, at, "GameData.allStoryInformation",
             "the menu counts stars out of " + std::to_string(kStarsShown) + ": expected " +
                 std::to_string(kStarsShown / kStarsPerLevel) + " levels in all, found " + std::to_string(levels) +
                 " (" + std::to_string(levels * kStarsPerLevel) + " stars)");
}

// Every weapon order of a story scene's rig, with where it is.
struct WeaponOrder {
  // The name of the scene, used in messages.
  std::string scene;
  std::size_t slots;
};
std::vector<WeaponOrder> WeaponOrders(const ContentSet& content) {
  std::vector<WeaponOrder> out;
  // Found by type name, then narrowed by the cast to read slotOrder. A scene with two racks gives
  // two entries.
  for (const Found& f : content.FindAll("WeaponRack"))
    if (const auto* rack = dynamic_cast<const shooter::WeaponRack*>(f.behaviour))
      out.push_back({f.scene->name, rack->slotOrder.size()});
  return out;
}

void CheckStores(const ContentSet& content, const StoreData& data, const Found& at, ContentReport& report) {
  const auto& stores = data.allStoreInformation;
  const std::string field = "StoreData.allStoreInformation";
  // Nine stores pass, ten do not.
  if (stores.size() >= kStoreLimit)
    ReportAt(report, at, field,
             "expected fewer than ten stores (the bought-item keys of store 1 item 11 and store 11 item 1 are "
             "one key), found " + std::to_string(stores.size()));
  // The names of the stores at kWeaponStore, kGrenadeStore and kHealthStore.
  static const char* const kNames[] = {"Guns", "Garnade", "Health"};
  // kNames is read by position, so if one of these constants changes, the build stops here until
  // the list is put in the new order.
  static_assert(catalog::kWeaponStore == 0 && catalog::kGrenadeStore == 1 && catalog::kHealthStore == 2);
  // The place of a store counts as well as its name: "Health" at index 1 is an error even if the
  // list has all three.
  for (std::size_t t = 0; t < std::size(kNames); ++t) {
    if (t >= stores.size()) {
      ReportAt(report, at, field, "expected store " + std::to_string(t) + " named " + Quoted(kNames[t]) +
                                      ", found only " + std::to_string(stores.size()) + " stores");
      // The later stores are missing too, so one error is enough: with a single store, only store
      // 1 is reported.
      break;
    }
    // Compared letter for letter, spelling and case included.
    if (stores[t].storeName != kNames[t])
      ReportAt(report, at, field + Index(t) + ".storeName",
               "expected " + Quoted(kNames[t]) + ", found " + Quoted(stores[t].storeName));
  }
  // Goes over the whole list, including stores after the three named ones.
  for (std::size_t t = 0; t < stores.size(); ++t)
    if (stores[t].allInventroyInformation.empty())
      ReportAt(report, at, field + Index(t) + ".allInventroyInformation", "expected at least one item in every store");
  constexpr auto kWeapons = static_cast<std::size_t>(catalog::kWeaponStore);
  // The checks of weapon 0 below read it without a further test. This return also puts off the
  // price and supply checks until the weapon store has an item.
  if (stores.size() <= kWeapons || stores[kWeapons].allInventroyInformation.empty()) return;

  const auto& weapons = stores[kWeapons].allInventroyInformation;
  const std::string wf = field + Index(kWeapons) + ".allInventroyInformation";
  if (weapons[0].gunType != InventoryGame::gunType::Primary)
    ReportAt(report, at, wf + "[0].gunType", "weapon 0 is the first-run weapon: expected a Primary weapon");
  if (weapons[0].OryxWeaponOrderIndex != kFirstRunPrimarySlot)
    ReportAt(report, at, wf + "[0].OryxWeaponOrderIndex",
             "weapon 0 is the first-run weapon: expected slot 2 of the weapon order, found " +
                 std::to_string(weapons[0].OryxWeaponOrderIndex));
  // Collected once, since each weapon is compared with the same racks.
  const auto orders = WeaponOrders(content);
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    const std::int32_t slot = weapons[i].OryxWeaponOrderIndex;
    const std::string sf = wf + Index(i) + ".OryxWeaponOrderIndex";
    // Skips the range test as well, so a weapon on the grenade slot gets one error and not a
    // second from each short rack.
    if (slot == shooter::WeaponRack::kGrenadeSlot) {
      ReportAt(report, at, sf, "slot 10 of the weapon order holds the grenades; expected a weapon's slot");
      continue;
    }
    // A weapon must fit the rack of every scene that has one, and each rack it does not fit gives
    // an error naming the scene. With 11 slots, 0 to 10 are inside and 11 is not. Without racks
    // nothing is tested.
    for (const WeaponOrder& order : orders)
      if (slot < 0 || static_cast<std::size_t>(slot) >= order.slots)
        ReportAt(report, at, sf, "slot " + std::to_string(slot) + " is outside the weapon order (slotOrder) of " +
                                     order.scene + ", which has " + std::to_string(order.slots) + " slots");
  }
  // A negative price would pay the player for buying.
  for (std::size_t t = 0; t < stores.size(); ++t)
    for (std::size_t i = 0; i < stores[t].allInventroyInformation.size(); ++i)
      CheckAmount(report, at, field + Index(t) + ".allInventroyInformation" + Index(i) + ".inventoryPrice",
                  stores[t].allInventroyInformation[i].inventoryPrice, kHighestPrice, "a price");
  // Only the grenade and health stores: what they sell is an amount that has to be added, so the
  // way of paying and the size of the amount matter here.
  for (const std::int32_t supplies : {catalog::kGrenadeStore, catalog::kHealthStore}) {
    const auto t = static_cast<std::size_t>(supplies);
    // A missing store has been reported above.
    if (t >= stores.size()) continue;
    for (std::size_t i = 0; i < stores[t].allInventroyInformation.size(); ++i) {
      const auto& item = stores[t].allInventroyInformation[i];
      const std::string itf = field + Index(t) + ".allInventroyInformation" + Index(i);
      if (item.buyingType != InventoryGame::buyingType::Cash)
        ReportAt(report, at, itf + ".buyingType", "expected Cash: a purchase in medals adds no supplies");
      // Tested before CheckAmount, which would let 0 pass; that leaves only the ceiling for it to
      // find.
      if (item.inventoryAmmo <= 0)
        ReportAt(report, at, itf + ".inventoryAmmo", "expected the positive amount a purchase adds");
      else
        CheckAmount(report, at, itf + ".inventoryAmmo", item.inventoryAmmo, kMostSuppliesPerPurchase,
                    "an amount a purchase adds");
    }
  }
}

// The inventory screen's weapon list: one entry per weapon, looked up by the same index as store 0.
void CheckWeaponList(const ContentSet& content, const StoreData& data, ContentReport& report) {
  constexpr auto kWeapons = static_cast<std::size_t>(catalog::kWeaponStore);
  if (data.allStoreInformation.size() <= kWeapons) return;
  // Taken as JSON, so that the two lists can be compared key by key without naming the fields
  // here. A field added to the weapon entries is then compared as well.
  const auto stores = FieldValue(data, "allStoreInformation");
  if (!stores || !stores->is_array() || stores->size() <= kWeapons) return;
  const json& weapons = (*stores)[kWeapons]["allInventroyInformation"];
  for (const Found& f : content.FindAll("GameInventory")) {
    const auto list = FieldValue(*f.behaviour, "allInventoryInformation");
    if (!list || !list->is_array()) continue;
    const std::string field = "GameInventory.allInventoryInformation";
    // Lists of different length are not compared further: the loop below uses the store's index in
    // this list, and equal sizes keep it in range.
    if (list->size() != weapons.size()) {
      ReportAt(report, f, field, "expected the same items as store 0 (\"Guns\"): " + std::to_string(weapons.size()) +
                                     " weapons there, " + std::to_string(list->size()) + " here");
      continue;
    }
    // Walks the keys of the store's item, so a key found only in the inventory's entry goes
    // unnoticed. A key missing there reads as null and counts as a difference.
    for (std::size_t i = 0; i < weapons.size(); ++i)
      for (const auto& [key, value] : weapons[i].items())
        if ((*list)[i].value(key, json()) != value) {
          ReportAt(report, f, field + Index(i) + "." + key,
                   "expected the same as store 0 item " + std::to_string(i) + ": " + value.dump());
          // Leaves only the loop over keys: one error per weapon, and the next weapon is still
          // compared. Two swapped weapons give two errors, not one for each field.
          break;
        }
  }
}

// A won level raises its story's completed count only when the story has a further level, so
// the Level counter tops out at the sum of (levels - 1) over the stories.
void CheckQuests(const ContentSet& content, const GameData* data, ContentReport& report) {
  // Stories of 5, 7 and 1 levels give 4 + 6 + 0 = 10. An empty story adds 0, not -1.
  std::int64_t reachable = 0;
  if (data)
    for (const auto& story : data->allStoryInformation)
      reachable += story.allLevelInformation.empty() ? 0 : static_cast<std::int64_t>(story.allLevelInformation.size()) - 1;
  for (const Found& f : content.FindAll("GameQuests")) {
    const auto quests = FieldValue(*f.behaviour, "allQuestsInformation");
    if (!quests || !quests->is_array()) continue;
    for (std::size_t q = 0; q < quests->size(); ++q) {
      const json& quest = (*quests)[q];
      const std::string field = "GameQuests.allQuestsInformation" + Index(q);
      // A missing target reads as 0 and is reported, with null shown as the value found.
      if (quest.value("target", 0) <= 0)
        ReportAt(report, f, field + ".target", "expected a positive target, found " + quest.value("target", json()).dump());
      // The quest's type is compared as a number, hence the casts of the enum.
      if (quest.value("questType", 0) == static_cast<int>(Quests::questType::Time))
        ReportAt(report, f, field + ".questType",
                 "expected Kill, HeadShot or Level: a Time quest has no counter and can never be claimed");
      // Left out without a story catalogue: `reachable` would be 0 and each Level quest with a
      // positive target would be reported. A target equal to `reachable` passes.
      if (data && quest.value("questType", 0) == static_cast<int>(Quests::questType::Level) &&
          quest.value("target", 0) > reachable)
        ReportAt(report, f, field + ".target",
                 "the level counter reaches at most " + std::to_string(reachable) +
                     " (a story's last level does not raise it): expected a target up to that");
      // A quest has to pay something, so 0 is caught here before CheckAmount, which accepts it,
      // looks at the ceiling.
      if (quest.value("reward", 0) <= 0)
        ReportAt(report, f, field + ".reward", "expected the positive number of medals the quest pays");
      else
        CheckAmount(report, f, field + ".reward", quest.value("reward", std::int64_t{0}), kMostQuestMedals, "a quest reward");
    }
  }
}

void CheckHotGames(const ContentSet& content, ContentReport& report) {
  for (const Found& f : content.FindAll("HotGames")) {
    const auto games = FieldValue(*f.behaviour, "hotGames");
    if (!games || !games->is_array()) continue;
    if (games->empty()) ReportAt(report, f, "HotGames.hotGames", "expected at least one promoted game");
    for (std::size_t i = 0; i < games->size(); ++i) {
      const json& game = (*games)[i];
      const std::string field = "HotGames.hotGames" + Index(i);
      // An icon left unset is null in the JSON and so fails the string test. Whether the picture
      // exists is left to CheckAssets.
      if (!game.contains("image") || !game["image"].is_string())
        ReportAt(report, f, field + ".image", "expected the promoted game's icon");
      const std::string url = game.value("url", std::string());
      if (url.rfind("https://", 0) != 0)
        ReportAt(report, f, field + ".url", "expected an https:// address, found " + Quoted(url));
    }
  }
}

void CheckStoryClips(const ContentSet& content, std::size_t stories, ContentReport& report) {
  for (const Found& f : content.FindAll("AudioClipFiles")) {
    const auto clips = FieldValue(*f.behaviour, "storyMusicAudioClip");
    // Only the number of clips is compared here, not which clip goes with which story.
    if (clips && clips->is_array() && clips->size() != stories)
      ReportAt(report, f, "AudioClipFiles.storyMusicAudioClip",
               "expected one story clip per story: " + std::to_string(stories) + " stories, " +
                   std::to_string(clips->size()) + " clips");
    for (const char* field : {"uiButtonClickAudioClip", "backgroundMusicAudioClip"}) {
      // A clip that is not set comes out as null and is reported; a behaviour that yields no value
      // for the field is passed over.
      const auto clip = FieldValue(*f.behaviour, field);
      if (clip && clip->is_null()) ReportAt(report, f, std::string("AudioClipFiles.") + field, "expected a clip");
    }
  }
}

}  // namespace

void ReportAt(ContentReport& report, const Found& at, const std::string& field, const std::string& message) {
  report.Add(at.scene->file, at.Path(), field, message);
}

void CheckCatalogue(const ContentSet& content, ContentReport& report) {
  std::size_t stories = 0;
  // Stays null when no holder is found or the cast fails, which CheckQuests allows for. It points
  // into the content, so it stays valid after `at` is gone.
  const GameData* game_data = nullptr;
  if (auto at = Holder(content, "GameData", report, "the story catalogue"))
    if ((game_data = dynamic_cast<const GameData*>(at->behaviour))) {
      CheckStories(content, *game_data, *at, report);
      stories = game_data->allStoryInformation.size();
    }
  // The two store checks need the catalogue and are left out without it.
  if (auto at = Holder(content, "StoreData", report, "the store catalogue"))
    if (const auto* data = dynamic_cast<const StoreData*>(at->behaviour)) {
      CheckStores(content, *data, *at, report);
      CheckWeaponList(content, *data, report);
    }
  // These three run whatever was found above, so a missing catalogue does not hide errors in
  // quests, promoted games or clips.
  CheckQuests(content, game_data, report);
  CheckHotGames(content, report);
  CheckStoryClips(content, stories, report);
}

}  // namespace flow
