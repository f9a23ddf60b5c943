/*
 * Builds scene text for the shooter tests and gives the fixture its ways into the running scene.
 * RigScene and PlainScene put Json objects together and return them as a string, which
 * KitScene::Load registers, checks, loads and runs for one frame. After that, Controller, Rig and
 * Object look things up afresh on each call and throw when something is absent, so a broken scene
 * ends the test with a message. Names and paths tie the parts together: the rack finds its
 * weapons, and the vitals their screen objects, by the paths written here.
 */
#include "kit_test_support.h"

namespace kit_test {
namespace {
// Runs during static initialisation, so the type name is registered before a test loads a scene
// that uses it. ControllerObject must write the same name.
const auto kRecordingController = engine::Register<RecordingController>("KitTestController");

using engine::Json;

// The three clip names differ so that a test can tell from the last clip played whether a weapon
// fired, reloaded or clicked empty.
Json Slot(int index, const SlotSetup& s) {
  Json slot = {{"type", "WeaponSlot"},
               {"owned", s.owned},
               {"reserveAmmo", s.reserveAmmo},
               {"magazineRounds", s.magazineRounds},
               {"magazineSize", s.magazineSize},
               {"reserveLimit", s.reserveLimit},
               {"roundsPerSecond", s.roundsPerSecond},
               {"damage", s.damage},
               {"range", s.range},
               {"firesFromReserve", s.firesFromReserve},
               {"fireClip", "shot"},
               {"reloadClip", "reload"},
               {"emptyClip", "empty"}};
  // The name has to match the path that RigScene writes into slotOrder. The AudioSource sits on
  // the same object as the slot, where the tests look for it.
  return {{"name", "Weapon" + std::to_string(index)},
          {"behaviours", Json::array({slot, {{"type", "AudioSource"}, {"clip", "shot"}}})}};
}

Json ControllerObject() {
  return {{"name", "GameController"}, {"behaviours", Json::array({{{"type", "KitTestController"}}})}};
}
}  // namespace

// All eleven slots start unowned and empty, and two are then replaced. Fields left out of the
// braces keep the defaults of SlotSetup, so slot 2 has a magazine of 30 and a reserve limit of
// 300.
RigSetup::RigSetup() : slots(11) {
  slots[2] = {.owned = true, .reserveAmmo = 90, .magazineRounds = 30};
  // With a magazine size of 0 this slot has nothing to load, and its 3 rounds are fired from the
  // reserve.
  slots[10] = {.owned = true, .reserveAmmo = 3, .magazineSize = 0, .reserveLimit = 10, .roundsPerSecond = 1,
               .firesFromReserve = true};
}

std::string RigScene(const RigSetup& setup, const Json& extra) {
  Json weapons = Json::array();
  Json order = Json::array();
  for (std::size_t i = 0; i < setup.slots.size(); ++i) {
    weapons.push_back(Slot(static_cast<int>(i), setup.slots[i]));
    // Index i goes to the path of Weapon i, so slot numbers in the tests and object names agree.
    order.push_back("/Player/FPS Weapons/Weapon" + std::to_string(i));
  }
  Json rig = {
      {"name", "Player"},
      {"behaviours", Json::array({{{"type", "AudioSource"}, {"clip", "steps"}}})},
      {"children",
       Json::array({
           {{"name", "FPS Weapons"},
            {"behaviours", Json::array({{{"type", "WeaponRack"}, {"slotOrder", order}, {"startSlot", setup.startSlot}}})},
            {"children", weapons}},
           {{"name", "FPS Camera"},
            {"behaviours", Json::array({{{"type", "LookControl"}, {"lookSensitivity", 5}},
                                        {{"type", "AudioSource"}, {"clip", "breath"}, {"enabled", false}}})}},
           {{"name", "FPS Player"},
            {"behaviours", Json::array({{{"type", "RigVitals"},
                                         {"currentHealth", setup.currentHealth},
                                         {"painOverlay", "/HUD/Pain"},
                                         {"crosshairWidget", "/HUD/Crosshair"},
                                         {"hitMarkerWidget", "/HUD/HitMarker"}}})}},
       })}};
  // Pain and HitMarker start inactive, so a test can see them being switched on.
  Json hud = {{"name", "HUD"},
              {"children", Json::array({{{"name", "Pain"}, {"active", false}},
                                        {{"name", "Crosshair"}},
                                        {{"name", "HitMarker"}, {"active", false}}})}};
  Json objects = Json::array({rig, hud});
  if (setup.controller) objects.push_back(ControllerObject());
  // The extra objects come last. A test that brings its own "GameController" turns
  // setup.controller off, or the one added above would come before it.
  for (const Json& o : extra) objects.push_back(o);
  // The outer braces hold a single pair that starts with a string, which the Json library reads as
  // an object with one key.
  return Json{{"objects", objects}}.dump();
}

std::string PlainScene(const Json& objects, bool controller) {
  Json all = Json::array();
  if (controller) all.push_back(ControllerObject());
  for (const Json& o : objects) all.push_back(o);
  return Json{{"objects", all}}.dump();
}

void KitScene::Load(const std::string& text) {
  e.AddSceneText("Level", text);
  // The streamed front() is evaluated only when the check fails, so it is not called on an empty
  // list. A failed ASSERT leaves Load but not the test that called it.
  ASSERT_TRUE(e.CheckScene("Level").empty()) << e.CheckScene("Level").front().ToString();
  e.LoadScene("Level");
  // The first frame gives the behaviours their start, so a test can expect the start slot in hand
  // as soon as Load returns.
  e.Step(kFrame);
}

RecordingController& KitScene::Controller() {
  engine::GameObject* o = e.Find("GameController");
  if (!o || !o->Get<RecordingController>()) throw std::runtime_error("no recording controller");
  return *o->Get<RecordingController>();
}

// Requires the rack, the look control and the vitals together, so it throws for a rig with parts
// left out; tests of such rigs go through the actions.
shooter::PlayerRig KitScene::Rig() {
  auto rig = shooter::PlayerRig::Find(e);
  if (!rig || !rig->rack || !rig->look || !rig->vitals) throw std::runtime_error("no complete rig");
  return *rig;
}

engine::GameObject& KitScene::Object(const std::string& name) {
  engine::GameObject* o = e.Find(name);
  if (!o) throw std::runtime_error("no active object " + name);
  return *o;
}

}  // namespace kit_test
