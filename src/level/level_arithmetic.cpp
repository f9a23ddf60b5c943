#include "level/level_arithmetic.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace level {
namespace {

// Truncation toward zero that stays defined for any float a profile or content can hold.
std::int32_t TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483520.0f) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

float RoundHalfToEven(float value) {
  const float lower = std::floor(value);
  const float fraction = value - lower;
  if (fraction > 0.5f) return lower + 1;
  if (fraction < 0.5f) return lower;
  return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
}

// A whole number with at least two digits, zero-padded, the sign in front. Any float's whole
// part is written out in full: a countdown past every integer type must not be converted to one.
std::string TwoDigits(double whole) {
  // The clock's own range, written every frame: without the formatter.
  if (whole >= 0 && whole < 100 && whole == std::floor(whole)) {
    const int n = static_cast<int>(whole);
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  }
  char digits[64];
  std::snprintf(digits, sizeof digits, "%02.0f", std::fabs(whole));
  return whole < 0 ? std::string("-") + digits : std::string(digits);
}

}  // namespace

std::string CountdownText(float totalSeconds) {
  if (!std::isfinite(totalSeconds)) return "00:00";
  double minutes = std::floor(totalSeconds / 60.0f);
  double seconds = RoundHalfToEven(std::fmod(totalSeconds, 60.0f));
  if (seconds == 60) {
    seconds = 0;
    minutes += 1;
  }
  return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

float LevelAccuracy(float bulletsLeft, float totalBullets, std::int32_t totalEnemy) {
  const float toSpare = totalBullets - static_cast<float>(totalEnemy);
  if (toSpare == 0.0f) return 100.0f;
  return bulletsLeft / toSpare * 100.0f;
}

float CombinedAccuracy(float stored, float level) {
  // A stored value that is not a number counts as no accuracy yet.
  if (!std::isfinite(stored)) stored = 0.0f;
  float combined = stored == 0.0f ? level : (stored + level) * 0.5f;
  if (!(combined > 0.0f)) combined = 0.0f;  // also a figure that is not a number
  else if (combined >= 100.0f) combined = 100.0f;
  return combined;
}

std::int32_t HealthBonus(float hitPoints) { return TruncateToInt(hitPoints) / 10 * 10; }

std::int32_t TimeBonus(float secondsLeft) {
  const std::int32_t tens = TruncateToInt(secondsLeft / 10.0f);
  return tens > std::numeric_limits<std::int32_t>::max() / 10 ? std::numeric_limits<std::int32_t>::max() / 10 * 10
         : tens < std::numeric_limits<std::int32_t>::min() / 10 ? std::numeric_limits<std::int32_t>::min() / 10 * 10
                                                                : tens * 10;
}

float StarScore(float hitPoints, float secondsLeft, float timeLimit) {
  return (hitPoints / 100.0f * 100.0f + secondsLeft / timeLimit * 100.0f) * 0.5f;
}

std::int32_t StarsForScore(float score) {
  if (score < 33.3f) return 1;
  if (score < 66.6f) return 2;
  return 3;
}

}  // namespace level
