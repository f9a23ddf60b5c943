#pragma once
// The params of an analytics event: a JSON object. Named apart from the event record, so that a
// file that only passes params along needs no more of the JSON library than its declarations.
#include <nlohmann/json_fwd.hpp>

namespace analytics {

using EventParams = nlohmann::json;  // always an object

}  // namespace analytics
