#pragma once
// What a level's analytics events tell about the level at the moment they are logged: which
// level, how the fight stands and, once decided, how it ended.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/analytics/event_params.h"

namespace level {

struct LevelReport {
  std::int32_t story = 1;   // the story's number, 1 for the first
  std::int32_t level = 1;   // the level's number in its story, as in "Level_Start_N"
  std::int32_t enemies = 0;    // at the start
  std::int32_t kills = 0;      // enemies dead so far, by any hand
  std::int32_t headShots = 0;  // head shots of the player so far
  std::int32_t shots = 0;      // rounds fired from the two guns since the start
  float timeLeft = 0;          // seconds on the level clock
  float accuracy = 0;          // the level's accuracy figure so far, as the end screen counts it
  float health = 0;            // the player's hit points
  std::optional<std::string> weapon;   // the weapon in hand (its rig object's name)
  std::optional<std::string> outcome;  // "complete" or "fail", once decided
  std::optional<std::string> cause;    // "cleared", "killed" or "time_out", with the outcome
};

// The params object of the level's events. Figures are rounded to hundredths, so a float's
// last bits do not read as data.
analytics::EventParams ToEventParams(const LevelReport& report);

}  // namespace level
