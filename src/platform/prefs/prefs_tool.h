#pragma once
// The QA profile tool behind `strikeline prefs`:
//   (no arguments)              every key, sorted: "KEY int VALUE" or "KEY float VALUE"
//   get KEY                     "int VALUE" or "float VALUE"
//   set KEY int|float VALUE     writes the key as the game would
// Listing and get open the profile read-only, so they work while the game runs; set takes the
// profile lock and is refused while the game holds it.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/pref_store.h"

namespace prefs {

// The exit status: 0 done, 1 refused or not found, 2 bad usage.
int RunPrefsTool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err);

// "int 200", "float 0.1"; a float in the shortest form that reads back to the same bits, a NaN
// as "nan(0xBITS)" so its payload survives.
std::string FormatValue(const Value& value);
std::optional<std::int32_t> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace prefs
