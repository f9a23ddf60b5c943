#pragma once
// Names the map a level is played on; it sits on the level's object under "AllLevels".
#include <string>

#include "platform/engine/behaviour.h"

namespace level {

class LevelMap : public engine::Behaviour {
  REFLECTED_TYPE(LevelMap)
 public:
  REFLECTED_FIELD(std::string, map);  // under the content folder, e.g. "maps/story0_level01.tmj"
};

}  // namespace level
