/*
 * Registers LevelMap with the engine and ties its `map` member to the field name "map".
 */
#include "play/level_map.h"

namespace play {
namespace {
const auto kLevelMap = engine::Register<LevelMap>("LevelMap").Field("map", &LevelMap::map);
}  // namespace
}  // namespace play
