#pragma once
// The one text form of stored values, for the tool, export and import: "int 200", "float 0.1".
// A float is written in the shortest form that reads back to the same bits, a NaN as
// "nan(0xBITS)" so its payload survives.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/pref_store.h"

namespace prefs {

std::string FormatValue(const Value& value);
std::string FormatFloat(float value);
// Whole 32-bit numbers only, nothing around them.
std::optional<std::int32_t> ParseInt(std::string_view text);
// What FormatFloat writes ("0.5", "-0", "inf", "nan(0x7fc00001)"), nothing around it.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace prefs
