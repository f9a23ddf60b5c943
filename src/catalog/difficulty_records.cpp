/*
 * Registers the difficulty record with the engine on the first call.
 */
#include "catalog/difficulty_records.h"

#include "platform/engine/field_codecs.h"

namespace catalog {

void RegisterDifficultyRecords() {
  // The static's initialiser runs once, so later calls register nothing again.
  static const bool registered = [] {
    using Difficulty::DifficultyInformation;
    engine::RegisterRecord<DifficultyInformation>("DifficultyInformation");
    return true;
  }();
  (void)registered;
}

}  // namespace catalog
