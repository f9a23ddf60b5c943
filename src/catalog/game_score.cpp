/*
 * Registers GameScore by name during static initialisation, through the constant's initialiser.
 */
#include "catalog/game_score.h"

namespace {
const auto kGameScoreRegistration = engine::Register<GameScore>("GameScore");
}  // namespace
