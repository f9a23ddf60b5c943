/*
 * Returns a view of the text in the STRIKELINE_VERSION macro.
 */
#include "platform/version.h"

namespace platform {

std::string_view GameVersion() { return STRIKELINE_VERSION; }

}  // namespace platform
