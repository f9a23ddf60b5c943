// The content checker on the shipped content, and on copies of it with one thing broken each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "flow/content_checker.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped folder is read in place by the first two tests and is the source of every
// BrokenContent copy. Pictures, clips and maps in such a copy are links back into this folder, so
// a test that wants other contents there has to remove the link before it writes. A write through
// the link would change the shipped file itself.
const fs::path kShipped = fs::path(STRIKELINE_SOURCE_DIR) / "content";

// One line per error. The tests stream this into their assertions, and gtest evaluates the
// streamed part just on failure, so a passing run does not build the text.
std::string DescribeErrors(const engine::ContentErrors& errors) {
  std::string out;
  for (const auto& e : errors) out += e.ToString() + "\n";
  return out;
}

TEST(ShippedContent, PassesTheContentChecker) {
  const engine::ContentErrors errors = flow::CheckContent(kShipped);
  EXPECT_TRUE(errors.empty()) << DescribeErrors(errors);
}

// The command wrapper turns the same check into an exit code and two streams: 0 with a summary on
// `out` and nothing on `err` when there are no errors. ReportsEveryProblemAtOnceAndFailsTheCommand
// covers the opposite outcome.
TEST(ShippedContent, CheckContentCommandSaysSoAndSucceeds) {
  std::ostringstream out, err;
  EXPECT_EQ(flow::RunContentCheck(kShipped, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("the content is sound"), std::string::npos);
  EXPECT_EQ(err.str(), "");
}

// A copy of the shipped content in a temporary folder: scene files, game.json and controls.json
// copied (to be edited), pictures, clips and maps linked one by one (to be removed or replaced
// one by one).
class BrokenContent {
 public:
  // Scenes and the two settings files are real copies, so they can be overwritten where they
  // stand. The bulky media folders are real folders filled with links, which lets a case drop or
  // replace one entry without touching its neighbours.
  BrokenContent() {
    fs::copy(kShipped / "scenes", root() / "scenes");
    fs::copy_file(kShipped / "game.json", root() / "game.json");
    fs::copy_file(kShipped / "controls.json", root() / "controls.json");
    for (const char* folder : {"sprites", "audio", "maps"}) {
      fs::create_directories(root() / folder);
      // The link target is made absolute because a relative one would be resolved from the folder
      // that holds the link, not from the working directory, and would dangle.
      for (const auto& entry : fs::directory_iterator(kShipped / folder))
        fs::create_symlink(fs::absolute(entry.path()), root() / folder / entry.path().filename());
    }
  }
  const fs::path& root() const { return folder_.path(); }

  // Parses scenes/<name>.json on first use and returns the cached document after that, so several
  // edits to one scene add up. The edits live in memory until Check() writes them. The returned
  // reference stays good while other scenes are opened, since std::map does not move its entries.
  json& Scene(const std::string& name) {
    // try_emplace inserts a null document just when the name is new, and `fresh` tells whether the
    // file still has to be read.
    auto [it, fresh] = scenes_.try_emplace(name);
    if (fresh) {
      std::ifstream in(root() / "scenes" / (name + ".json"));
      it->second = json::parse(in);
    }
    return it->second;
  }
  // The object at "/A/B" of a scene (names, as the loader's paths).
  json& Object(const std::string& scene, const std::string& path) {
    // Stands in for the children of an object that has none. The next step then finds nothing and
    // throws, where indexing "children" directly would add a null entry to the scene under test.
    static json kNone = json::array();
    json* level = &Scene(scene)["objects"];
    json* found = nullptr;
    // The leading slash is cut off so that the first step is not an empty name:
    // "/AllLevels/Level3" becomes the steps "AllLevels" and "Level3". The path must therefore
    // start with a slash and hold at least one name.
    std::stringstream steps(path.substr(1));
    for (std::string step; std::getline(steps, step, '/');) {
      found = nullptr;
      // The loop runs through all siblings without stopping, so of two with the same name the
      // later one is taken. An object without a name compares as an empty string.
      for (json& o : *level)
        if (o.value("name", "") == step) found = &o;
      // A case whose target has been moved or renamed in the shipped scene stops here with the
      // path in the text, instead of editing nothing and failing later for an unclear reason.
      if (!found) throw std::runtime_error("no object " + path + " in " + scene);
      level = found->contains("children") ? &(*found)["children"] : &kNone;
    }
    return *found;
  }
  // Returns the first behaviour of that type on the object, as a reference into the cached scene,
  // so assigning through it is an edit that Check() will write. A missing object or a missing
  // behaviour throws.
  json& Behaviour(const std::string& scene, const std::string& path, const std::string& type) {
    for (json& b : Object(scene, path)["behaviours"])
      if (b["type"] == type) return b;
    throw std::runtime_error("no " + type + " on " + path);
  }
  // content/sprites/pictures.json replaced by `text`.
  void Layouts(const std::string& text) {
    // fs::remove takes away the link, not the file it points to. Without this step the write below
    // could follow the link into the shipped layout table.
    fs::remove(root() / "sprites" / "pictures.json");
    test_support::WriteFile(root() / "sprites" / "pictures.json", text);
  }
  // The array inside the cached Splash scene. Repeated calls reach the same document, so a case
  // may read one store and write another through separate calls.
  json& Stores() { return Behaviour("Splash", "/StoreData", "StoreData")["allStoreInformation"]; }
  // A map file of content/maps, as Tiled saved it, to be edited.
  json& Map(const std::string& file) {
    // Works as Scene() does, with two differences: the key is the full file name with its
    // extension, and the text is read from the shipped folder. The link in the copy stays until
    // Check() swaps it for the edited document.
    auto [it, fresh] = maps_.try_emplace(file);
    if (fresh) {
      std::ifstream in(kShipped / "maps" / file);
      it->second = json::parse(in);
    }
    return it->second;
  }
  // The first layer of the given Tiled type, such as "tilelayer" for the wall cells or
  // "objectgroup" for the placed objects. It is a reference into `map`, so changes to it are
  // changes to the map.
  static json& Layer(json& map, const std::string& type) {
    for (json& layer : map["layers"])
      if (layer["type"] == type) return layer;
    throw std::runtime_error("no " + type + " layer");
  }
  // The story array in the cached Splash scene. Stories and their levels are both indexed from 0
  // here and in the field paths of the errors.
  json& Stories() { return Behaviour("Splash", "/GameData", "GameData")["allStoryInformation"]; }

  // Writes the opened scenes and maps to the copy, then runs the checker on the folder. Edits made
  // through Scene(), Object(), Behaviour() or Map() have no effect on disk before this call, while
  // changes made with fs::remove or WriteFile are already there. A document that was opened but
  // left unchanged is written back with the same data.
  engine::ContentErrors Check() {
    for (const auto& [name, doc] : scenes_) test_support::WriteFile(root() / "scenes" / (name + ".json"), doc.dump(1));
    for (const auto& [file, doc] : maps_) {
      fs::remove(root() / "maps" / file);  // the link to the shipped map
      test_support::WriteFile(root() / "maps" / file, doc.dump(1));
    }
    return flow::CheckContent(root());
  }

 private:
  test_support::TempFolder folder_;
  // Keyed by scene name without ".json". Check() writes back just the scenes listed here.
  std::map<std::string, json> scenes_;
  // Keyed by file name with its extension, because Check() uses the key directly as the name in
  // the maps folder.
  std::map<std::string, json> maps_;
};

// Serves both as the path to edit and as the object path expected in the report, so the two cannot
// drift apart.
constexpr const char* kTutorial = "/GameUI/HUD/Tutorial";

// One row of the table below: an edit, and the error it has to cause. The text members are plain
// pointers, so they must point at text that outlives the tests, as string literals do.
struct BreakCase {
  const char* name;
  // Gets a fresh copy of the content and spoils it, through the JSON accessors or directly on
  // disk. It does not call Check() itself; the test does that afterwards.
  std::function<void(BrokenContent&)> breakIt;
  // What the report must hold: the file's name, the object path and field ("*" for any), and
  // a piece of the message.
  const char* file;
  // Compared as a whole with the error's object path, so a parent's path does not match an error
  // on its child.
  const char* object;
  // Also compared as a whole. For a behaviour's field it starts with the behaviour's type and
  // carries the indices, as in "StoreData.allStoreInformation[0].storeName".
  const char* field;
  // Found anywhere in the error's message, so a row can quote just the part that tells this error
  // from others on the same field.
  const char* message;
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of BreakCase. Without it gtest would fall back to printing the bytes of the
// struct.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

// Carries just the parameter. The content copy is built inside the test body, so each case starts
// from unspoiled files.
class OneThingBroken : public testing::TestWithParam<BreakCase> {};

// Applies one edit, runs the checker and looks for a single error that fits file, object, field
// and message together. Further errors are allowed, because one edit can have several
// consequences: renaming an object, for example, also leaves every reference to it dangling.
TEST_P(OneThingBroken, IsReportedWithFileObjectAndField) {
  const BreakCase& c = GetParam();
  BrokenContent content;
  c.breakIt(content);
  const engine::ContentErrors errors = content.Check();
  // All four conditions must hold for the same error. Matching them across different errors would
  // let a right message on the wrong object pass. The file is compared by its last path component,
  // so the temporary folder's name does not matter, and an error on a folder matches the folder's
  // name, as with "scenes".
  bool found = false;
  for (const auto& e : errors)
    found = found || (fs::path(e.file).filename() == c.file && (std::string(c.object) == "*" || e.object_path == c.object) &&
                      (std::string(c.field) == "*" || e.field == c.field) && e.message.find(c.message) != std::string::npos);
  EXPECT_TRUE(found) << "expected " << c.file << ": " << c.object << ": " << c.field << ": ..." << c.message
                     << "...\ngot:\n"
                     << DescribeErrors(errors);
}

// The array must not be empty, or size() - 1 wraps round to a huge index. The cases use it right
// after a push_back to rename the new element, and to reach the last quest.
json& Last(json& array) { return array[array.size() - 1]; }

// Walls round the first enemy of a map whose eight neighbouring cells hold no other object.
void WallInAnEnemy(json& map) {
  // The number of cells in a row. The wall data is one flat list, row after row, so this is needed
  // to turn a column and row into an index.
  const int width = map["width"];
  json& walls = BrokenContent::Layer(map, "tilelayer")["data"];
  const json& objects = BrokenContent::Layer(map, "objectgroup")["objects"];
  // Object positions are divided by 64 and cut to whole numbers to get a column and row: x 200 and
  // y 460 give cell (3, 7).
  const auto cellOf = [](const json& o) {
    return std::pair{static_cast<int>(o["x"].get<double>() / 64), static_cast<int>(o["y"].get<double>() / 64)};
  };
  for (const json& enemy : objects) {
    if (enemy.value("type", "") != "enemy") continue;
    // Named, not a structured binding: the asan build's clang cannot capture those in a lambda.
    const std::pair<int, int> cell = cellOf(enemy);
    const int ex = cell.first, ey = cell.second;
    // Looks for any other object in the 3 by 3 block round the enemy. For an enemy at (5, 7), an
    // object at (6, 8) rules it out and one at (7, 7) does not. The enemy is told from the rest by
    // address, which works because both loops refer to the same array elements and not to copies.
    const bool alone = std::none_of(objects.begin(), objects.end(), [&](const json& o) {
      const auto [ox, oy] = cellOf(o);
      return &o != &enemy && std::abs(ox - ex) <= 1 && std::abs(oy - ey) <= 1;
    });
    // Walling in a crowded enemy would put a wall on another object's cell and break a second
    // thing, so the search goes on to the next enemy.
    if (!alone) continue;
    // Fills the eight cells round the enemy and leaves its own cell as it is. With a width of 20
    // and an enemy at (5, 7), the first cell written is (4, 6), index 6 * 20 + 4 = 124. The sums
    // hold for an enemy at least one cell away from the map's edge.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx != 0 || dy != 0) walls[static_cast<std::size_t>((ey + dy) * width + ex + dx)] = 1;
    // One enclosed enemy is enough for the error, so the rest of the map stays as shipped.
    return;
  }
  // Reached when no enemy stands alone. Throwing makes the case fail with its reason instead of
  // running the checker on an unchanged map.
  throw std::runtime_error("no enemy to wall in");
}

// Each row gives a name, an edit, then the file, object, field and message piece to expect. The
// expected texts quote shipped values and counts, such as the 11 weapon slots or the 35 levels, so
// a change to the shipped content can call for a change here too. Rows are independent and their
// order carries no meaning.
const BreakCase kBreakCases[] = {
    // --- stores and the weapon list
    {"FirstStoreNotGuns", [](BrokenContent& c) { c.Stores()[0]["storeName"] = "Weapons"; },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation[0].storeName", "expected \"Guns\", found \"Weapons\""},
    {"StoresOutOfOrder", [](BrokenContent& c) { std::swap(c.Stores()[1], c.Stores()[2]); },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation[1].storeName", "expected \"Garnade\""},
    {"TenStores",
     [](BrokenContent& c) {
       while (c.Stores().size() < 10) c.Stores().push_back(c.Stores()[2]);
     },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation", "expected fewer than ten stores"},
    {"EmptyStore", [](BrokenContent& c) { c.Stores()[2]["allInventroyInformation"] = json::array(); },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation[2].allInventroyInformation", "at least one item"},
    {"FirstWeaponSecondary", [](BrokenContent& c) { c.Stores()[0]["allInventroyInformation"][0]["gunType"] = "Secondary"; },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation[0].allInventroyInformation[0].gunType",
     "expected a Primary weapon"},
    {"FirstWeaponNotInSlotTwo",
     [](BrokenContent& c) { c.Stores()[0]["allInventroyInformation"][0]["OryxWeaponOrderIndex"] = 3; },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation[0].allInventroyInformation[0].OryxWeaponOrderIndex",
     "expected slot 2 of the weapon order, found 3"},
    {"WeaponSlotOutsideTheOrder",
     [](BrokenContent& c) { c.Stores()[0]["allInventroyInformation"][1]["OryxWeaponOrderIndex"] = 11; },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation[0].allInventroyInformation[1].OryxWeaponOrderIndex",
     "slot 11 is outside the weapon order (slotOrder) of StoryDustwall, which has 11 slots"},
    {"WeaponInTheGrenadeSlot",
     [](BrokenContent& c) { c.Stores()[0]["allInventroyInformation"][1]["OryxWeaponOrderIndex"] = 10; },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation[0].allInventroyInformation[1].OryxWeaponOrderIndex",
     "slot 10 of the weapon order holds the grenades"},
    {"NegativePrice", [](BrokenContent& c) { c.Stores()[1]["allInventroyInformation"][0]["inventoryPrice"] = -100; },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation[1].allInventroyInformation[0].inventoryPrice",
     "expected a price of 0 or more, found -100"},
    {"WeaponPriceBeyondTheCeiling",
     [](BrokenContent& c) {
       // The same item is raised in store 0 and in the menu's weapon list. The list has to mirror
       // store 0, so changing one side alone would risk a mismatch on top of the price error this
       // case is about.
       c.Stores()[0]["allInventroyInformation"][3]["inventoryPrice"] = 2000000000;
       c.Behaviour("Menu", "/GameInventory", "GameInventory")["allInventoryInformation"][3]["inventoryPrice"] = 2000000000;
     },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation[0].allInventroyInformation[3].inventoryPrice",
     "expected a price of at most 1000000, found 2000000000"},
    {"PackAddsBeyondTheCeiling", [](BrokenContent& c) { c.Stores()[2]["allInventroyInformation"][0]["inventoryAmmo"] = 5000; },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation[2].allInventroyInformation[0].inventoryAmmo",
     "expected an amount a purchase adds of at most 1000, found 5000"},
    {"GrenadesPricedInMedals", [](BrokenContent& c) { c.Stores()[1]["allInventroyInformation"][0]["buyingType"] = "Medal"; },
     "Splash.json", "/StoreData", "StoreData.allStoreInformation[1].allInventroyInformation[0].buyingType",
     "expected Cash"},
    {"WeaponListDiffersFromStoreZero",
     [](BrokenContent& c) {
       // After the swap, items 1 and 2 no longer match store 0 while item 0 still does, so the
       // first difference is the one expected at index 1.
       json& list = c.Behaviour("Menu", "/GameInventory", "GameInventory")["allInventoryInformation"];
       std::swap(list[1], list[2]);
     },
     "Menu.json", "/GameInventory", "GameInventory.allInventoryInformation[1].OryxWeaponOrderIndex",
     "expected the same as store 0 item 1"},
    {"WeaponListShorter",
     [](BrokenContent& c) { c.Behaviour("Menu", "/GameInventory", "GameInventory")["allInventoryInformation"].erase(0); },
     "Menu.json", "/GameInventory", "GameInventory.allInventoryInformation", "expected the same items as store 0"},
    {"RigWithTenSlots",
     [](BrokenContent& c) { c.Behaviour("StoryFrostpine", "/Player/FPS Weapons", "WeaponRack")["slotOrder"].erase(10); },
     "StoryFrostpine.json", "/Player/FPS Weapons", "WeaponRack.slotOrder", "expected 11 weapon slots"},

    // --- stories and levels
    {"ZeroTimeLimit", [](BrokenContent& c) { c.Stories()[1]["allLevelInformation"][4]["timeToCompleteLevel"] = 0; },
     "Splash.json", "/GameData", "GameData.allStoryInformation[1].allLevelInformation[4].timeToCompleteLevel",
     "expected a time limit above 0 and at most 86400 seconds (24 h), found 0"},
    {"TimeLimitPastADay", [](BrokenContent& c) { c.Stories()[0]["allLevelInformation"][2]["timeToCompleteLevel"] = 3e38; },
     "Splash.json", "/GameData", "GameData.allStoryInformation[0].allLevelInformation[2].timeToCompleteLevel",
     "expected a time limit above 0 and at most 86400 seconds"},
    {"LevelCashRewardAtTheTopOfTheRange",
     [](BrokenContent& c) { c.Stories()[2]["allLevelInformation"][0]["levelCashReward"] = 2147483647; },
     "Splash.json", "/GameData", "GameData.allStoryInformation[2].allLevelInformation[0].levelCashReward",
     "expected a cash reward of at most 100000, found 2147483647"},
    {"NegativeLevelMedalReward", [](BrokenContent& c) { c.Stories()[0]["allLevelInformation"][0]["levelMedalReward"] = -4; },
     "Splash.json", "/GameData", "GameData.allStoryInformation[0].allLevelInformation[0].levelMedalReward",
     "expected a medal reward of 0 or more, found -4"},
    {"StarsNotOutOf105",
     [](BrokenContent& c) {
       // One more level in story 3 brings the total from 35 to 36, and at three stars a level from
       // 105 to 108 stars, the numbers quoted in the expected message.
       json& levels = c.Stories()[3]["allLevelInformation"];
       levels.push_back(levels[0]);
       // The story's scene gets a matching child, because the checker wants child 0 plus one child
       // per level. Without it the count of children would be wrong as well as the count of stars.
       json& all = c.Object("StoryMossgate", "/AllLevels")["children"];
       all.push_back(all[1]);
       // The copy still bears the name of the level it was made from. A new name keeps the
       // siblings distinct, so that paths by name stay clear.
       Last(all)["name"] = "Level6";
     },
     "Splash.json", "/GameData", "GameData.allStoryInformation", "expected 35 levels in all, found 36 (108 stars)"},
    {"StorySceneMissing", [](BrokenContent& c) { c.Stories()[2]["storySceneName"] = "StoryNowhere"; },
     "Splash.json", "/GameData", "GameData.allStoryInformation[2].storySceneName",
     "no scene file scenes/StoryNowhere.json"},
    {"LevelChildMissing", [](BrokenContent& c) { c.Object("StoryLanternQuay", "/AllLevels")["children"].erase(10); },
     "StoryLanternQuay.json", "/AllLevels", "children", "at least 11 are needed"},
    {"ExtraLevelChild",
     [](BrokenContent& c) {
       // Story 0 has ten levels, so 11 children are right: child 0 and one per level. Adding a
       // renamed copy of child 1 makes 12 while the story data stays at ten.
       json& all = c.Object("StoryDustwall", "/AllLevels")["children"];
       all.push_back(all[1]);
       Last(all)["name"] = "Level11";
     },
     "StoryDustwall.json", "/AllLevels", "", "expected 11 children (child 0 and one per level of story 0), found 12"},
    {"LevelWithoutSpawnPoint",
     [](BrokenContent& c) { c.Object("StoryDustwall", "/AllLevels/Level3")["children"].erase(0); },
     "StoryDustwall.json", "/AllLevels/Level3/PlayerPosition", "", "no child named \"PlayerPosition\""},
    {"EnemyAwayFromItsMapObject",
     [](BrokenContent& c) {
       // Moves the enemy 2 units along the first axis, away from where its map object puts it.
       // Enemies are counted from 0 in the message, so 'Enemy2' is enemy 1.
       json& at = c.Object("StoryDustwall", "/AllLevels/Level1/LevelEnemy/Enemy2")["transform"]["position"];
       at[0] = at[0].get<double>() + 2;
     },
     "StoryDustwall.json", "/AllLevels", "", "level 'Level1': enemy 1 'Enemy2' stands at"},
    {"LevelMapMissing",
     [](BrokenContent& c) { c.Behaviour("StoryMossgate", "/AllLevels/Level2", "LevelMap")["map"] = "maps/nowhere.tmj"; },
     "StoryMossgate.json", "/AllLevels", "", "nowhere.tmj"},
    {"MapWithAHoleInItsOuterWall",
     [](BrokenContent& c) {
       // Clears the first cell of row 5, which is cell (0, 5) on the left outer wall. The data is
       // stored row by row, so its index is 5 times the width: 100 in a map 20 cells wide.
       json& map = c.Map("story0_level01.tmj");
       BrokenContent::Layer(map, "tilelayer")["data"][5 * map["width"].get<int>()] = 0;
     },
     "StoryDustwall.json", "/AllLevels", "", "story0_level01.tmj: layer 'walls': cell (0, 5): the outer wall has a hole"},
    {"MapWithAnEnemyWalledIn", [](BrokenContent& c) { WallInAnEnemy(c.Map("story1_level03.tmj")); },
     "StoryLanternQuay.json", "/AllLevels", "", "cannot be reached from the spawn point"},
    {"LevelWithoutEnemies",
     [](BrokenContent& c) { c.Object("StoryDustwall", "/AllLevels/Level2/LevelEnemy")["children"] = json::array(); },
     "StoryDustwall.json", "/AllLevels/Level2/LevelEnemy", "", "expected at least one enemy"},
    {"EnemyWithoutHead",
     [](BrokenContent& c) { c.Object("StoryDustwall", "/AllLevels/Level1/LevelEnemy/Enemy2")["children"].erase(0); },
     "StoryDustwall.json", "/AllLevels/Level1/LevelEnemy/Enemy2", "", "\"NeckHead\""},
    {"ControllerRenamed", [](BrokenContent& c) { c.Object("StoryMossgate", "/GameController")["name"] = "Controller"; },
     "StoryMossgate.json", "/GameUI/HUD/PauseButton", "Button.onClick[0]", "dangling reference: no object at \"/GameController\""},
    {"ControllerInactive", [](BrokenContent& c) { c.Object("StoryMossgate", "/GameController")["active"] = false; },
     "StoryMossgate.json", "/GameController", "", "no active object named \"GameController\""},
    {"NoLowHealthArrow",
     [](BrokenContent& c) {
       // Removes the last child, so the case depends on Arrow standing last under PlayerHealth in
       // the shipped scene. A child added after it would be removed in its place.
       json& kids = c.Object("StoryDustwall", "/GameUI/HUD/PlayerHealth")["children"];
       kids.erase(kids.size() - 1);
     },
     "StoryDustwall.json", "/GameUI/HUD/PlayerHealth/Arrow", "", "no child named \"Arrow\""},
    {"TwoStarsOnTheCompletionScreen",
     [](BrokenContent& c) {
       // Drops the third star image. Erasing an index past the end throws, so a shipped list that
       // is already shorter shows up as an exception.
       c.Behaviour("StoryDustwall", "/GameController", "GameController")["levelStars"].erase(2);
     },
     "StoryDustwall.json", "/GameController", "GameController.levelStars", "expected at least three star images"},
    {"BonusTextNotAText",
     [](BrokenContent& c) {
       // The path leads to an existing object, but one without a Text behaviour. This tests the
       // type of the target, where the ControllerRenamed and DanglingReference cases test that
       // there is a target at all.
       c.Behaviour("StoryDustwall", "/GameController", "GameController")["timeBounsText"] = "/GameUI/CompleteScreen/Stars";
     },
     "StoryDustwall.json", "/GameController", "GameController.timeBounsText",
     "dangling reference: object /GameUI/CompleteScreen/Stars has no Text"},

    // --- the menu
    {"TwoStarsInTheLevelRow",
     [](BrokenContent& c) {
       // Erases the third of the row template's stars, which leaves the two that the message
       // counts.
       json& stars = c.Object("Menu", "/Canvas/StoryAndLevelScreen/Templates/LevelRef/Level/Stars")["children"];
       stars.erase(2);
     },
     "Menu.json", "/Canvas/StoryAndLevelScreen/Templates/LevelRef/Level/Stars", "",
     "expected at least three star images, found 2"},
    {"LevelRowWithoutLockIcon",
     [](BrokenContent& c) {
       // The lock icon is taken to be child 2 of Level. The error is expected on the template
       // above it, LevelRef, with the missing child given as a path relative to that template.
       json& kids = c.Object("Menu", "/Canvas/StoryAndLevelScreen/Templates/LevelRef/Level")["children"];
       kids.erase(2);
     },
     "Menu.json", "/Canvas/StoryAndLevelScreen/Templates/LevelRef", "", "needs a child \"Level/LockIcon\""},
    {"ClaimButtonClickable",
     [](BrokenContent& c) {
       // The checker wants this template button to start out not interactable, so switching it on
       // is the mistake.
       c.Behaviour("Menu", "/Canvas/MedalScreen/Templates/QuestRef/BG/ClaimBtn", "Button")["interactable"] = true;
     },
     "Menu.json", "/Canvas/MedalScreen/Templates/QuestRef/BG/ClaimBtn", "Button.interactable", "expected false"},
    {"ContainerNotEmpty",
     [](BrokenContent& c) {
       // The braces build a list holding one object with the single entry "name": "Stray". The
       // error is expected on the UpdateUI field that refers to the container, not on the
       // container itself.
       c.Object("Menu", "/Canvas/StoryAndLevelScreen/StoryContent")["children"] = json::array({{{"name", "Stray"}}});
     },
     "Menu.json", "/UpdateUI", "UpdateUI.storyContent", "expected an empty container"},
    {"ScreenUnset", [](BrokenContent& c) { c.Behaviour("Menu", "/Menu", "Menu")["medalScreen"] = nullptr; },
     "Menu.json", "/Menu", "Menu.medalScreen", "expected a value"},
    {"DanglingReference",
     [](BrokenContent& c) { c.Behaviour("Menu", "/UpdateUI", "UpdateUI")["menuCashText"] = "/Canvas/Nowhere"; },
     "Menu.json", "/UpdateUI", "UpdateUI.menuCashText", "dangling reference"},
    {"MenuRenamed", [](BrokenContent& c) { c.Object("Menu", "/Menu")["name"] = "Navigator"; },
     "Menu.json", "/Canvas/MenuScreen/PlayButton", "Button.onClick[0]", "dangling reference: no object at \"/Menu\""},
    {"ListWithoutLayout",
     [](BrokenContent& c) {
       // Behaviours are found by type, not by position, so reordering them in the scene does not
       // disturb the case. size() is read again on each pass, which keeps the index in range after
       // the erase.
       json& quests = c.Object("Menu", "/Canvas/MedalScreen/QuestContent")["behaviours"];
       for (std::size_t i = 0; i < quests.size(); ++i)
         if (quests[i]["type"] == "ListLayout") quests.erase(i);
     },
     "Menu.json", "/Canvas/MedalScreen/QuestContent", "", "expected a ListLayout"},
    {"ListLayoutWithoutColumns",
     [](BrokenContent& c) {
       // Zero is the nearest value below the allowed minimum of one entry a row.
       c.Behaviour("Menu", "/Canvas/StoryAndLevelScreen/LevelContent", "ListLayout")["columns"] = 0;
     },
     "Menu.json", "/Canvas/StoryAndLevelScreen/LevelContent", "ListLayout.columns", "expected 1 or more entries a row"},
    {"ListRowsOnTopOfEachOther",
     [](BrokenContent& c) {
       // The two numbers are the step from entry to entry within a row and the step from row to
       // row. With the second at 0, each row lands on the one before it.
       c.Behaviour("Menu", "/Canvas/InventoryScreen/InventoryContent", "ListLayout")["spacing"] = {380, 0};
     },
     "Menu.json", "/Canvas/InventoryScreen/InventoryContent", "ListLayout.spacing", "the rows would cover each other"},
    {"ListRowEntriesOnTopOfEachOther",
     [](BrokenContent& c) {
       // The counterpart of the case above: the rows are 74 apart, but the entries within a row
       // have no step between them and would share one place.
       c.Behaviour("Menu", "/Canvas/InventoryScreen/StoreContent", "ListLayout")["spacing"] = {0, 74};
     },
     "Menu.json", "/Canvas/InventoryScreen/StoreContent", "ListLayout.spacing", "the entries of a row would cover"},
    {"PrivacyLinkNotHttps",
     [](BrokenContent& c) { c.Behaviour("Menu", "/Menu", "Menu")["privacyPolicyUrl"] = "file:///etc/passwd"; },
     "Menu.json", "/Menu", "Menu.privacyPolicyUrl", "expected an https:// address"},
    {"QuestTargetZero",
     [](BrokenContent& c) { c.Behaviour("Menu", "/GameQuests", "GameQuests")["allQuestsInformation"][3]["target"] = 0; },
     "Menu.json", "/GameQuests", "GameQuests.allQuestsInformation[3].target", "expected a positive target"},
    {"LevelQuestOutOfReach",
     [](BrokenContent& c) { Last(c.Behaviour("Menu", "/GameQuests", "GameQuests")["allQuestsInformation"])["target"] = 35; },
     "Menu.json", "/GameQuests", "GameQuests.allQuestsInformation[11].target", "the level counter reaches at most 31"},
    {"QuestRewardBeyondTheCeiling",
     [](BrokenContent& c) { c.Behaviour("Menu", "/GameQuests", "GameQuests")["allQuestsInformation"][2]["reward"] = 1000000; },
     "Menu.json", "/GameQuests", "GameQuests.allQuestsInformation[2].reward",
     "expected a quest reward of at most 1000, found 1000000"},
    {"TimeQuest",
     [](BrokenContent& c) { c.Behaviour("Menu", "/GameQuests", "GameQuests")["allQuestsInformation"][0]["questType"] = "Time"; },
     "Menu.json", "/GameQuests", "GameQuests.allQuestsInformation[0].questType", "can never be claimed"},
    {"NoPromotedGame", [](BrokenContent& c) { c.Behaviour("Menu", "/HotGames", "HotGames")["hotGames"] = json::array(); },
     "Menu.json", "/HotGames", "HotGames.hotGames", "expected at least one promoted game"},
    {"UnknownField", [](BrokenContent& c) { c.Behaviour("Menu", "/Menu", "Menu")["menuScren"] = "/Canvas/MenuScreen"; },
     "Menu.json", "/Menu", "Menu.menuScren", "unknown field of Menu"},

    // --- the first and loading scenes, pictures and clips
    {"StoryClipMissing",
     [](BrokenContent& c) { c.Behaviour("Splash", "/AudioClipFiles", "AudioClipFiles")["storyMusicAudioClip"].erase(3); },
     "Splash.json", "/AudioClipFiles", "AudioClipFiles.storyMusicAudioClip",
     "expected one story clip per story: 4 stories, 3 clips"},
    {"NoCreatePlayerRecord",
     [](BrokenContent& c) {
       // Takes the object out of the scene's top level by name. No object is left to blame, so the
       // error belongs to the scene as a whole.
       json& objects = c.Scene("Splash")["objects"];
       for (std::size_t i = 0; i < objects.size(); ++i)
         if (objects[i]["name"] == "CreatePlayerRecord") objects.erase(i);
     },
     "Splash.json", "", "", "expected a CreatePlayerRecord behaviour"},
    {"ConsentButtonUnbound",
     [](BrokenContent& c) {
       // The button stays in place but calls nothing. The error is expected on AdsManager, whose
       // GDPR panel needs the binding, and not on the button.
       c.Behaviour("Splash", "/AdsManager/ConsentCanvas/GDPR/Random", "Button")["onClick"] = json::array();
     },
     "Splash.json", "/AdsManager", "AdsManager.GDPR", "needs a button bound to AdsManager.Random"},
    {"NoLoadingScene", [](BrokenContent& c) { fs::remove(c.root() / "scenes" / "Loading.json"); },
     "scenes", "", "", "no scene file Loading.json"},
    {"FirstSceneMissing",
     [](BrokenContent& c) {
       // game.json is a real copy, so it can be overwritten without removing it first. The new
       // text is valid JSON, which leaves the unknown scene name as the mistake.
       test_support::WriteFile(c.root() / "game.json", R"({"firstScene": "Intro", "applicationId": "games.x"})");
     },
     "game.json", "", "firstScene", "no scene file scenes/Intro.json"},
    {"SpriteMissing",
     [](BrokenContent& c) { c.Behaviour("Loading", "/Canvas/Background", "Image")["sprite"] = "no_such_picture"; },
     "Loading.json", "/Canvas/Background", "Image.sprite", "no picture"},
    {"SpriteNotAPng",
     [](BrokenContent& c) {
       // The name still ends in .png and the file exists, so the checker can find this mistake
       // just by reading the content. The link goes first, to keep the shipped picture out of the
       // write.
       fs::remove(c.root() / "sprites" / "splash.png");
       test_support::WriteFile(c.root() / "sprites" / "splash.png", "GIF89a, not a PNG");
     },
     "Splash.json", "/Canvas/SplashImage", "Image.sprite", "is not a PNG file"},
    {"SpriteCutOff",
     [](BrokenContent& c) {
       // Binary mode keeps the bytes exactly as stored, so that the cut below is the one change to
       // the picture.
       std::ifstream in(kShipped / "sprites" / "splash.png", std::ios::binary);
       std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
       // Half the file keeps the PNG signature at the front and loses the IEND chunk at the end.
       // The checker must therefore call the file damaged, and not say that it is no PNG at all.
       bytes.resize(bytes.size() / 2);
       fs::remove(c.root() / "sprites" / "splash.png");
       test_support::WriteFile(c.root() / "sprites" / "splash.png", bytes);
     },
     "Splash.json", "/Canvas/SplashImage", "Image.sprite", "is a damaged PNG file: does not end with IEND"},
    {"SpriteNameReachesOut",
     [](BrokenContent& c) { c.Behaviour("Loading", "/Canvas/Background", "Image")["sprite"] = "../game"; },
     "Loading.json", "/Canvas/Background", "Image.sprite", "plain file stems"},
    {"ClipMissing", [](BrokenContent& c) { fs::remove(c.root() / "audio" / "story_music_3.wav"); },
     "Splash.json", "/AudioClipFiles", "AudioClipFiles.storyMusicAudioClip", "story_music_3"},

    // --- the HUD's radar
    {"RadarSeesNothing", [](BrokenContent& c) { c.Behaviour("StoryDustwall", "/GameUI/HUD/Radar", "Radar")["range"] = 0; },
     "StoryDustwall.json", "/GameUI/HUD/Radar", "Radar.range", "expected floor units above 0"},
    {"RadarPaintsOutsideItsSpot",
     [](BrokenContent& c) { c.Behaviour("StoryDustwall", "/GameUI/HUD/Radar", "Radar")["innerFraction"] = 1.5; },
     "StoryDustwall.json", "/GameUI/HUD/Radar", "Radar.innerFraction", "at most 1"},

    // --- the pictures' layout table
    {"LayoutOfAMissingPicture", [](BrokenContent& c) { c.Layouts("{\"pictures\": {\"no_such\": {\"border\": [1, 1, 1, 1]}}}"); },
     "pictures.json", "pictures/no_such", "", "no picture"},
    {"BorderLeavesNoMiddle", [](BrokenContent& c) { c.Layouts("{\"pictures\": {\"panel\": {\"border\": [64, 8, 64, 8]}}}"); },
     "pictures.json", "pictures/panel", "border", "leaves no middle in a 128x128 picture"},
    {"DecorationOutsideThePicture",
     [](BrokenContent& c) { c.Layouts("{\"pictures\": {\"panel\": {\"decorations\": [[100, 100, 40, 10]]}}}"); },
     "pictures.json", "pictures/panel", "decorations[0]", "reaches outside the 128x128 picture"},
    {"LayoutNotAList", [](BrokenContent& c) { c.Layouts("{\"pictures\": {\"panel\": {\"border\": 32}}}"); },
     "pictures.json", "pictures/panel", "border", "expected [left, top, right, bottom]"},

    // --- the keys
    {"ControlsKeyMisspelt",
     [](BrokenContent& c) {
       // controls.json is not a scene, so it does not go through Scene() and Check() will not
       // write it. The case parses, edits and writes it back on its own. "R" is kept as a valid
       // first key, which puts the misspelt one at index 1.
       json controls = json::parse(std::ifstream(c.root() / "controls.json"));
       controls["actions"]["reload"] = json::array({"R", "Rr"});
       test_support::WriteFile(c.root() / "controls.json", controls.dump());
     },
     "controls.json", "", "actions.reload[1]", "\"Rr\" is not a key name"},
    {"ControlsMissing", [](BrokenContent& c) { fs::remove(c.root() / "controls.json"); },
     "controls.json", "", "(the file)", "cannot be read"},
    {"ShortcutToNoAction",
     [](BrokenContent& c) { c.Behaviour("StoryDustwall", "/GameUI/HUD/PauseButton", "KeyShortcut")["action"] = "pawse"; },
     "StoryDustwall.json", "/GameUI/HUD/PauseButton", "KeyShortcut.action", "\"pawse\" is not an action of controls.json"},
    {"TouchButtonOfNoAction",
     [](BrokenContent& c) { c.Behaviour("StoryDustwall", "/GameUI/HUD/TouchControls/Layout/Fire", "TouchControl")["action"] = "shoot"; },
     "StoryDustwall.json", "/GameUI/HUD/TouchControls/Layout/Fire", "TouchControl.action", "\"shoot\" is not an action of controls.json"},

    // --- the first level's hints
    {"TutorialWatchesWhatItCannot",
     [](BrokenContent& c) { c.Behaviour("StoryDustwall", kTutorial, "TutorialHints")["steps"][1]["action"] = "jump"; },
     "StoryDustwall.json", kTutorial, "TutorialHints.steps[1].action", "\"jump\" is not something the tutorial can watch"},
    {"TutorialSaysNothingToAController",
     [](BrokenContent& c) { c.Behaviour("StoryDustwall", kTutorial, "TutorialHints")["steps"][2].erase("controller"); },
     "StoryDustwall.json", kTutorial, "TutorialHints.steps[2].controller", "expected the hint shown to a player on a controller"},
    {"TutorialNamesNoSuchAction",
     [](BrokenContent& c) {
       // A word in braces stands for an action of controls.json. The letters are swapped so that
       // the text still looks like a hint but names no action.
       c.Behaviour("StoryDustwall", kTutorial, "TutorialHints")["steps"][3]["keyboardMouse"] = "Reload with {relaod}";
     },
     "StoryDustwall.json", kTutorial, "TutorialHints.steps[3].keyboardMouse", "\"{relaod}\" is not an action of controls.json"},
    {"TutorialNamesAKeyToAFinger",
     [](BrokenContent& c) { c.Behaviour("StoryDustwall", kTutorial, "TutorialHints")["steps"][0]["touch"] = "Press {fire}"; },
     "StoryDustwall.json", kTutorial, "TutorialHints.steps[0].touch", "a finger has no keys"},
    {"TutorialWithoutSteps",
     [](BrokenContent& c) { c.Behaviour("StoryDustwall", kTutorial, "TutorialHints")["steps"] = json::array(); },
     "StoryDustwall.json", kTutorial, "TutorialHints.steps", "expected at least one hint"},
    {"TouchControlOfNoRole",
     [](BrokenContent& c) { c.Behaviour("StoryDustwall", "/GameUI/HUD/TouchControls/Layout/LookArea", "TouchControl")["role"] = "swipe"; },
     "StoryDustwall.json", "/GameUI/HUD/TouchControls/Layout/LookArea", "TouchControl.role", "\"swipe\" is not \"stick\""},
};

// The row's name becomes the last part of the test name, so one case can be picked with a filter.
// gtest accepts letters, digits and underscores there, and two rows may not share a name.
INSTANTIATE_TEST_SUITE_P(CheckContent, OneThingBroken, testing::ValuesIn(kBreakCases),
                         [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

// Breaks three unrelated things, in two scenes and in the audio folder, to see that the checker
// goes on after the first error and that the command reports all of them.
TEST(CheckContent, ReportsEveryProblemAtOnceAndFailsTheCommand) {
  BrokenContent content;
  content.Stores()[0]["storeName"] = "Weapons";
  content.Behaviour("Menu", "/GameQuests", "GameQuests")["allQuestsInformation"][1]["target"] = -5;
  fs::remove(content.root() / "audio" / "ui_click.wav");
  // The first two edits exist just in memory until this call, and RunContentCheck reads the folder
  // on its own. The errors returned here are dropped, because the command's report is what is
  // tested.
  content.Check();  // writes the edited scenes
  std::ostringstream out, err;
  // Exit code 1 is what a caller such as a build script sees when the content has problems.
  EXPECT_EQ(flow::RunContentCheck(content.root(), out, err), 1);
  const std::string report = err.str();
  EXPECT_NE(report.find("storeName: expected \"Guns\""), std::string::npos) << report;
  EXPECT_NE(report.find("allQuestsInformation[1].target: expected a positive target, found -5"), std::string::npos)
      << report;
  EXPECT_NE(report.find("ui_click"), std::string::npos) << report;
  // Each of the three edits has to count once. A clip used in two places, or a follow-on error
  // from one of the edits, would change this number.
  EXPECT_NE(report.find("3 problems in "), std::string::npos) << report;
  // The report goes to `err` alone, and the line that calls the content sound must not appear
  // beside it.
  EXPECT_EQ(out.str(), "");
}

TEST(CheckContent, AFolderThatIsNotThereIsOneProblem) {
  // The temporary folder exists, but nothing creates "missing" inside it.
  test_support::TempFolder folder;
  const engine::ContentErrors errors = flow::CheckContent(folder.path() / "missing");
  // A single error means the checker stops at the absent folder and does not go on to list each
  // file it cannot find there. ASSERT ends the test when the count is wrong, so errors[0] is not
  // read from an empty list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("not a folder"), std::string::npos);
}

}  // namespace
