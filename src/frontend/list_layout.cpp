#include "frontend/list_layout.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets.h"

namespace frontend {
namespace {
const auto kListLayoutRegistration = engine::Register<ListLayout>("ListLayout");
}  // namespace

void ListLayout::Arrange() {
  const std::int32_t across = columns < 1 ? 1 : columns;
  std::int32_t place = 0;
  for (const auto& child : object().children()) {
    if (child->IsDestroyed() || !child->activeSelf()) continue;
    const std::int32_t column = place % across;
    const std::int32_t row = place / across;
    ++place;
    auto* rect = child->Get<engine::UiRect>();
    if (!rect) continue;  // nothing to place, but it keeps its slot so the grid stays regular
    // Centre anchors: the position is then measured from the container's centre.
    rect->anchorMin = {0.5f, 0.5f};
    rect->anchorMax = {0.5f, 0.5f};
    rect->position = {origin.x + static_cast<float>(column) * spacing.x,
                      origin.y - static_cast<float>(row) * spacing.y};
  }
}

}  // namespace frontend
