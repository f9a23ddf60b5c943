/*
 * Makes Radar known to the engine's reflection under its name.
 */
#include "level/radar.h"

#include "platform/engine/reflection.h"

namespace level {
namespace {
const auto kRadar = engine::Register<Radar>("Radar");
}  // namespace
}  // namespace level
