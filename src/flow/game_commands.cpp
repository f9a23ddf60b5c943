/*
 * Registers two commands on the automation driver. "catalog" gathers the loaded game data into one
 * JSON object. "kit" picks an action by name, checks its arguments, makes sure a level is being
 * played and only then calls the shooter or enemy kit. Bad arguments, a missing level and a kit's
 * own refusal all leave as exceptions; a normal return is the command's answer.
 */
#include "flow/game_commands.h"

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "catalog/game_data.h"
#include "catalog/store_data.h"
#include "frontend/game_inventory.h"
#include "frontend/game_quests.h"
#include "level/game_controller.h"
#include "platform/automation/automation_driver.h"
#include "platform/enemyai/kit_actions.h"
#include "platform/engine/engine.h"
#include "platform/shooter/kit_actions.h"
#include "services/hot_games.h"

namespace flow {
namespace {

using automation::Command;
using automation::CommandError;
using automation::Json;

// The engine's codec for the record type does the writing, so the answer has the same field names
// as the codec gives them.
template <class Record>
Json Records(const std::vector<Record>& list) {
  Json out;
  engine::Codec<std::vector<Record>>::Write(list, out);
  return out;
}

// A record with its nested list moved under a short name, as the driver's answers name them.
template <class Record, class Nested>
Json WithNested(const Record& record, std::vector<Nested> Record::*list, const char* field, const char* as) {
  Json out;
  engine::Codec<Record>::Write(record, out);
  // The codec has already written the nested list under its own name. `field` must match that
  // name, or the list would appear twice in the answer.
  out.erase(field);
  out[as] = Records(record.*list);
  return out;
}

// A catalogue lives with the scene that holds it; one that is not loaded reads as null.
Json Catalog() {
  // Every key is set whether or not its data is loaded: null means the holder is absent, while an
  // empty array means it is loaded and has no records.
  Json out;
  out["stories"] = nullptr;
  if (GameData::instance) {
    out["stories"] = Json::array();
    for (const auto& story : GameData::instance->allStoryInformation)
      out["stories"].push_back(
          WithNested(story, &Story::StoryInformation::allLevelInformation, "allLevelInformation", "levels"));
  }
  out["stores"] = nullptr;
  if (StoreData::instance) {
    out["stores"] = Json::array();
    for (const auto& store : StoreData::instance->allStoreInformation)
      out["stores"].push_back(
          WithNested(store, &Store::StoreInformation::allInventroyInformation, "allInventroyInformation", "items"));
  }
  // These records are written whole, with no nested list to rename.
  out["weapons"] = GameInventory::instance ? Records(GameInventory::instance->allInventoryInformation) : Json();
  out["quests"] = GameQuests::instance ? Records(GameQuests::instance->allQuestsInformation) : Json();
  return out;
}

Json HotGamesOf(const engine::Engine& engine) {
  const auto* hot = engine.FindBehaviour<HotGames>();
  return hot ? Records(hot->hotGames) : Json();
}

// Turns a kit's error into the exception that the other failures here use, so an action can return
// the call's result directly.
Json Answer(shooter::KitAnswer answer) {
  if (!answer.ok()) throw CommandError(*answer.error);
  return std::move(answer.result);
}

// The level being played: its controller, which took the enemy roster at its first frame.
const GameController& PlayedLevel(const engine::Engine& engine) {
  const auto* controller = engine.FindBehaviour<GameController>();
  // Finding the controller is not enough: before the scene has started, its enemy roster has not
  // been taken yet.
  if (!controller || !engine.ActiveSceneStarted())
    throw CommandError("no level is being played (scene " + automation::Quoted(engine.ActiveSceneName()) + ")");
  return *controller;
}

float Distance(const Command& c) {
  const double distance = c.Number("distance");
  // Converting a double beyond float's range is undefined, so 1e39 is refused before the cast.
  // Negative distances pass.
  if (std::fabs(distance) > FLT_MAX) throw automation::BadArgument("distance", "a number a float holds", c.json().at("distance"));
  return static_cast<float>(distance);
}

// Every action follows the same order: the allowed argument names, the values, then the level. A
// bad argument is therefore reported even when no level is being played.
Json Kit(engine::Engine& engine, const Command& c) {
  const std::string action = c.String("action");
  if (action == "kill_enemy") {
    c.AllowOnly({"action", "index", "hitBody", "distance", "killBy"});
    const std::int32_t index = c.Int("index");
    // Null is kept distinct from an empty string and handed to the kit as it is.
    const auto hitBody = c.StringOrNull("hitBody");
    const float distance = Distance(c);
    const auto killBy = c.StringOrNull("killBy");
    return Answer(enemyai::KillEnemy(PlayedLevel(engine).LevelEnemies(), index, hitBody, distance, killBy));
  }
  if (action == "explode") {
    c.AllowOnly({"action", "index"});
    const std::int32_t index = c.Int("index");
    return Answer(enemyai::ExplodeEnemy(PlayedLevel(engine).LevelEnemies(), index));
  }
  if (action == "enemies") {
    c.AllowOnly({"action"});
    return Answer(enemyai::ReadEnemies(PlayedLevel(engine).LevelEnemies()));
  }
  if (action == "damage_player") {
    c.AllowOnly({"action", "amount", "bearing"});
    const double amount = c.Number("amount");
    // Written as a negated comparison so that anything not above zero fails, and the upper bound
    // keeps the cast to float in range.
    if (!(amount > 0) || amount > FLT_MAX) throw automation::BadArgument("amount", "a positive number", c.json().at("amount"));
    std::optional<float> bearing;
    // An absent bearing reaches the kit as no value, which is different from a bearing of 0
    // degrees.
    if (c.json().contains("bearing")) {
      const double degrees = c.Number("bearing");
      // Both ends are included: 360 and -360 pass, 361 does not.
      if (!(std::fabs(degrees) <= 360)) throw automation::BadArgument("bearing", "degrees from -360 to 360", c.json().at("bearing"));
      bearing = static_cast<float>(degrees);
    }
    // Called only for its exception when no level is being played; the shooter kit takes the
    // engine, not the controller. The actions below do the same.
    PlayedLevel(engine);
    return Answer(shooter::DamagePlayer(engine, static_cast<float>(amount), bearing));
  }
  if (action == "fire") {
    c.AllowOnly({"action", "shots"});
    // Leaving out `shots` means one shot; an explicit 0 is accepted and passed on.
    const std::int32_t shots = c.Int("shots", 1);
    if (shots < 0) throw automation::BadArgument("shots", "a count of 0 or more", c.json().at("shots"));
    PlayedLevel(engine);
    return Answer(shooter::FireShots(engine, shots));
  }
  if (action == "select_slot") {
    c.AllowOnly({"action", "slot"});
    const std::int32_t slot = c.Int("slot");
    PlayedLevel(engine);
    return Answer(shooter::SelectSlot(engine, slot));
  }
  if (action == "rig") {
    c.AllowOnly({"action"});
    PlayedLevel(engine);
    return Answer(shooter::ReadRig(engine));
  }
  // The message lists the actions by hand, so an action added above must be added here as well.
  throw CommandError("unknown kit action " + automation::Quoted(action) +
                     "; expected kill_enemy, explode, enemies, damage_player, fire, select_slot or rig");
}

}  // namespace

void AddGameCommands(automation::AutomationDriver& driver) {
  // Both commands keep a reference to this engine, so it must live as long as the driver can run
  // them.
  engine::Engine& engine = driver.engine();
  // This command only reads, and is registered with InReplay::Nothing; "kit", which can change the
  // game, takes AddCommand's default.
  driver.AddCommand("catalog", [&engine](const Command& c) {
    c.AllowOnly({});
    Json out = Catalog();
    out["hotGames"] = HotGamesOf(engine);
    return out;
  }, automation::InReplay::Nothing);
  driver.AddCommand("kit", [&engine](const Command& c) { return Kit(engine, c); });
}

}  // namespace flow
