#include "level/level_map.h"

namespace level {
namespace {
const auto kLevelMap = engine::Register<LevelMap>("LevelMap").Field("map", &LevelMap::map);
}  // namespace
}  // namespace level
