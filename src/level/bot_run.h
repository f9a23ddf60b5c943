#pragma once
// `strikeline --bot N [--seed S]`: the bot plays N levels headless, frame by frame at 60 frames a
// second, through the same world code a player's window drives, and prints for each level and
// in sum the wins, losses, time left, accuracy and head shots.
//
// The levels are the shipped maps in order of play across the stories (the first level of every
// story, then the second of every story, ...). Each is played in a practice scene built from
// its map: the map's rig, enemies and squads, and a referee standing in for the level
// controller, which counts the kits' death reports and runs the clock.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

namespace level {

struct BotLevelResult {
  int story = 0, level = 0;  // level is 1-based, as under "AllLevels"
  bool won = false;
  float timeLeft = 0;  // seconds on the level clock at the end
  int enemies = 0, kills = 0;
  int shotsFired = 0, shotsHit = 0, headShots = 0;
};

// Seconds on the clock of a practice level with this many enemies.
float PracticeTimeLimit(int enemies);

// Plays one level of the maps under `content`; nothing when its map cannot be read (the
// reason on `err`).
std::optional<BotLevelResult> PlayBotLevel(const std::filesystem::path& content, int story, int level, std::uint32_t seed,
                                           std::ostream& err);

// The whole run; status 0 when every level could be played (won or lost), 1 otherwise.
int RunBot(const std::filesystem::path& content, int levels, std::uint32_t seed, std::ostream& out, std::ostream& err);

}  // namespace level
