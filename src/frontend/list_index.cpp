/*
 * Turns a widget's name into a checked list position: the selected object's name goes through one
 * parser, which yields the index or logs the refusal and returns nothing, so a caller has only the
 * optional to test.
 */
#include "frontend/list_index.h"

#include <charconv>
#include <string>

#include "platform/engine/engine.h"

namespace frontend {

std::optional<std::int32_t> ParseListIndex(engine::Engine& engine, std::string_view name, std::size_t count,
                                           std::string_view list) {
  std::int32_t index = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // from_chars stops at the first non-digit without reporting an error, so the end check is what
  // refuses "3x". With a count of 3, "2" gives 2, while "3" and "-1" are logged.
  const bool is_number = !name.empty() && ec == std::errc() && end == name.data() + name.size();
  if (is_number && index >= 0 && static_cast<std::size_t>(index) < count) return index;
  engine.Log("Ignored a click in " + std::string(list) + ": \"" + std::string(name) + "\" is not an entry of " +
             std::to_string(count));
  return std::nullopt;
}

std::optional<std::int32_t> SelectedListIndex(engine::Engine& engine, std::size_t count, std::string_view list) {
  const engine::GameObject* selected = engine.SelectedObject();
  if (!selected) {
    engine.Log("Ignored a click in " + std::string(list) + ": nothing is selected");
    return std::nullopt;
  }
  return ParseListIndex(engine, selected->name(), count, list);
}

}  // namespace frontend
