#pragma once
// The params the game's events carry, as the exports lay them out: one column each, in this
// order, after time, session and name. docs/analytics-events.schema.json describes the same
// params; a test keeps the two in step.
#include <array>
#include <optional>
#include <string_view>

#include "platform/analytics/event_record.h"

namespace analytics {

enum class ParamKind { Integer, Real, Text, Bool };

struct ParamColumn {
  std::string_view name;
  ParamKind kind;
};

inline constexpr std::array<ParamColumn, 18> kParamColumns{{
    // levels
    {"story", ParamKind::Integer},
    {"level", ParamKind::Integer},
    {"enemies", ParamKind::Integer},
    {"kills", ParamKind::Integer},
    {"headShots", ParamKind::Integer},
    {"shots", ParamKind::Integer},
    {"timeLeft", ParamKind::Real},
    {"accuracy", ParamKind::Real},
    {"health", ParamKind::Real},
    {"weapon", ParamKind::Text},
    {"outcome", ParamKind::Text},
    {"cause", ParamKind::Text},
    // ads
    {"adType", ParamKind::Text},
    {"placement", ParamKind::Text},
    {"reward", ParamKind::Text},
    {"shown", ParamKind::Bool},
    // links
    {"url", ParamKind::Text},
    {"game", ParamKind::Integer},
}};

// The param's value when the event has it with the column's kind; nothing otherwise (absent,
// null, or of another kind in an edited log: the whole params object still keeps it).
std::optional<EventParams> ParamValue(const EventParams& params, const ParamColumn& column);

}  // namespace analytics
