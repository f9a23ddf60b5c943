#pragma once
// The QA profile tool behind `strikeline prefs`:
//   (no arguments)              every key, sorted: "KEY int VALUE" or "KEY float VALUE"
//   get KEY                     "int VALUE" or "float VALUE"
//   set KEY int|float VALUE     writes the key as the game would
//   check                       every file of the profile, its damage, and what a launch loads
//   export FILE                 the profile as JSON (profile_json.h)
//   import FILE                 replaces the whole profile with FILE, checked whole first
// Listing, get, check and export open the profile read-only, so they work while the game runs;
// set and import take the profile lock and are refused while the game holds it.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/value_text.h"

namespace prefs {

// The exit status: 0 done, 1 refused, not found, damaged or not saved, 2 bad usage.
int RunPrefsTool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err);

}  // namespace prefs
