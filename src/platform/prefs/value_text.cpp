/*
 * Converts stored values to text and back without losing a bit of a float. The parsers take the
 * number alone, without the word "int" or "float" that FormatValue puts in front, and return
 * nothing unless the whole text is used up.
 */
#include "platform/prefs/value_text.h"

#include <charconv>
#include <cmath>

#include "platform/prefs/record_codec.h"

namespace prefs {

std::string FormatFloat(float value) {
  if (std::isnan(value)) {
    char hex[16];
    const auto r = std::to_chars(hex, hex + sizeof hex, FloatBits(value), 16);
    return "nan(0x" + std::string(hex, r.ptr) + ")";
  }
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

std::string FormatValue(const Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return "int " + std::to_string(*i);
  return "float " + FormatFloat(std::get<float>(value));
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  std::int32_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so "12x" is caught by the end check;
  // 2147483648 is caught by the error code.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(std::string_view text) {
  constexpr std::string_view nan_prefix = "nan(0x";
  if (text.starts_with(nan_prefix) && text.ends_with(")")) {
    const std::string_view hex = text.substr(nan_prefix.size(), text.size() - nan_prefix.size() - 1);
    std::uint32_t bits = 0;
    const auto r = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    if (r.ec != std::errc() || r.ptr != hex.data() + hex.size() || hex.empty()) return std::nullopt;
    const float v = FloatFromBits(bits);
    // nan(0x3f800000) holds the bits of 1.0 and is refused, so this form yields nothing but NaNs.
    if (!std::isnan(v)) return std::nullopt;
    return v;
  }
  float v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

}  // namespace prefs
