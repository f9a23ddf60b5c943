#pragma once
// Lists built from a template name each entry and its button after the entry's index; a click
// handler shared by a list learns which entry was pressed from the selected widget's name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class Engine;
}

namespace frontend {

// The name as a decimal int when it is one and lies in [0, count); otherwise nothing, after one
// log line naming the list, so a stray name is ignored rather than used as a position.
std::optional<std::int32_t> ParseListIndex(engine::Engine& engine, std::string_view name, std::size_t count,
                                           std::string_view list);

// The same for the currently selected widget (the button just pressed); nothing selected is
// ignored the same way.
std::optional<std::int32_t> SelectedListIndex(engine::Engine& engine, std::size_t count, std::string_view list);

}  // namespace frontend
