/*
 * Turns a map of int and float preferences into JSON tagged by type and back again, and hashes
 * that JSON's text. Floats pass through two text helpers that undo each other bit for bit, so
 * writing, reading and writing again gives the same text and the same digest. Reading is strict:
 * the first bad entry ends it with a message and no map.
 */
#include "platform/replay/replay_profile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/digest.h"

namespace replay {
namespace {

using Json = nlohmann::json;

// Without a precision, std::to_chars writes the shortest text that reads back to the same float. A
// NaN goes its own way because that text would lose its payload bits.
std::string FloatText(float value) {
  if (std::isnan(value)) {
    char text[24];
    std::snprintf(text, sizeof text, "nan(0x%08x)", static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
    return text;
  }
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

std::optional<float> FloatFromText(const std::string& text) {
  // Fifteen characters are the six of the prefix, eight hex digits and the bracket, so reading
  // eight from offset 6 stays inside the text.
  if (text.starts_with("nan(0x") && text.ends_with(")") && text.size() == 15) {
    std::uint32_t bits = 0;
    const char* first = text.data() + 6;
    const auto [end, ec] = std::from_chars(first, first + 8, bits, 16);
    const float value = std::bit_cast<float>(bits);
    // All eight characters must be hex digits and must spell a NaN: "nan(0x3f800000)", the bits of
    // 1.0, is refused.
    if (ec != std::errc() || end != first + 8 || !std::isnan(value)) return std::nullopt;
    return value;
  }
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "nan" without its bits is not what FloatText writes, so it is not taken either.
  if (ec != std::errc() || end != text.data() + text.size() || std::isnan(value)) return std::nullopt;
  return value;
}

}  // namespace

Json ProfileJson(const prefs::ValueMap& entries) {
  Json out = Json::object();
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) out[key] = {{"int", *i}};
    else out[key] = {{"float", FloatText(std::get<float>(value))}};
  }
  return out;
}

std::optional<prefs::ValueMap> ProfileFromJson(const Json& json, std::string* error) {
  if (!json.is_object()) {
    *error = "the profile is not an object of keys";
    return std::nullopt;
  }
  prefs::ValueMap entries;
  for (const auto& [key, entry] : json.items()) {
    const std::string at = "the profile's key \"" + key + "\"";
    if (key.empty()) {
      *error = "the profile has an empty key";
      return std::nullopt;
    }
    // Exactly one member is allowed, so an entry with both tags, or with an extra one, ends in the
    // error below.
    if (entry.is_object() && entry.size() == 1 && entry.contains("int")) {
      const Json& v = entry["int"];
      if (v.is_number_integer() && v >= INT32_MIN && v <= INT32_MAX) {
        entries.emplace(key, v.get<std::int32_t>());
        continue;
      }
    } else if (entry.is_object() && entry.size() == 1 && entry.contains("float") && entry["float"].is_string()) {
      if (const auto value = FloatFromText(entry["float"].get<std::string>())) {
        entries.emplace(key, *value);
        continue;
      }
    }
    *error = at + " is not {\"int\": N} (a 32-bit integer) or {\"float\": \"X\"} (a float's text): " + entry.dump();
    return std::nullopt;
  }
  return entries;
}

// The JSON library keeps object keys sorted by default and dumps without whitespace, so insertion
// order does not affect the digest.
std::string ProfileDigest(const Json& profile) { return platform::Sha256Text(profile.dump()); }

}  // namespace replay
