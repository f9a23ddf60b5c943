/*
 * Writes a profile as JSON text and reads such text back. Floats are written as strings, because
 * JSON numbers can't express infinity or NaN. Reading goes in stages: parse, refuse repeated keys,
 * check the outer fields, then check each entry. A fault found by these checks ends the read with
 * a message and no values, so the caller doesn't get part of a profile.
 */
#include "platform/prefs/profile_json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "platform/prefs/record_codec.h"
#include "platform/prefs/value_text.h"

namespace prefs {
namespace {

using Json = nlohmann::json;

// The error text in ProfileFromJson spells this number out as 1, so the two have to change
// together.
constexpr int kDocumentVersion = 1;

}  // namespace

std::string ProfileToJson(const ValueMap& values) {
  // One key a line, in key order, so two exports compare line by line.
  std::string out = "{\n  \"strikeline_profile\": " + std::to_string(kDocumentVersion) + ",\n  \"prefs\": {";
  // Starts as a bare newline and gains its comma after the first entry, so no comma follows the
  // last one. An int entry comes out as "lives": {"int":3}, indented by four spaces.
  const char* separator = "\n";
  for (const auto& [key, value] : values) {
    Json entry;
    if (const auto* i = std::get_if<std::int32_t>(&value)) entry = {{"int", *i}};
    else entry = {{"float", FormatFloat(std::get<float>(value))}};
    out += separator;
    out += "    " + Json(key).dump() + ": " + entry.dump();
    separator = ",\n";
  }
  // With no entries the braces close on the same line, giving "prefs": {}.
  out += values.empty() ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

// `error` must not be null: it is written on failure and left alone on success.
std::optional<ValueMap> ProfileFromJson(std::string_view text, std::string* error) {
  // A key given twice would silently lose one of its values: refused like any other fault.
  std::vector<std::set<std::string>> keys_seen;
  // Holds the first repeated key. The parse still runs to its end, and the refusal follows it.
  std::string duplicate;
  // Keeps one set of names for each object still open, the innermost last. In {"a": {"int": 1},
  // "b": {"int": 2}} the second "int" meets a new set, because the first was dropped when its
  // object ended.
  const Json::parser_callback_t refuse_duplicates = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) keys_seen.emplace_back();
    else if (event == Json::parse_event_t::object_end && !keys_seen.empty()) keys_seen.pop_back();
    else if (event == Json::parse_event_t::key && !keys_seen.empty() && !keys_seen.back().insert(parsed.get<std::string>()).second && duplicate.empty())
      duplicate = parsed.get<std::string>();
    return true;
  };
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end(), refuse_duplicates);
  } catch (const Json::parse_error& e) {
    *error = std::string("not JSON: ") + e.what();
    return std::nullopt;
  }
  if (!duplicate.empty()) {
    *error = "the key \"" + duplicate + "\" is given twice";
    return std::nullopt;
  }
  // Puts the place before the reason, as in "/prefs/lives/int: expected ...".
  auto fail = [error](const Json::json_pointer& where, const std::string& what) {
    *error = (where.empty() ? std::string("/") : where.to_string()) + ": " + what;
    return std::nullopt;
  };
  const Json::json_pointer root;
  if (!doc.is_object()) return fail(root, "expected an object with \"strikeline_profile\" and \"prefs\"");
  for (const auto& [name, _] : doc.items()) {
    if (name != "strikeline_profile" && name != "prefs") return fail(root / name, "unknown field");
  }
  // contains goes first because operator[] on a non-const object would add a missing field as
  // null.
  if (!doc.contains("strikeline_profile") || doc["strikeline_profile"] != kDocumentVersion) {
    return fail(root / "strikeline_profile", "expected 1 (a profile exported by this game)");
  }
  if (!doc.contains("prefs") || !doc["prefs"].is_object()) return fail(root / "prefs", "expected an object of keys");

  ValueMap values;
  for (const auto& [key, entry] : doc["prefs"].items()) {
    const Json::json_pointer at = root / "prefs" / key;
    // EncodeSnapshotTo leaves such a key out of the snapshot, so it is refused here instead of
    // being lost on saving.
    if (key.size() > kMaxKeyBytes) return fail(at, "a key of " + std::to_string(key.size()) + " bytes is too long to store");
    if (!entry.is_object() || entry.size() != 1 || !(entry.contains("int") || entry.contains("float"))) {
      return fail(at, "expected {\"int\": N} or {\"float\": \"X\"}");
    }
    if (entry.contains("int")) {
      const Json& v = entry["int"];
      // Unsigned values are compared as unsigned first: 18446744073709551615 read as a signed
      // 64-bit number would be -1 and pass the range test. A number written 1.0 isn't an integer
      // to the parser and is refused.
      if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) ||
          (v.is_number_integer() && !v.is_number_unsigned() &&
           (v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX))) {
        return fail(at / "int", "expected a whole 32-bit number, not " + v.dump());
      }
      values.emplace(key, static_cast<std::int32_t>(v.get<std::int64_t>()));
      continue;
    }
    const Json& v = entry["float"];
    std::optional<float> f;
    if (v.is_string()) {
      f = ParseFloat(v.get<std::string>());
    } else if (v.is_number()) {
      const double d = v.get<double>();
      // A plain number is accepted too, at float precision. The range is tested before the cast,
      // since converting a double beyond float's range is undefined: 1e39 is refused.
      if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) f = static_cast<float>(d);
    }
    if (!f) return fail(at / "float", "expected a 32-bit float (\"0.5\", \"-1e3\", \"inf\" or \"nan(0x7fc00000)\"), not " + v.dump());
    values.emplace(key, *f);
  }
  return values;
}

}  // namespace prefs
