#include "catalog/difficulty_records.h"

#include "platform/engine/field_codecs.h"

namespace catalog {

void RegisterDifficultyRecords() {
  static const bool registered = [] {
    using Difficulty::DifficultyInformation;
    engine::RegisterRecord<DifficultyInformation>("DifficultyInformation")
        .Field("difficultyName", &DifficultyInformation::difficultyName)
        .Field("difficultyDescription", &DifficultyInformation::difficultyDescription)
        .Field("enemyDamage", &DifficultyInformation::enemyDamage)
        .Field("enemyAccuracy", &DifficultyInformation::enemyAccuracy)
        .Field("enemyReaction", &DifficultyInformation::enemyReaction)
        .Field("enemyFirstShotDelay", &DifficultyInformation::enemyFirstShotDelay);
    return true;
  }();
  (void)registered;
}

}  // namespace catalog
