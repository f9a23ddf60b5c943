/*
 * Flattens a LevelReport into the parameter object an analytics event carries: counts go in as
 * they are, the float figures pass through rounding, a missing weapon is sent as null, and an
 * undecided outcome or cause leaves its key out altogether.
 */
#include "level/level_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace level {
namespace {

// Rounded to hundredths; what is not a number reads as null.
nlohmann::json Figure(float value) {
  if (!std::isfinite(value)) return nullptr;
  // Rounded in double, so 0.123f comes out as 0.12 without a float's widened tail.
  return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

nlohmann::json TextOrNull(const std::optional<std::string>& text) { return text ? nlohmann::json(*text) : nullptr; }

}  // namespace

analytics::EventParams ToEventParams(const LevelReport& report) {
  analytics::EventParams params = {
      {"story", report.story},         {"level", report.level},          {"enemies", report.enemies},
      {"kills", report.kills},         {"headShots", report.headShots},
      {"shots", report.shots},  {"timeLeft", Figure(report.timeLeft)},
      {"accuracy", Figure(report.accuracy)}, {"health", Figure(report.health)}, {"weapon", TextOrNull(report.weapon)},
  };
  if (report.outcome) params["outcome"] = *report.outcome;
  if (report.cause) params["cause"] = *report.cause;
  return params;
}

}  // namespace level
