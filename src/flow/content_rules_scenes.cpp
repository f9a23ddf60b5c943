// The scene contracts: the objects, children and widgets that the code finds by name or through
// fields set in the scene, for the first scene, "Loading", "Menu" and every story scene.
#include <set>
#include <string>

#include "catalog/game_data.h"
#include "flow/content_rules.h"
#include "frontend/list_layout.h"
#include "level/level_check.h"
#include "level/radar.h"
#include "level/story_scene_contract.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/widgets.h"

namespace flow {
namespace {

using nlohmann::json;

// Shared minimum for the star images of the level row template and for GameController.levelStars.
// Both checks report fewer than three; a larger number passes.
constexpr std::size_t kStarImages = 3;
// Slots 0 to 10 make eleven. The message in CheckStoryScene spells out both the 11 and the 10, so
// a change here needs the same change there.
constexpr std::size_t kWeaponSlots = 11;  // slot 10 is the grenades

std::string QuotedText(const std::string& s) { return "\"" + s + "\""; }
// Names one element of an array field in a report: "GameController.levelStars" with i = 2 becomes
// "GameController.levelStars[2]".
std::string IndexSuffix(std::size_t i) {
  std::string out = "[";  // (in steps: gcc 12 warns falsely on "[" + to_string)
  out += std::to_string(i);
  out += ']';
  return out;
}

// The object a reference field points at, or nullptr when unset or unresolved.
engine::GameObject* Target(const Found& at, const json& value) {
  // An unset field arrives as null and an array field as an array; neither is a string, so both
  // end here. Callers take nullptr to mean "nothing to check" and leave unset fields to
  // RequireSet.
  if (!value.is_string()) return nullptr;
  // Takes the resolver's message, which is dropped: the caller sees only that no object came back.
  std::string error;
  return engine::ResolvePath(at.scene->Roots(), value.get<std::string>(), true, &error);
}

// Compares with the exact text of FieldInfo::kind. RequireSet skips every kind not listed here, so
// a new sort of reference goes unchecked until its text is added.
bool IsReferenceKind(const std::string& kind) {
  return kind == "object reference" || kind == "behaviour reference" || kind == "sprite" || kind == "clip" ||
         kind == "array of object reference" || kind == "array of behaviour reference";
}

// Every reference, picture and clip field of `at` is set, apart from those the code finds itself.
void RequireSet(const Found& at, const std::set<std::string>& found_by_code, ContentReport& report) {
  const engine::TypeInfo& type = at.behaviour->type();
  for (const engine::FieldInfo& field : type.fields) {
    // The exempt names are bare field names, such as "weaponInHand", without the type in front
    // that the reports carry.
    if (!IsReferenceKind(field.kind) || found_by_code.contains(field.name)) continue;
    // Despite its name, write changes nothing in the scene: it turns the behaviour's current field
    // value into JSON, with null for an unset reference.
    const json value = field.write(static_cast<const void*>(at.behaviour));
    const std::string name = type.name + "." + field.name;
    if (value.is_null()) {
      ReportAt(report, at, name, "expected a value: the code uses this " + field.kind + " as set in the scene");
    } else if (value.is_array()) {
      // Each unset element gets its own message, so [a, null, b] reports only name[1]. An empty
      // array has nothing to report and passes; where a minimum length matters, as for levelStars,
      // the caller checks the size itself.
      for (std::size_t i = 0; i < value.size(); ++i)
        if (value[i].is_null()) ReportAt(report, at, name + IndexSuffix(i), "expected a value");
    }
  }
}

// Fields that must point at an object carrying a widget of the named type.
struct WidgetField {
  // The field's name as the behaviour's type lists it, without the type name; reports put that in
  // front.
  const char* field;
  const char* widget;
};

// Complements RequireSet: that one reports fields left unset, this one reports fields that point
// at an object of the wrong sort. Run together on one field, they give an unset reference a single
// message.
void RequireWidgets(const Found& at, std::initializer_list<WidgetField> fields, ContentReport& report) {
  for (const WidgetField& w : fields) {
    const auto value = FieldValue(*at.behaviour, w.field);
    if (!value) continue;
    const std::string name = at.behaviour->type().name + "." + w.field;
    // Used for a lone reference and for each element of an array. The second argument is the name
    // shown in the report, so a bad element is reported with its index.
    const auto check = [&](const json& v, const std::string& where) {
      engine::GameObject* target = Target(at, v);
      if (target && !BehaviourOf(*target, w.widget))
        ReportAt(report, at, where, "expected an object with a " + std::string(w.widget) + ", " +
                                        engine::ObjectPathOf(target) + " has none");
    };
    if (value->is_array())
      for (std::size_t i = 0; i < value->size(); ++i) check((*value)[i], name + IndexSuffix(i));
    else
      check(*value, name);
  }
}

// Every field whose name ends in "Text" points at a text widget.
void RequireTextFields(const Found& at, ContentReport& report) {
  for (const engine::FieldInfo& field : at.behaviour->type().fields) {
    const std::string& n = field.name;
    // The length test must come first: for a shorter name, size() - 4 would wrap around and
    // compare would throw. "levelText" has 9 letters and matches from position 5; "levelText1"
    // does not end in "Text", so such fields have to be listed for RequireWidgets.
    if (n.size() < 4 || n.compare(n.size() - 4, 4, "Text") != 0) continue;
    // Target gives nullptr for an array, so only single references are checked here.
    engine::GameObject* target = Target(at, field.write(static_cast<const void*>(at.behaviour)));
    if (target && !BehaviourOf(*target, "Text"))
      ReportAt(report, at, at.behaviour->type().name + "." + n,
               "expected an object with a Text, " + engine::ObjectPathOf(target) + " has none");
  }
}

// Named children below an object, each with a widget when one is named.
struct Need {
  // Steps down from the base object are separated by slashes: "StoryBtn/Text" is the child Text of
  // the child StoryBtn.
  const char* path;
  const char* widget;  // "" for any object
};

// One need asks for one widget, so an object that must carry two is listed twice, as StoryBtn is
// with Button and Image. If that child is missing, each of its entries gives a message.
void RequireChildren(const LoadedScene& scene, const engine::GameObject& base, const std::string& role,
                     std::initializer_list<Need> needs, ContentReport& report) {
  for (const Need& need : needs) {
    engine::GameObject* child = ChildAt(base, need.path);
    const std::string where = engine::ObjectPathOf(&base);
    if (!child)
      report.Add(scene.file, where, "", role + " needs a child " + QuotedText(need.path));
    else if (*need.widget && !BehaviourOf(*child, need.widget))
      report.Add(scene.file, engine::ObjectPathOf(child), "", role + ": expected a " + need.widget + " here");
  }
}

// Searches the object itself and then everything below it, depth first, stopping at the first
// button bound to the method. Only the binding's method text is compared, so it must match in
// full, type name included.
bool HasBinding(const engine::GameObject& root, const std::string& method) {
  if (const auto* button = root.Get<engine::Button>())
    for (const engine::Binding& b : button->onClick)
      if (b.method == method) return true;
  for (const auto& child : root.children())
    if (HasBinding(*child, method)) return true;
  return false;
}

// Returns the first behaviour of the type and reports only when there is none; further ones draw
// no message. The reason passed in ends the message, and an empty result tells the caller to skip
// the checks that need the behaviour.
std::optional<Found> One(const LoadedScene& scene, const char* type, ContentReport& report, const std::string& why) {
  const auto all = ContentSet::FindAll(scene, type);
  if (all.empty()) {
    report.Add(scene.file, "", "", std::string("expected a ") + type + " behaviour: " + why);
    return std::nullopt;
  }
  return all.front();
}

// ---------------------------------------------------------------- first scene

void CheckFirstScene(const ContentSet& content, ContentReport& report) {
  // With no first scene named there is nothing to look up, so this check ends without a message of
  // its own.
  if (content.first_scene().empty()) return;
  const LoadedScene* scene = content.Scene(content.first_scene());
  if (!scene) {
    report.Add(content.config_file(), "", "firstScene",
               "no scene file scenes/" + content.first_scene() + ".json for the first scene");
    return;
  }
  // Everything below searches the scene's objects, which need a built scene. The file exists at
  // this point, so the missing-file message would be wrong.
  if (!scene->built) return;
  static const char* const kManagers[] = {"GameData",      "StoreData",  "GameEconomy",        "GamePlayTime",
                                          "AdsManager",    "AudioClipFiles", "GameAnalytics", "CreatePlayerRecord",
                                          "Splash"};
  for (const char* type : kManagers)
    if (ContentSet::FindAll(*scene, type).empty())
      report.Add(scene->file, "", "", std::string("expected a ") + type +
                                          " behaviour: the first scene registers it before any later scene uses it");
  // One Image with a named sprite anywhere in the scene is enough; images without a sprite do not
  // count.
  bool picture = false;
  for (const Found& f : ContentSet::FindAll(*scene, "Image"))
    if (const auto* image = dynamic_cast<const engine::Image*>(f.behaviour); image && !image->sprite.name.empty())
      picture = true;
  if (!picture) report.Add(scene->file, "", "", "expected the splash picture: an Image with a sprite");
  for (const Found& ads : ContentSet::FindAll(*scene, "AdsManager")) {
    RequireSet(ads, {}, report);
    // An absent field becomes a JSON null, which Target turns into nullptr. The button search is
    // then skipped, since there is no panel to search.
    engine::GameObject* panel = Target(ads, FieldValue(*ads.behaviour, "GDPR").value_or(json()));
    if (!panel) continue;
    // These texts are compared letter for letter with the bindings stored in the scene, so the
    // spelling "GDPR_Cancle" can change only together with them. Each answer without a button is
    // reported separately.
    for (const char* answer : {"AdsManager.Personal", "AdsManager.Random", "AdsManager.GDPR_Cancle"})
      if (!HasBinding(*panel, answer))
        ReportAt(report, ads, "AdsManager.GDPR",
                 "the consent panel " + engine::ObjectPathOf(panel) + " needs a button bound to " + answer);
  }
}

// ---------------------------------------------------------------- loading scene

void CheckLoadingScene(const ContentSet& content, ContentReport& report) {
  const LoadedScene* scene = content.Scene("Loading");
  if (!scene) {
    // There is no scene file to name, so the report points at the folder where Loading.json is
    // expected.
    report.Add((content.folder() / "scenes").string(), "", "",
               "no scene file Loading.json: the splash scene loads \"Loading\"");
    return;
  }
  if (!scene->built) return;
  if (auto loading = One(*scene, "Loading", report, "the loading scene waits and loads \"Menu\"")) {
    RequireSet(*loading, {}, report);
    RequireWidgets(*loading, {{"loadingTopImage", "Image"}}, report);
  }
}

// ---------------------------------------------------------------- menu scene

// A list container places its copies with a ListLayout; without one, or with one that does not
// step from entry to entry, every copy sits on the template's rectangle.
void CheckListLayout(const LoadedScene& scene, const engine::GameObject& box, ContentReport& report) {
  const std::string where = engine::ObjectPathOf(&box);
  const auto* layout = box.Get<frontend::ListLayout>();
  if (!layout) {
    report.Add(scene.file, where, "",
               "expected a ListLayout: the list's copies would all sit on the template's rectangle");
    return;
  }
  // Zero and negative counts are both reported, and the spacing checks below still run, so one
  // pass can show several faults of the same layout.
  if (layout->columns < 1)
    report.Add(scene.file, where, "ListLayout.columns",
               "expected 1 or more entries a row, found " + std::to_string(layout->columns));
  // Written as "not above zero" so that a NaN is reported as well, which "y <= 0" would let
  // through.
  if (!(layout->spacing.y > 0))
    report.Add(scene.file, where, "ListLayout.spacing",
               "expected a positive step down to the next row: the rows would cover each other");
  // The step across matters only when a row holds more than one entry: 1 column with spacing.x 0
  // passes, 3 columns with spacing.x 0 are reported.
  if (layout->columns > 1 && !(layout->spacing.x > 0))
    report.Add(scene.file, where, "ListLayout.spacing",
               "expected a positive step across a row of " + std::to_string(layout->columns) +
                   ": the entries of a row would cover each other");
}

void CheckTemplates(const LoadedScene& scene, const Found& ui, ContentReport& report) {
  // Gives nullptr for an absent, unset or unresolved field, so each block below runs only for a
  // template that is really there. RequireSet has already reported the unset ones.
  const auto at = [&](const char* field) -> engine::GameObject* {
    return Target(ui, FieldValue(*ui.behaviour, field).value_or(json()));
  };
  if (auto* t = at("storyRef"))
    RequireChildren(scene, *t, "the story button template (storyRef)",
                    {{"StoryBtn", "Button"}, {"StoryBtn", "Image"}, {"StoryBtn/Text", "Text"}}, report);
  if (auto* t = at("levelRef")) {
    RequireChildren(scene, *t, "the level row template (levelRef)",
                    {{"Level", "Button"},
                     {"Level/LevelTitle", "Text"},
                     {"Level/LevelDescription", "Text"},
                     {"Level/LockIcon", ""},
                     {"Level/Stars", ""}},
                    report);
    // A missing Level/Stars is reported by RequireChildren above, so the count is made only when
    // it exists. Only direct children that carry an Image are counted: four children of which two
    // have an Image give 2 and a message.
    if (engine::GameObject* stars = ChildAt(*t, "Level/Stars")) {
      std::size_t images = 0;
      for (const auto& star : stars->children()) images += star->Get<engine::Image>() ? 1 : 0;
      if (images < kStarImages)
        report.Add(scene.file, engine::ObjectPathOf(stars), "",
                   "expected at least three star images, found " + std::to_string(images));
    }
  }
  if (auto* t = at("questRef")) {
    RequireChildren(scene, *t, "the quest row template (questRef)",
                    {{"BG", ""},
                     {"BG/ClaimBtn", "Button"},
                     {"BG/ClaimBtn/ClaimBtnText", "Text"},
                     {"BG/QuestDescription", "Text"},
                     {"MedalReward", "Text"}},
                    report);
    // The child's absence, or its lack of a Button, is already reported above. What is left to
    // check is the state the copies start from.
    if (engine::GameObject* claim = ChildAt(*t, "BG/ClaimBtn"))
      if (const auto* button = claim->Get<engine::Button>(); button && button->interactable)
        report.Add(scene.file, engine::ObjectPathOf(claim), "Button.interactable",
                   "expected false: only a completed quest's button is made clickable");
  }
  if (auto* t = at("storeBtnRef"))
    RequireChildren(scene, *t, "the store tab template (storeBtnRef)",
                    {{"StoreBtn", "Button"}, {"StoreBtn", "Image"}, {"StoreBtn/Text", "Text"}}, report);
  if (auto* t = at("inventoryRef")) {
    RequireChildren(scene, *t, "the inventory entry template (inventoryRef)",
                    {{"Inventory", "Button"},
                     {"Inventory", "Image"},
                     {"Inventory/ItemIcon", "Image"},
                     {"Inventory/Title/Text", "Text"},
                     {"Inventory/BuyInfo", ""},
                     {"Inventory/BuyInfo/AmountText", "Text"},
                     {"Inventory/BuyInfo/CashImage", ""},
                     {"Inventory/BuyInfo/MedalImage", ""},
                     {"Inventory/SelectInfo", ""},
                     {"Inventory/SelectInfo/InfoText", "Text"}},
                    report);
    // Both marks must start switched off in the template. The test reads the mark's own active
    // setting, and a missing mark is left to RequireChildren.
    for (const char* mark : {"Inventory/BuyInfo/CashImage", "Inventory/BuyInfo/MedalImage"})
      if (engine::GameObject* o = ChildAt(*t, mark); o && o->activeSelf())
        report.Add(scene.file, engine::ObjectPathOf(o), "active",
                   "expected false: the list shows only the mark of the item's currency");
  }
  if (auto* t = at("gunTypeInfo")) RequireChildren(scene, *t, "the equipped label (gunTypeInfo)", {{"Text", "Text"}}, report);
  for (const char* field : {"storyContent", "levelContent", "questContent", "storeContent", "inventoryContent"}) {
    engine::GameObject* box = at(field);
    if (!box) continue;
    // Copies are matched to entries by child index. One leftover child would take index 0 and push
    // the copy for entry 0 to index 1, so every lookup would be off by one.
    if (box->ChildCount() != 0)
      ReportAt(report, ui, std::string("UpdateUI.") + field,
               "expected an empty container: child i is the copy made for entry i, found " +
                   std::to_string(box->ChildCount()) + " children in " + engine::ObjectPathOf(box));
    CheckListLayout(scene, *box, report);
  }
}

void CheckMenuScene(const ContentSet& content, ContentReport& report) {
  const LoadedScene* scene = content.Scene("Menu");
  if (!scene) {
    report.Add((content.folder() / "scenes").string(), "", "", "no scene file Menu.json: the loading scene loads \"Menu\"");
    return;
  }
  if (!scene->built) return;
  const auto menus = ContentSet::FindAll(*scene, "Menu");
  // Every Menu behaviour is checked, but only one of them has to sit on an object with the right
  // name, so the result is gathered over the loop and reported after it.
  bool named = false;
  for (const Found& m : menus) {
    named = named || m.object->name() == "Menu";
    RequireSet(m, {}, report);
    RequireWidgets(m, {{"loadingTopImage", "Image"}, {"loadingScreenProgress", "Text"}}, report);
    for (const char* field : {"storeWebAddress", "privacyPolicyUrl"}) {
      // An absent field counts as an empty text, which fails the prefix test below and is reported
      // like a wrong address.
      const std::string url = FieldValue(*m.behaviour, field).value_or(json("")).get<std::string>();
      if (url.rfind("https://", 0) != 0)
        ReportAt(report, m, std::string("Menu.") + field, "expected an https:// address, found " + QuotedText(url));
    }
    if (FieldValue(*m.behaviour, "developerId").value_or(json("")).get<std::string>().empty())
      ReportAt(report, m, "Menu.developerId", "expected the publisher's developer id on the store");
  }
  if (!named) report.Add(scene->file, "", "", "expected the Menu behaviour on an object named \"Menu\": the inventory finds it by that name");
  // Only the report matters here; the behaviour that One returns is not used.
  for (const char* type : {"GameQuests", "GameInventory", "GameStoryAndLevel", "HotGames"})
    One(*scene, type, report, "the menu's screens are built and filled by it");
  if (auto ui = One(*scene, "UpdateUI", report, "it holds the widgets of every menu screen")) {
    RequireSet(*ui, {}, report);
    RequireTextFields(*ui, report);
    // None of these field names ends in "Text", so RequireTextFields passes over them and their
    // widgets have to be named here.
    RequireWidgets(*ui,
                   {{"levelName", "Text"},       {"levelDescription", "Text"}, {"gunHeading", "Text"},
                    {"gunDescription", "Text"},  {"gunTitle", "Text"},         {"gunPriceValue", "Text"},
                    {"mainGunImage", "Image"},   {"levelImage", "Image"},      {"levelPlayButton", "Button"},
                    {"soundOn", "Button"},       {"soundOff", "Button"},       {"musicOn", "Button"},
                    {"musicOff", "Button"},      {"graphicHigh", "Image"},     {"graphicLow", "Image"},
                    {"autoFireOn", "Image"},     {"autoFireOff", "Image"},     {"aimSensitivity", "Slider"}},
                   report);
    CheckTemplates(*scene, *ui, report);
  }
  for (const Found& hot : ContentSet::FindAll(*scene, "HotGames")) {
    RequireSet(hot, {}, report);
    RequireWidgets(hot, {{"menuHotGameIcon", "Image"}, {"exitHotGameIcon", "Image"}}, report);
  }
  // Looks at every built scene, not just the menu. A scene gets one message at most, placed at its
  // first OnShowScreen.
  for (const auto& s : content.scenes())
    if (s->built && !ContentSet::FindAll(*s, "OnShowScreen").empty() && ContentSet::FindAll(*s, "HotGames").empty())
      report.Add(s->file, ContentSet::FindAll(*s, "OnShowScreen").front().Path(), "OnShowScreen",
                 "expected a HotGames behaviour in the same scene: showing this screen picks a promoted game");
}

// ---------------------------------------------------------------- story scenes

void CheckLevels(const LoadedScene& scene, const engine::GameObject& all, std::size_t levels, std::size_t story,
                 ContentReport& report) {
  const std::string where = engine::ObjectPathOf(&all);
  // (Fewer children is the controller's own contract; more would be levels nobody can pick.)
  if (all.ChildCount() > levels + 1)
    report.Add(scene.file, where, "",
               "expected " + std::to_string(levels + 1) + " children (child 0 and one per level of story " +
                   std::to_string(story) + "), found " + std::to_string(all.ChildCount()));
  // Starts at 1 because child 0 is not a level; k is therefore the level's number counted from 1.
  // With 5 levels, 6 children are expected, and children 1 to 5 are the levels.
  for (std::size_t k = 1; k < all.ChildCount(); ++k) {
    const engine::GameObject& level = *all.children()[k];
    const engine::GameObject* enemies = level.FindChild("LevelEnemy");
    if (!enemies) continue;  // the controller's contract reports it
    if (enemies->ChildCount() == 0)
      report.Add(scene.file, engine::ObjectPathOf(enemies), "", "expected at least one enemy: a level is won by its last kill");
    // Each direct child of LevelEnemy counts as one enemy, so a plain grouping object placed here
    // would be reported for lacking vitals.
    for (const auto& foe : enemies->children()) {
      if (!BehaviourOf(*foe, "EnemyVitals") && !BehaviourOf(*foe, "NpcVitals"))
        report.Add(scene.file, engine::ObjectPathOf(foe.get()), "",
                   "expected EnemyVitals or NpcVitals: every enemy reports its death once");
      // Passing this one enemy as the only root keeps the search inside it, so another enemy's
      // NeckHead cannot satisfy the check.
      if (!FindByName({foe.get()}, "NeckHead"))
        report.Add(scene.file, engine::ObjectPathOf(foe.get()), "", "expected a body part named \"NeckHead\" for head shots");
    }
  }
}

// Beyond the controller's own contract: the exact number of levels, enemies that can die and
// be head-shot, a full weapon order, and the widgets the controller draws on.
void CheckStoryScene(const ContentSet& content, const LoadedScene& scene, const Story::StoryInformation& story,
                     std::size_t index, ContentReport& report) {
  const std::size_t levels = story.allLevelInformation.size();
  for (const engine::ContentError& error : level::CheckStorySceneContract(scene.file, scene.Roots(), levels))
    report.Add(error);
  if (engine::GameObject* all = FindByName(scene.Roots(), "AllLevels")) {
    CheckLevels(scene, *all, levels, index, report);
    // Each played level stands where its map puts it: the walls come from the map at run time.
    for (std::string& problem : level::CheckLevels(*all, content.folder()))
      report.Add(scene.file, engine::ObjectPathOf(all), "", std::move(problem));
  }
  for (const Found& rack : ContentSet::FindAll(scene, "WeaponRack")) {
    // An absent slotOrder becomes an empty array, so it is reported as having 0 slots.
    const json order = FieldValue(*rack.behaviour, "slotOrder").value_or(json::array());
    if (order.size() < kWeaponSlots)
      ReportAt(report, rack, "WeaponRack.slotOrder",
               "expected 11 weapon slots (slot 10 the grenades), found " + std::to_string(order.size()));
    RequireSet(rack, {"weaponInHand"}, report);
  }
  for (const Found& vitals : ContentSet::FindAll(scene, "RigVitals")) RequireSet(vitals, {}, report);
  for (const Found& gc : ContentSet::FindAll(scene, "GameController")) {
    // The fields listed are the ones the code finds itself, so they may stay unset in the scene. A
    // field added to GameController is required by default until it is named here.
    RequireSet(gc, {"Player", "AllLevels", "PlayerHealth", "HealthBtn", "Arrow"}, report);
    RequireTextFields(gc, report);
    RequireWidgets(gc, {{"levelText", "Text"}, {"levelText1", "Text"}, {"levelText2", "Text"},
                        {"levelStars", "Image"}, {"loadingTopImage", "Image"}},
                   report);
    // Checks only the length: RequireSet reports elements left unset but accepts an array that is
    // too short or empty. A field that is absent or not an array is skipped.
    const auto stars = FieldValue(*gc.behaviour, "levelStars");
    if (stars && stars->is_array() && stars->size() < kStarImages)
      ReportAt(report, gc, "GameController.levelStars",
               "expected at least three star images, found " + std::to_string(stars->size()));
  }
}

void CheckStoryScenes(const ContentSet& content, ContentReport& report) {
  std::optional<Found> holder;
  // The first GameData found serves as a fallback, and one in the first scene replaces it. If the
  // search meets one in "Menu" and later one in the first scene, the latter is used.
  for (const Found& f : content.FindAll("GameData"))
    if (!holder || f.scene->name == content.first_scene()) holder = f;
  const auto* data = holder ? dynamic_cast<const GameData*>(holder->behaviour) : nullptr;
  // The list of stories comes from GameData, so without it there are no story scenes to go
  // through.
  if (!data) return;
  for (std::size_t s = 0; s < data->allStoryInformation.size(); ++s) {
    const auto& story = data->allStoryInformation[s];
    const LoadedScene* scene = content.Scene(story.storySceneName);
    // A story whose scene is absent or not built is passed over without a message from this
    // function; the other stories are still checked.
    if (scene && scene->built) CheckStoryScene(content, *scene, story, s, report);
  }
}

// Helpers placed in levels point at what they act on.
void CheckLevelHelpers(const ContentSet& content, ContentReport& report) {
  for (const char* type : {"EdgeClimbTriggerActivate", "SquadMemberSetter"})
    for (const Found& f : content.FindAll(type)) RequireSet(f, {}, report);
  // A radar that sees nothing, or paints outside its own spot, would show no enemy or cover the HUD.
  for (const Found& f : content.FindAll("Radar")) {
    // The cast is unchecked: it relies on the name "Radar" belonging to level::Radar alone.
    const auto& radar = static_cast<const level::Radar&>(*f.behaviour);
    if (!(radar.range > 0))
      ReportAt(report, f, "Radar.range", "expected floor units above 0 from the middle to the rim, found " + std::to_string(radar.range));
    // The upper limit is included: 1 passes, while 0 and 1.2 are reported. Like the range test,
    // the negated form also catches a NaN.
    if (!(radar.innerFraction > 0 && radar.innerFraction <= 1))
      ReportAt(report, f, "Radar.innerFraction",
               "expected a part of half the object's size above 0 and at most 1, found " + std::to_string(radar.innerFraction));
    if (!f.object->Get<engine::UiRect>())
      ReportAt(report, f, "Radar", "expected a UiRect on the radar's object: it says where the radar is drawn");
  }
}

}  // namespace

// The checks share nothing but the report, and each finds its own scenes, so one that returns
// early does not stop the next. Their order decides only the order of the messages.
void CheckSceneContracts(const ContentSet& content, ContentReport& report) {
  CheckFirstScene(content, report);
  CheckLoadingScene(content, report);
  CheckMenuScene(content, report);
  CheckStoryScenes(content, report);
  CheckLevelHelpers(content, report);
}

}  // namespace flow
