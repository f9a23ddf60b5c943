/*
 * Formats a problem as "a.json: /Canvas: Text.fontSize: bad value", leaving out empty middle
 * parts.
 */
#include "platform/engine/content_error.h"

namespace engine {

std::string ContentError::ToString() const {
  std::string out = file;
  if (!object_path.empty()) out += ": " + object_path;
  if (!field.empty()) out += ": " + field;
  out += ": " + message;
  return out;
}

}  // namespace engine
