#pragma once
// One driver command as read from its input line, with typed access to its arguments.
// Every accessor throws CommandError with a one-line message naming the argument at fault,
// so a handler reads all its arguments first and acts only once they are all good.
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace automation {

using Json = nlohmann::json;

// A command that cannot be carried out; its message becomes the answer's "error".
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Command {
 public:
  // `object` is a JSON object with a string "cmd".
  explicit Command(const Json& object) : json_(object), name_(object.at("cmd").get<std::string>()) {}

  const std::string& name() const { return name_; }
  const Json& json() const { return json_; }
  bool Has(std::string_view arg) const;

  // Refuses any argument besides "cmd" and `allowed` (a misspelt argument would otherwise
  // silently take its default).
  void AllowOnly(std::initializer_list<std::string_view> allowed) const;

  std::string String(std::string_view arg) const;
  std::string String(std::string_view arg, std::string fallback) const;
  // A string, or null (given as null or absent).
  std::optional<std::string> StringOrNull(std::string_view arg) const;
  bool Bool(std::string_view arg) const;
  bool Bool(std::string_view arg, bool fallback) const;
  std::int32_t Int(std::string_view arg) const;
  std::int32_t Int(std::string_view arg, std::int32_t fallback) const;
  // Any finite number.
  double Number(std::string_view arg) const;
  double Number(std::string_view arg, double fallback) const;

 private:
  const Json& Required(std::string_view arg) const;
  const Json* Optional(std::string_view arg) const;

  const Json& json_;
  std::string name_;
};

// An integer that a 32-bit int holds.
bool IsInt32(const Json& value);

// `text` in double quotes, as messages show names and paths.
std::string Quoted(std::string_view text);

// The message for an argument of the wrong kind: bad argument "frames": expected ..., got ...
CommandError BadArgument(std::string_view arg, std::string_view expected, const Json& got);

}  // namespace automation
