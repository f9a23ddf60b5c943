#include "level/level_map.h"

namespace level {
namespace {
const auto kLevelMap = engine::Register<LevelMap>("LevelMap");
}  // namespace
}  // namespace level
