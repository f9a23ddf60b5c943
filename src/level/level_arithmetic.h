#pragma once
// The sums a level's clock and end screen are made of, kept apart from the controller so each
// rounding rule can be checked on its own. Everything is single precision, as the profile stores it.
#include <cstdint>
#include <string>

namespace level {

// "mm:ss" of the countdown: whole minutes rounded down, the rest rounded to the nearest second
// with an exact half going to the even neighbour; 60 rounded seconds carry into the minutes.
std::string CountdownText(float totalSeconds);

// This level's accuracy figure in percent: bullets left over the bullets that were to spare
// (held at set-up less one per enemy). No bullet to spare but none wasted either counts as 100.
float LevelAccuracy(float bulletsLeft, float totalBullets, std::int32_t totalEnemy);
// The lifetime accuracy after a won level: the level's figure for the first win (stored 0), else
// the mean of the two; always a number from 0 to 100.
float CombinedAccuracy(float stored, float level);

// Hit points truncated to tens (87.6 gives 80).
std::int32_t HealthBonus(float hitPoints);
// Seconds left truncated to tens (125.7 gives 120).
std::int32_t TimeBonus(float secondsLeft);
// The mean of the hit points and the percentage of the time limit left.
float StarScore(float hitPoints, float secondsLeft, float timeLimit);
// 1 below 33.3, 2 below 66.6, else 3.
std::int32_t StarsForScore(float score);

}  // namespace level
