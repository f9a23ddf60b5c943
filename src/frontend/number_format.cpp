/*
 * Turns numbers into text by three routes: floats through to_chars in a local buffer, integers
 * through to_string, and durations as 64-bit parts padded to two digits.
 */
#include "frontend/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace frontend {
namespace {

std::string ToChars(float value, std::chars_format format, int precision) {
  // Large enough for the longest fixed text: a float near 3.4e38 has 39 digits, and a sign, the
  // point and two decimals make 43.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

// At least two digits, a leading '-' before them for a negative value ("-05").
std::string TwoDigits(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string FormatInt(std::int32_t value) { return std::to_string(value); }

std::string FormatTwoDecimals(float value) { return ToChars(value, std::chars_format::fixed, 2); }

std::string FormatTruncated(float value) {
  if (std::isnan(value)) return "0";
  constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
  // Casting a float outside the int range is undefined, so both ends are caught before the cast.
  // The bound itself counts as too large: 2147483520 reads "2147483647".
  if (value >= kMax) return FormatInt(std::numeric_limits<std::int32_t>::max());
  if (value <= -2147483648.0f) return FormatInt(std::numeric_limits<std::int32_t>::min());
  return FormatInt(static_cast<std::int32_t>(value));
}

std::string FormatGeneral(float value) { return ToChars(value, std::chars_format::general, 7); }

std::string FormatPlayTime(std::int32_t seconds) {
  const std::int64_t total = seconds;  // components of a negative duration are negative too
  // Division and remainder truncate toward zero, so each part keeps the sign: -3661 gives -1, -1
  // and -1, written "-01:-01:-01".
  const std::int64_t hours = total / 3600 % 24;
  const std::int64_t minutes = total / 60 % 60;
  const std::int64_t secs = total % 60;
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
}

}  // namespace frontend
