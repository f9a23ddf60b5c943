/*
 * Plays levels with a bot at a fixed step and writes the results as text. RunBot takes levels from
 * the play order and asks PlayBotLevel for each result. That function loads the map, builds an
 * engine of its own and then loops: the pilot reads the world, the world takes the controls, the
 * engine steps. The referee inside the scene gathers the deaths and the clock, which the loop
 * reads after each step to stop and then to judge the attempt.
 */
#include "level/bot_run.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/shooter/level_hooks.h"
#include "platform/world/map_loader.h"
#include "level/bot_pilot.h"
#include "level/level_scene.h"
#include "level/level_world.h"
#include "profile/static_key.h"

namespace level {
namespace {

// Stands in for the level controller on "GameController": counts the deaths the kits report
// and runs the level clock on game time.
class BotReferee : public engine::Behaviour, public shooter::LevelHooks {
 public:
  float levelTime = 0;
  int deaths = 0;
  int headShots = 0;
  bool playerDied = false;

  void NPCDie(const std::optional<std::string>& hitBody, float /*maximumDistance*/,
              const std::optional<std::string>& /*killBy*/) override {
    // Counts whoever made the kill; a death without a hit body still counts, but not as a head
    // shot.
    ++deaths;
    if (hitBody && *hitBody == "NeckHead") ++headShots;
  }
  void LevelFaild() override { playerDied = true; }

 protected:
  void OnFrame() override { levelTime -= engine().deltaTime(); }
};
// The practice scene's JSON names this type and field, so both strings must match the ones in
// PlayBotLevel.
const auto kBotReferee = engine::Register<BotReferee>("BotReferee").Field("levelTime", &BotReferee::levelTime);

// Indexed by story: the last one has 5 levels, which makes 35 in all.
constexpr int kStoryLevels[] = {10, 10, 10, 5};
constexpr double kFrame = 1.0 / 60;

std::string MapPath(int story, int level) {
  char name[48];
  // Stories count from 0 and levels from 1: story 0, level 3 gives "maps/story0_level03.tmj".
  std::snprintf(name, sizeof name, "maps/story%d_level%02d.tmj", story, level);
  return name;
}

// Levels in the order the bot plays them: the first of every story, then the second, ...
std::vector<std::pair<int, int>> PlayOrder() {
  // Starts (0,1), (1,1), (2,1), (3,1), (0,2); from level 6 on, story 3 drops out.
  std::vector<std::pair<int, int>> order;
  for (int level = 1; level <= 10; ++level)
    for (int story = 0; story < 4; ++story)
      if (level <= kStoryLevels[story]) order.push_back({story, level});
  return order;
}

}  // namespace

float PracticeTimeLimit(int enemies) { return 60.0f + 15.0f * static_cast<float>(enemies); }

std::optional<BotLevelResult> PlayBotLevel(const std::filesystem::path& content, int story, int level, std::uint32_t seed,
                                           std::ostream& err) {
  const std::string map_path = MapPath(story, level);
  world::MapLoad load = world::LoadMapFile(content / map_path);
  if (!load.map) {
    for (const std::string& p : load.problems) err << p << '\n';
    return std::nullopt;
  }
  BotLevelResult result;
  result.story = story;
  result.level = level;
  result.enemies = static_cast<int>(load.map->enemies.size());
  const float limit = PracticeTimeLimit(result.enemies);

  engine::EngineConfig config;
  config.content = content;
  config.seed = seed;
  engine::Engine engine(config);
  // The bot pulls the trigger itself.
  engine.Prefs().SetInt(StaticKey::AutoFireOnOff, 0);
  const engine::Json referee = engine::Json::array(
      {{{"name", "GameController"}, {"behaviours", engine::Json::array({{{"type", "BotReferee"}, {"levelTime", limit}}})}}});
  engine.AddSceneText("Practice", PracticeSceneText(*load.map, map_path, referee));
  engine.LoadScene("Practice");
  engine.Step(kFrame);
  LevelWorld* world = engine.FindBehaviour<LevelWorld>();
  BotReferee* ref = engine.FindBehaviour<BotReferee>();
  if (!world || !ref) {
    err << map_path << ": the practice scene did not start\n";
    return std::nullopt;
  }
  // Levels stay below 100, so story * 100 + level differs for each map: story 2, level 3 adds 203.
  BotPilot pilot(seed * 7919u + static_cast<std::uint32_t>(story * 100 + level));
  // Bounds the loop even if the clock never runs out: 4 enemies give 120 s, so about 7210 frames.
  const auto most_frames = static_cast<long>(static_cast<double>(limit) / kFrame) + 10;
  for (long frame = 0; frame < most_frames; ++frame) {
    world->SetControls(pilot.Decide(*world));
    engine.Step(kFrame);
    if (ref->deaths >= result.enemies || ref->playerDied || ref->levelTime <= 0) break;
  }
  // The last kill does not win if the player died or the clock ran out in the same step.
  result.won = ref->deaths >= result.enemies && !ref->playerDied && ref->levelTime > 0;
  result.timeLeft = std::max(ref->levelTime, 0.0f);
  result.kills = ref->deaths;
  result.shotsFired = world->shotsFired;
  result.shotsHit = world->shotsHit;
  result.headShots = ref->headShots;
  return result;
}

int RunBot(const std::filesystem::path& content, int levels, std::uint32_t seed, std::ostream& out, std::ostream& err) {
  const auto order = PlayOrder();
  int wins = 0, losses = 0, fired = 0, hit = 0, heads = 0;
  float time_left = 0;
  bool all_played = true;
  for (int i = 0; i < levels; ++i) {
    // Wraps round after the 35 levels; a repeated level gets another seed, since i is added to it.
    const auto [story, level] = order[static_cast<std::size_t>(i) % order.size()];
    const auto r = PlayBotLevel(content, story, level, seed + static_cast<std::uint32_t>(i), err);
    if (!r) {
      // An unplayed level is neither a win nor a loss; it shows in the exit status.
      all_played = false;
      continue;
    }
    (r->won ? wins : losses) += 1;
    fired += r->shotsFired;
    hit += r->shotsHit;
    heads += r->headShots;
    time_left += r->timeLeft;
    char line[200];
    // Whole-number percentage, rounded down: 7 hits of 9 shots print 77%. No shots print 0%
    // instead of dividing by zero.
    std::snprintf(line, sizeof line, "story %d level %d: %s, %d/%d enemies, %.1f s left, accuracy %d%% (%d/%d), head shots %d\n",
                  r->story, r->level, r->won ? "won" : "lost", r->kills, r->enemies, static_cast<double>(r->timeLeft),
                  r->shotsFired > 0 ? r->shotsHit * 100 / r->shotsFired : 0, r->shotsHit, r->shotsFired, r->headShots);
    out << line;
  }
  char sum[200];
  std::snprintf(sum, sizeof sum, "wins %d, losses %d, time left %.1f s, accuracy %d%%, head shots %d\n", wins, losses,
                static_cast<double>(time_left), fired > 0 ? hit * 100 / fired : 0, heads);
  out << sum;
  return all_played ? 0 : 1;
}

}  // namespace level
