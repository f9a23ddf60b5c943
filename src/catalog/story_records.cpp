/*
 * Registers the level type names and the level, story and mission records with the engine, once
 * per process however many holders ask.
 */
#include "catalog/story_records.h"

#include "platform/engine/field_codecs.h"

namespace catalog {

void RegisterStoryRecords() {
  // Initialising a function-local static is thread-safe, so simultaneous first calls still run the
  // lambda once.
  static const bool registered = [] {
    engine::RegisterEnum<Level::levelType>()
        .Value("KillEnemy", Level::levelType::KillEnemy)
        .Value("KillEnemyHeadShot", Level::levelType::KillEnemyHeadShot)
        .Value("Escape", Level::levelType::Escape)
        .Value("SuicideBomber", Level::levelType::SuicideBomber);
    using Level::LevelInformation;
    engine::RegisterRecord<LevelInformation>("LevelInformation");
    using Story::StoryInformation;
    engine::RegisterRecord<StoryInformation>("StoryInformation");
    using Mission::MissionInformation;
    engine::RegisterRecord<MissionInformation>("MissionInformation");
    return true;
  }();
  (void)registered;
}

}  // namespace catalog
