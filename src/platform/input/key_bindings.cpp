#include "platform/input/key_bindings.h"

#include <algorithm>
#include <fstream>

#include "platform/input/actions.h"

namespace input {
namespace {

const std::vector<KeyCode> kNoKeys;

}  // namespace

std::optional<KeyBindings> KeyBindings::Load(const std::filesystem::path& content_folder, std::string* error) {
  Problem problem;
  auto keys = Load(content_folder, &problem);
  if (!keys) *error = (content_folder / kFileName).string() + ": " + problem.field + ": " + problem.message;
  return keys;
}

std::optional<KeyBindings> KeyBindings::Load(const std::filesystem::path& content_folder, Problem* problem) {
  std::ifstream in(content_folder / kFileName, std::ios::binary);
  if (!in) {
    *problem = {"(the file)", "cannot be read: the game's keys are bound there"};
    return std::nullopt;
  }
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    *problem = {"(the file)", "malformed JSON"};
    return std::nullopt;
  }
  return FromJson(doc, problem);
}

std::optional<KeyBindings> KeyBindings::FromJson(const nlohmann::json& doc, const std::string& file, std::string* error) {
  Problem problem;
  auto keys = FromJson(doc, &problem);
  if (!keys) *error = file + ": " + problem.field + ": " + problem.message;
  return keys;
}

std::optional<KeyBindings> KeyBindings::FromJson(const nlohmann::json& doc, Problem* problem) {
  const auto fail = [&](const std::string& field, const std::string& what) {
    *problem = {field, what};
    return std::nullopt;
  };
  if (!doc.is_object()) return fail("(the file)", "expected an object with \"actions\"");
  const auto actions = doc.find("actions");
  if (actions == doc.end() || !actions->is_object())
    return fail("actions", "expected an object: each action with its list of key names");
  KeyBindings keys;
  for (const auto& [action, list] : actions->items()) {
    const std::string field = "actions." + action;
    if (!list.is_array()) return fail(field, "expected a list of key names, such as [\"W\"] or [] for none");
    std::vector<KeyCode> bound;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = field + "[" + std::to_string(i) + "]";
      if (!list[i].is_string()) return fail(at, "expected a key name");
      const auto key = KeyFromName(list[i].get<std::string>());
      if (!key)
        return fail(at, "\"" + list[i].get<std::string>() +
                            "\" is not a key name (SDL's names, such as \"W\", \"Escape\", \"Left Alt\", or "
                            "\"Mouse Left\")");
      bound.push_back(*key);
    }
    keys.actions_.emplace(action, std::move(bound));
  }
  for (std::string_view needed : action::kRequired)
    if (!keys.Has(needed))
      return fail("actions", "expected the action \"" + std::string(needed) + "\" (a list of key names; [] binds none)");
  if (const auto labels = doc.find("labels"); labels != doc.end()) {
    if (!labels->is_object()) return fail("labels", "expected an object: key name to the text a key hint shows");
    for (const auto& [name, text] : labels->items()) {
      const std::string field = "labels." + name;
      const auto key = KeyFromName(name);
      if (!key) return fail(field, "\"" + name + "\" is not a key name");
      if (!text.is_string() || text.get<std::string>().empty()) return fail(field, "expected the text of the hint");
      keys.labels_[*key] = text.get<std::string>();
    }
  }
  return keys;
}

const std::vector<KeyCode>& KeyBindings::KeysOf(std::string_view action) const {
  const auto found = actions_.find(action);
  return found == actions_.end() ? kNoKeys : found->second;
}

bool KeyBindings::Bound(std::string_view action, KeyCode key) const {
  const std::vector<KeyCode>& keys = KeysOf(action);
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string KeyBindings::HintOf(std::string_view action) const {
  const std::vector<KeyCode>& keys = KeysOf(action);
  if (keys.empty()) return {};
  const auto label = labels_.find(keys.front());
  return label != labels_.end() ? label->second : KeyName(keys.front());
}

void KeyBindings::Bind(std::string_view action, std::vector<KeyCode> keys) {
  if (auto found = actions_.find(action); found != actions_.end())
    found->second = std::move(keys);
  else
    actions_.emplace(std::string(action), std::move(keys));
  ++version_;
}

}  // namespace input
