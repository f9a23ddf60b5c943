#include "catalog/story_records.h"

#include "platform/engine/field_codecs.h"

namespace catalog {

void RegisterStoryRecords() {
  static const bool registered = [] {
    engine::RegisterEnum<Level::levelType>()
        .Value("KillEnemy", Level::levelType::KillEnemy)
        .Value("KillEnemyHeadShot", Level::levelType::KillEnemyHeadShot)
        .Value("Escape", Level::levelType::Escape)
        .Value("SuicideBomber", Level::levelType::SuicideBomber);
    using Level::LevelInformation;
    engine::RegisterRecord<LevelInformation>("LevelInformation")
        .Field("levelNo", &LevelInformation::levelNo)
        .Field("levelTitle", &LevelInformation::levelTitle)
        .Field("levelDescription", &LevelInformation::levelDescription)
        .Field("levelSprite", &LevelInformation::levelSprite)
        .Field("questType", &LevelInformation::questType)
        .Field("PrimaryWeaponAmo", &LevelInformation::PrimaryWeaponAmo)
        .Field("SecondaryWeaponAmo", &LevelInformation::SecondaryWeaponAmo)
        .Field("GrenadeAmo", &LevelInformation::GrenadeAmo)
        .Field("timeToCompleteLevel", &LevelInformation::timeToCompleteLevel)
        .Field("levelCashReward", &LevelInformation::levelCashReward)
        .Field("levelMedalReward", &LevelInformation::levelMedalReward);
    using Story::StoryInformation;
    engine::RegisterRecord<StoryInformation>("StoryInformation")
        .Field("storyNo", &StoryInformation::storyNo)
        .Field("storyName", &StoryInformation::storyName)
        .Field("storySceneName", &StoryInformation::storySceneName)
        .Field("storyImage", &StoryInformation::storyImage)
        .Field("allLevelInformation", &StoryInformation::allLevelInformation);
    using Mission::MissionInformation;
    engine::RegisterRecord<MissionInformation>("MissionInformation")
        .Field("missionNo", &MissionInformation::missionNo)
        .Field("missionName", &MissionInformation::missionName)
        .Field("allLevelInformation", &MissionInformation::allLevelInformation);
    return true;
  }();
  (void)registered;
}

}  // namespace catalog
