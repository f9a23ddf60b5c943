#include "catalog/game_score.h"

namespace {
const auto kRegistration = engine::Register<GameScore>("GameScore");
}  // namespace
