/*
 * Generates a boot scene and a story scene as JSON text and drives a test engine through them.
 * Behaviours refer to other objects by absolute path, such as "/HUD/GameUi/Time", so names given
 * in one helper must match paths written in another. StoryScene and BootScene serialise the same
 * StoryLayout. LevelSession::Play registers both texts, launches the first and loads the second;
 * the lookup and stepping methods work on the scene it leaves loaded, so Play has to come first.
 */
#include "story_scene.h"

#include <algorithm>
#include <stdexcept>

#include "../platform/enemyai/enemy_scene.h"
#include "platform/ads/ad_mediation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_loader.h"
#include "platform/shooter/weapon_rack.h"

namespace level_test {
namespace {

using engine::Json;

// Empty arrays are left out instead of being written as empty keys. Callers also pass {}, which
// becomes a null Json; empty() is true for null too, so it is dropped the same way.
Json Named(const std::string& name, Json behaviours = Json::array(), Json children = Json::array(),
           bool active = true) {
  Json o = {{"name", name}, {"active", active}};
  if (!behaviours.empty()) o["behaviours"] = std::move(behaviours);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

Json TextObject(const std::string& name) { return Named(name, Json::array({{{"type", "Text"}}})); }

// Index 10 has no magazine: size and loaded rounds are 0 and its reserve limit is 10. The other
// slots take layout.magazineRounds unclamped beside a fixed size of 30.
Json Slot(int index, const StoryLayout& layout) {
  const bool grenades = index == 10;
  Json slot = {{"type", "WeaponSlot"},
               {"magazineRounds", grenades ? 0 : layout.magazineRounds},
               {"magazineSize", grenades ? 0 : 30},
               {"reserveLimit", grenades ? 10 : 300},
               {"firesFromReserve", grenades}};
  return Named("Weapon" + std::to_string(index), Json::array({slot, {{"type", "AudioSource"}}}));
}

Json Rig(const StoryLayout& layout) {
  Json weapons = Json::array();
  Json order = Json::array();
  // Child i and slotOrder entry i are made in the same pass, so slot number, child position and
  // name agree. The path repeats the names "Player" and "FPS Weapons" used below; they must change
  // together.
  for (int i = 0; i < 11; ++i) {
    weapons.push_back(Slot(i, layout));
    order.push_back("/Player/FPS Weapons/Weapon" + std::to_string(i));
  }
  // One source on an inactive part of the rig, one disabled by the template.
  Json camera = Named("FPS Camera", Json::array({{{"type", "LookControl"}}, {{"type", "AudioSource"}, {"enabled", false}}}),
                      Json::array({Named("Flashlight", Json::array({{{"type", "AudioSource"}}}), {}, false)}));
  return Named("Player", Json::array({{{"type", "AudioSource"}}}),
               Json::array({
                   Named("FPS Weapons", Json::array({{{"type", "WeaponRack"}, {"slotOrder", order}, {"startSlot", 0}}}),
                         weapons),
                   camera,
                   Named("FPS Player", Json::array({{{"type", "RigVitals"},
                                                     {"currentHealth", layout.currentHealth},
                                                     {"painOverlay", "/HUD/Pain"},
                                                     {"crosshairWidget", "/HUD/Crosshair"},
                                                     {"hitMarkerWidget", "/HUD/HitMarker"}}})),
               }));
}

Json Levels(const StoryLayout& layout) {
  Json children = Json::array();
  for (int k = 0; k <= layout.levels; ++k) {
    Json enemies = Json::array();
    // Enemies stand one unit apart on x, Enemy2 at (2, 0, 20). Names and coordinates repeat in
    // each level, so only the path tells them apart.
    for (int m = 0; m < layout.enemies; ++m)
      enemies.push_back(enemy_test::Enemy("Enemy" + std::to_string(m), {static_cast<float>(m), 0, 20}));
    // Written out because Named takes no transform. x grows by 10 per level: Level2 spawns at (20,
    // 1, 5), so a position reveals which level was used.
    Json spawn = {{"name", "PlayerPosition"},
                  {"transform", {{"position", {10.0 * k, 1, 5}}, {"rotation", {0, 90, 0}}, {"scale", {1, 2, 1}}}}};
    children.push_back(Named("Level" + std::to_string(k), {}, Json::array({spawn, Named("LevelEnemy", {}, enemies)})));
  }
  return Named("AllLevels", {}, children);
}

// Pause, Complete, Fail and Loading are built inactive, so finding one active later shows that
// play switched it on. The grey of the stars differs from the starColor set in Controller.
Json Hud(const StoryLayout& layout) {
  Json ui = Named("GameUi", {}, Json::array({TextObject("EnemyCount"), TextObject("Grenades"), TextObject("GunAmmo"),
                                              TextObject("Time"), TextObject("Mission"), TextObject("Mission1"),
                                              TextObject("Mission2")}));
  Json stars = Json::array();
  for (int i = 0; i < 3; ++i)
    stars.push_back(Named("Star" + std::to_string(i), Json::array({{{"type", "Image"}, {"color", {90, 90, 90, 255}}}})));
  Json complete = Named("Complete", {},
                        Json::array({TextObject("LevelBonus"), TextObject("Medals"), TextObject("HealthBonus"),
                                     TextObject("TimeBonus"), TextObject("HeadShotBonus"), TextObject("TotalBonus"),
                                     Named("Stars", {}, stars)}),
                        false);
  Json loading = Named("Loading", {},
                       Json::array({Named("Bar", Json::array({{{"type", "Image"}, {"fillAmount", 0.25}}})),
                                    TextObject("Percent")}),
                       false);
  Json children = Json::array({ui, Named("Pain", {}, {}, false), Named("Crosshair"), Named("HitMarker", {}, {}, false),
                               Named("Pause", {}, {}, false), complete, Named("Fail", {}, {}, false), loading});
  // When the flag is false the bar is absent, not just inactive, so a lookup finds nothing.
  if (layout.withHealthHud)
    children.push_back(Named(
        "PlayerHealth", {},
        Json::array({Named("Health_inner", Json::array({{{"type", "Image"}, {"fillMethod", "Horizontal"}}})),
                     Named("HealthBtn", Json::array({{{"type", "Button"}}})), Named("Arrow", {}, {}, false)})));
  return Named("HUD", {}, children);
}

// Each value starting with a slash must name an object built by Hud. Changing the nesting there,
// say moving Stars out of Complete, breaks the paths here.
Json Controller() {
  Json stars = Json::array();
  for (int i = 0; i < 3; ++i) stars.push_back("/HUD/Complete/Stars/Star" + std::to_string(i));
  return Named("GameController", Json::array({{{"type", "GameController"},
                                                {"levelText", "/HUD/GameUi/Mission"},
                                                {"levelText1", "/HUD/GameUi/Mission1"},
                                                {"levelText2", "/HUD/GameUi/Mission2"},
                                                {"levelStars", stars},
                                                {"starColor", {255, 200, 0, 255}},
                                                {"gameControllerUi", "/HUD/GameUi"},
                                                {"gamePauseScreen", "/HUD/Pause"},
                                                {"gameCompleteScreen", "/HUD/Complete"},
                                                {"gameFailScreen", "/HUD/Fail"},
                                                {"gameLoadingScreen", "/HUD/Loading"},
                                                {"loadingTopImage", "/HUD/Loading/Bar"},
                                                {"loadingScreenProgress", "/HUD/Loading/Percent"},
                                                {"TotalEnemyCountText", "/HUD/GameUi/EnemyCount"},
                                                {"TotalGrenadeCountText", "/HUD/GameUi/Grenades"},
                                                {"TotalGunAmoCountText", "/HUD/GameUi/GunAmmo"},
                                                {"levelBounsText", "/HUD/Complete/LevelBonus"},
                                                {"levelMedalText", "/HUD/Complete/Medals"},
                                                {"healthBounsText", "/HUD/Complete/HealthBonus"},
                                                {"timeBounsText", "/HUD/Complete/TimeBonus"},
                                                {"headShotBounsText", "/HUD/Complete/HeadShotBonus"},
                                                {"totalBounsText", "/HUD/Complete/TotalBonus"},
                                                {"levelTimeText", "/HUD/GameUi/Time"}}}));
}

// Given records are used as they are, neither trimmed nor padded to layout.levels, so a catalogue
// can list more levels than the scene has. Otherwise three levels give "Mission 1" to "Mission 3".
std::vector<LevelRecord> RecordsOf(const StoryLayout& layout) {
  if (!layout.records.empty()) return layout.records;
  std::vector<LevelRecord> records(static_cast<std::size_t>(layout.levels));
  for (std::size_t i = 0; i < records.size(); ++i) records[i].title = "Mission " + std::to_string(i + 1);
  return records;
}

}  // namespace

std::string StoryScene(const StoryLayout& layout) {
  Json objects = Json::array({Controller(), Levels(layout), Rig(layout), Hud(layout)});
  for (const Json& o : layout.extra) objects.push_back(o);
  return Json{{"objects", objects}}.dump();
}

// The level list is built once and copied into each story, so two stories differ only in "Story 0"
// and "Story 1". Both name the scene "Story", which must stay the name Play registers.
std::string BootScene(const StoryLayout& layout) {
  Json levels = Json::array();
  for (const LevelRecord& r : RecordsOf(layout))
    levels.push_back({{"levelTitle", r.title},
                      {"PrimaryWeaponAmo", r.primaryAmo},
                      {"SecondaryWeaponAmo", r.secondaryAmo},
                      {"GrenadeAmo", r.grenadeAmo},
                      {"timeToCompleteLevel", r.timeLimit},
                      {"levelCashReward", r.cash},
                      {"levelMedalReward", r.medals}});
  Json stories = Json::array();
  for (int s = 0; s < layout.catalogueStories; ++s)
    stories.push_back({{"storyName", "Story " + std::to_string(s)}, {"storySceneName", "Story"}, {"allLevelInformation", levels}});
  // The clip names click, menu and story must match the clips Play writes, and GDPR points to the
  // inactive Consent root at the end of this list.
  Json objects = Json::array({
      Named("Data", Json::array({{{"type", "GameData"}, {"allStoryInformation", stories}}})),
      Named("Economy", Json::array({{{"type", "GameEconomy"}}})),
      Named("Ads", Json::array({{{"type", "AdsManager"}, {"GDPR", "/Consent"}}})),
      Named("Audio", Json::array({{{"type", "AudioClipFiles"},
                                   {"uiButtonClickAudioClip", "click"},
                                   {"backgroundMusicAudioClip", "menu"},
                                   {"storyMusicAudioClip", Json::array({"story"})}}})),
      Named("Analytics", Json::array({{{"type", "GameAnalytics"}}})),
      Named("Consent", {}, {}, false),
  });
  return Json{{"objects", objects}}.dump();
}

// Clips, scene texts and the consent answer are in place before the launch, so the boot scene can
// use them from its start. Other stored values a test needs at startup must be written before
// calling Play. A failed ASSERT returns from Play only, not from the calling test.
void LevelSession::Play(const StoryLayout& layout) {
  fronts_test::WriteConstantClip(platform_.content(), "click", 0.1f, 0.05);
  fronts_test::WriteConstantClip(platform_.content(), "menu", 0.1f, 0.5);
  fronts_test::WriteConstantClip(platform_.content(), "story", 0.1f, 0.5);
  platform_.AddScene("Boot", BootScene(layout));
  platform_.AddScene("Story", StoryScene(layout));
  platform_.AddScene("Menu", R"({"objects":[{"name":"MenuRoot"}]})");
  store().SetInt(ads::kUserConsentKey, ads::kConsentPersonalised);
  platform_.Launch("Boot");
  // Checking before loading reports a bad layout by its first content error. The message is
  // evaluated only on failure, so front() is not called on an empty list.
  const auto errors = engine().CheckScene("Story");
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  engine().LoadScene("Story");
  Step();
  ASSERT_EQ(engine().ActiveSceneName(), "Story");
}

// Boot is not launched again and no preference is written here, so the new scene reads what play
// has stored so far.
void LevelSession::Reload() {
  engine().LoadScene("Story");
  Step();
}

void LevelSession::RunGame(double seconds) {
  // The 1e-9 margin below absorbs rounding: in doubles, ten additions of 0.1 give
  // 0.9999999999999999, and without it a one-second run would take an eleventh frame. Only whole
  // frames are stepped, so other durations overshoot by less than one frame.
  const double until = engine().time() + seconds;
  // A frozen clock (an end screen) ends the run too: nothing more would pass.
  while (engine().time() + 1e-9 < until && engine().timeScale() > 0) Step();
}

// Looked up on each call, so a call after Reload gets the new scene's controller. It throws
// because gtest's ASSERT macros need a void function; by default gtest reports the exception as a
// test failure.
GameController& LevelSession::Controller() {
  engine::GameObject* o = engine().Find("GameController");
  if (!o || !o->Get<GameController>()) throw std::runtime_error("no GameController");
  return *o->Get<GameController>();
}

// Checks all three parts here so that callers such as SlotAt can dereference them directly.
shooter::PlayerRig LevelSession::Rig() {
  auto rig = shooter::PlayerRig::Find(engine());
  if (!rig || !rig->rack || !rig->look || !rig->vitals) throw std::runtime_error("no complete rig");
  return *rig;
}

engine::GameObject& LevelSession::Find(const std::string& path) {
  std::string error;
  engine::GameObject* o = engine::ResolvePath(engine().Roots(), path, false, &error);
  if (!o) throw std::runtime_error(error);
  return *o;
}

// A wrong path throws in Find, so false means the object exists but is not active.
bool LevelSession::Active(const std::string& path) { return Find(path).activeInHierarchy(); }

// An unset reference yields a marker text, so a comparison fails readably instead of dereferencing
// null.
std::string LevelSession::TextOf(const engine::Ref<engine::Text>& widget) const {
  return widget ? widget->text : "<no widget>";
}

shooter::WeaponSlot& LevelSession::SlotAt(int index) {
  shooter::WeaponSlot* slot = Rig().rack->Slot(index);
  if (!slot) throw std::runtime_error("no weapon at slot " + std::to_string(index));
  return *slot;
}

// Matches whole names only. Events() returns a reference, so both iterators belong to one vector;
// a returned copy would break the pair.
int LevelSession::EventCount(const std::string& name) {
  return static_cast<int>(std::count(Events().begin(), Events().end(), name));
}

}  // namespace level_test
