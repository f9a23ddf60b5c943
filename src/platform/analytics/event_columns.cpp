/*
 * Looks up the value for one export column and passes it on only when its JSON type suits the
 * column.
 */
#include "platform/analytics/event_columns.h"

#include <string>

namespace analytics {

std::optional<EventParams> ParamValue(const EventParams& params, const ParamColumn& column) {
  if (!params.is_object()) return std::nullopt;
  const auto it = params.find(std::string(column.name));
  if (it == params.end()) return std::nullopt;
  bool fits = false;
  switch (column.kind) {
    // By JSON type, not by value: 5.0 does not fit an Integer column, while 5 also fits a Real
    // one.
    case ParamKind::Integer: fits = it->is_number_integer(); break;
    case ParamKind::Real: fits = it->is_number(); break;
    case ParamKind::Text: fits = it->is_string(); break;
    case ParamKind::Bool: fits = it->is_boolean(); break;
  }
  return fits ? std::optional<EventParams>(*it) : std::nullopt;
}

}  // namespace analytics
