#include "platform/prefs/prefs_tool.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "platform/prefs/record_codec.h"

namespace prefs {
namespace {

constexpr std::string_view kUsage =
    "usage: strikeline prefs [--profile DIR]                      list every key\n"
    "       strikeline prefs [--profile DIR] get KEY              show one key\n"
    "       strikeline prefs [--profile DIR] set KEY int|float VALUE\n";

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

int List(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
  std::string error;
  auto store = PrefStore::Open(folder, Access::ReadOnly, [&err](const std::string& line) { err << line << '\n'; }, &error);
  if (!store) {
    err << error << '\n';
    return 1;
  }
  for (const auto& [key, value] : store->Entries()) out << key << ' ' << FormatValue(value) << '\n';
  return 0;
}

int Get(const std::filesystem::path& folder, const std::string& key, std::ostream& out, std::ostream& err) {
  std::string error;
  auto store = PrefStore::Open(folder, Access::ReadOnly, [&err](const std::string& line) { err << line << '\n'; }, &error);
  if (!store) {
    err << error << '\n';
    return 1;
  }
  const auto entries = store->Entries();
  const auto it = entries.find(key);
  if (it == entries.end()) {
    err << "no key \"" << key << "\" in the profile in " << folder.string() << '\n';
    return 1;
  }
  out << FormatValue(it->second) << '\n';
  return 0;
}

int Set(const std::filesystem::path& folder, const std::string& key, const std::string& type,
        const std::string& text, std::ostream& out, std::ostream& err) {
  Value value;
  if (type == "int") {
    const auto v = ParseInt(text);
    if (!v) {
      err << "not a 32-bit integer: \"" << text << "\"\n";
      return 1;
    }
    value = *v;
  } else if (type == "float") {
    const auto v = ParseFloat(text);
    if (!v) {
      err << "not a 32-bit float: \"" << text << "\" (write e.g. 0.5, -1e3, inf or nan(0x7fc00000))\n";
      return 1;
    }
    value = *v;
  } else {
    err << "unknown type \"" << type << "\": use int or float\n" << kUsage;
    return 2;
  }
  std::string error;
  auto store = PrefStore::Open(folder, Access::ReadWrite, [&err](const std::string& line) { err << line << '\n'; }, &error);
  if (!store) {
    err << error << '\n';
    return 1;
  }
  if (const auto* i = std::get_if<std::int32_t>(&value)) store->SetInt(key, *i);
  else store->SetFloat(key, std::get<float>(value));
  store->Sync();
  out << key << ' ' << FormatValue(value) << '\n';
  return 0;
}

}  // namespace

std::string FormatValue(const Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return "int " + std::to_string(*i);
  return "float " + FormatFloat(std::get<float>(value));
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  std::int32_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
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
    if (!std::isnan(v)) return std::nullopt;
    return v;
  }
  float v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

int RunPrefsTool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err) {
  if (args.empty()) return List(folder, out, err);
  if (args[0] == "get" && args.size() == 2) return Get(folder, args[1], out, err);
  if (args[0] == "set" && args.size() == 4) return Set(folder, args[1], args[2], args[3], out, err);
  err << kUsage;
  return 2;
}

}  // namespace prefs
