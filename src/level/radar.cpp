#include "level/radar.h"

#include "platform/engine/reflection.h"

namespace level {
namespace {
const auto kRadar = engine::Register<Radar>("Radar").Field("range", &Radar::range).Field("innerFraction", &Radar::innerFraction);
}  // namespace
}  // namespace level
