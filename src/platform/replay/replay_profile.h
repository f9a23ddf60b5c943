#pragma once
// The profile's keys and values as a replay keeps them, in key order:
//
//   {"AIMSensitivity": {"float": "0.5"}, "Cash": {"int": 200}}
//
// Ints are JSON integers; floats are text that reads back to the same bits (the shortest form,
// "-0", "inf", and a NaN as "nan(0xBITS)"), so two profiles compare byte for byte as text.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/prefs/value_map.h"

namespace replay {

nlohmann::json ProfileJson(const prefs::ValueMap& entries);
// Nothing, with `*error` naming the key and what is wrong with it, when `json` is not such an object.
std::optional<prefs::ValueMap> ProfileFromJson(const nlohmann::json& json, std::string* error);
// The digest of the profile as ProfileJson writes it.
std::string ProfileDigest(const nlohmann::json& profile);

}  // namespace replay
