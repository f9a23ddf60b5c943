#pragma once
// The profile as a JSON document, for export and import:
//
//   {"strikeline_profile": 1,
//    "prefs": {"AIMSensitivity": {"float": "0.5"}, "Cash": {"int": 200}}}
//
// Ints are JSON integers. Floats are text in the tool's form (value_text.h), so every float,
// -0, infinities and NaN payloads included, comes back with the same bits; an import also takes a
// JSON number for a float, rounded to the nearest one.
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/value_map.h"

namespace prefs {

std::string ProfileToJson(const ValueMap& values);
// The whole document checked before anything is taken: nullopt, with `*error` naming the place
// (a JSON pointer) and what is wrong there, when any part of it is not a profile.
std::optional<ValueMap> ProfileFromJson(std::string_view text, std::string* error);

}  // namespace prefs
