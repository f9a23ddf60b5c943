#pragma once
// An enemy as the chosen difficulty makes it, from the values its scene gives it: its weapon's
// damage, accuracy and rate of fire, and how long it takes its aim before the first shot. Done
// once, when the level binds its enemies. A factor that is not a positive number leaves that
// value as it is.
namespace Difficulty {
struct DifficultyInformation;
}
namespace enemyai {
class EnemyWeapon;
}
namespace world {
struct EnemyTuning;
}

namespace level {

void ScaleEnemy(const Difficulty::DifficultyInformation& difficulty, enemyai::EnemyWeapon& weapon,
                world::EnemyTuning& tuning);

}  // namespace level
