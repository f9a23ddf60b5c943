#pragma once
// What each key does: every action and the keys bound to it, read from the content's
// controls.json. One table for the window, the automation driver and the bot; the key hints on
// screen show it, so a rebinding shows at once.
//
//   {"actions": {"moveForward": ["W"], "pause": ["Escape", "P"], ...},
//    "labels": {"Escape": "Esc"}}          // how a key hint writes a key (its name otherwise)
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/keys.h"

namespace input {

class KeyBindings {
 public:
  static constexpr const char* kFileName = "controls.json";

  // What is wrong with a controls file, and where.
  struct Problem {
    std::string field;  // "actions.reload[1]", "labels.Escape", "(the file)"
    std::string message;
  };

  // Nothing, with `*error` naming the file, the field and what is wrong, when the file is
  // missing or broken, or leaves out an action the game needs (an empty list unbinds one).
  static std::optional<KeyBindings> Load(const std::filesystem::path& content_folder, std::string* error);
  static std::optional<KeyBindings> Load(const std::filesystem::path& content_folder, Problem* problem);
  static std::optional<KeyBindings> FromJson(const nlohmann::json& doc, const std::string& file, std::string* error);
  static std::optional<KeyBindings> FromJson(const nlohmann::json& doc, Problem* problem);

  bool Has(std::string_view action) const { return actions_.find(action) != actions_.end(); }
  // Empty for an action the table does not know.
  const std::vector<KeyCode>& KeysOf(std::string_view action) const;
  bool Bound(std::string_view action, KeyCode key) const;
  // How a key hint writes the action's first key ("H", "Esc"); empty when nothing is bound.
  std::string HintOf(std::string_view action) const;
  // Binds `action` to `keys` from now on (a rebinding); the hints on screen follow.
  void Bind(std::string_view action, std::vector<KeyCode> keys);
  // Changes with every Bind, so whoever shows a hint knows to write it again.
  std::uint32_t version() const { return version_; }

 private:
  std::map<std::string, std::vector<KeyCode>, std::less<>> actions_;
  std::map<KeyCode, std::string> labels_;
  std::uint32_t version_ = 1;
};

}  // namespace input
