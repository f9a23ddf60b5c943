/*
 * Registers the quest type names and the quest record with the engine, once however many holders
 * ask.
 */
#include "catalog/quest_records.h"

#include "platform/engine/field_codecs.h"

namespace catalog {

void RegisterQuestRecords() {
  // The lambda runs only when control first reaches this static; later calls skip it.
  static const bool registered = [] {
    using namespace Quests;
    engine::RegisterEnum<questType>()
        .Value("Kill", questType::Kill)
        .Value("HeadShot", questType::HeadShot)
        .Value("Level", questType::Level)
        .Value("Time", questType::Time);
    engine::RegisterRecord<QuestsInformation>("QuestsInformation");
    return true;
  }();
  (void)registered;
}

}  // namespace catalog
