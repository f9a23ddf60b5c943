/*
 * Builds the text for failed catalogue lookups: the log line itself, and the name a nested list
 * goes by in it.
 */
#include "catalog/catalogue_lookup.h"

#include <string>

#include "platform/engine/engine.h"

namespace catalog {

void LogMissingEntry(engine::Engine& engine, std::string_view catalogue, std::int32_t index, std::size_t size) {
  std::string line(catalogue);
  line += " has no entry ";
  line += std::to_string(index);
  line += " (";
  line += std::to_string(size);
  // Only a size of 1 is singular; an empty list reads "(0 entries)".
  line += size == 1 ? " entry)" : " entries)";
  engine.Log(line);
}

// For example, "allStoryInformation", 2 and "allLevelInformation" give
// "allStoryInformation[2].allLevelInformation".
std::string ChildCatalogueName(std::string_view catalogue, std::int32_t index, std::string_view children) {
  std::string name(catalogue);
  name += '[';
  name += std::to_string(index);
  name += "].";
  name += children;
  return name;
}

}  // namespace catalog
