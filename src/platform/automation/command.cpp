/*
 * Reads the arguments of one driver command and turns a missing, unknown or mistyped one into a
 * CommandError that names it. The typed getters fetch through Required or Optional and then check
 * the type. A fallback is used only when the argument is absent: one that is present but wrong,
 * null included, still throws.
 */
#include "platform/automation/command.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace automation {
namespace {

// How a wrong value is shown in a message: short, and never by walking a nested value (the
// input may nest deeply enough to exhaust the stack).
std::string Shown(const Json& value) {
  if (value.is_array()) return value.empty() ? "[]" : "an array";
  if (value.is_object()) return value.empty() ? "{}" : "an object";
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The limit counts bytes, so the cut may split a UTF-8 character; the driver replaces such
  // remains when it writes the answer.
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

std::int32_t AsInt(std::string_view arg, const Json& value) {
  if (!IsInt32(value)) throw BadArgument(arg, "a 32-bit integer", value);
  return value.get<std::int32_t>();
}

// Integers count as numbers too and are widened to double.
double AsNumber(std::string_view arg, const Json& value) {
  if (value.is_number()) {
    const double number = value.get<double>();
    if (std::isfinite(number)) return number;
  }
  throw BadArgument(arg, "a number", value);
}

}  // namespace

bool IsInt32(const Json& value) {
  if (!value.is_number_integer()) return false;
  // Unsigned values are compared as unsigned: 18446744073709551615 read as int64 would be -1 and
  // pass. A number written 1.0 is a float and is refused above.
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  return value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
         value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
}

// Adds quotes without escaping the text; escaping happens when the whole message is dumped as
// JSON.
std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

// Builds the error but does not throw it; callers write `throw BadArgument(...)`.
CommandError BadArgument(std::string_view arg, std::string_view expected, const Json& got) {
  return CommandError("bad argument \"" + std::string(arg) + "\": expected " + std::string(expected) + ", got " +
                      Shown(got));
}

// True for an argument given as null as well.
bool Command::Has(std::string_view arg) const { return json_.contains(arg); }

void Command::AllowOnly(std::initializer_list<std::string_view> allowed) const {
  for (const auto& [key, value] : json_.items()) {
    // "cmd" is part of each request, so callers need not list it. Without this check, "frame"
    // instead of "frames" would quietly run a single step.
    if (key == "cmd" || std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    throw CommandError("unknown argument \"" + key + "\" of \"" + name_ + "\"");
  }
}

const Json& Command::Required(std::string_view arg) const {
  const Json* value = Optional(arg);
  if (!value) throw CommandError("missing argument \"" + std::string(arg) + "\" of \"" + name_ + "\"");
  return *value;
}

// nullptr means absent; an explicit null gives a pointer to a null value. The pointer leads into
// the request and is valid only as long as that is.
const Json* Command::Optional(std::string_view arg) const {
  auto it = json_.find(arg);
  return it == json_.end() ? nullptr : &*it;
}

std::string Command::String(std::string_view arg) const {
  const Json& value = Required(arg);
  if (!value.is_string()) throw BadArgument(arg, "a string", value);
  return value.get<std::string>();
}

std::string Command::String(std::string_view arg, std::string fallback) const {
  return Has(arg) ? String(arg) : fallback;
}

std::optional<std::string> Command::StringOrNull(std::string_view arg) const {
  const Json* value = Optional(arg);
  // Absent and null mean the same here, unlike in the other getters.
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_string()) throw BadArgument(arg, "a string or null", *value);
  return value->get<std::string>();
}

bool Command::Bool(std::string_view arg) const {
  const Json& value = Required(arg);
  if (!value.is_boolean()) throw BadArgument(arg, "true or false", value);
  return value.get<bool>();
}

bool Command::Bool(std::string_view arg, bool fallback) const { return Has(arg) ? Bool(arg) : fallback; }

std::int32_t Command::Int(std::string_view arg) const { return AsInt(arg, Required(arg)); }

std::int32_t Command::Int(std::string_view arg, std::int32_t fallback) const {
  return Has(arg) ? Int(arg) : fallback;
}

double Command::Number(std::string_view arg) const { return AsNumber(arg, Required(arg)); }

double Command::Number(std::string_view arg, double fallback) const { return Has(arg) ? Number(arg) : fallback; }

}  // namespace automation
