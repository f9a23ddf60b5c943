/*
 * Writes the event log as CSV, one row per record: time, session and name, a column for each known
 * param, and last the whole params object as JSON. That last cell keeps what the param columns
 * cannot show, such as a value of another kind. Rows go out while the log is being read, so a read
 * failure is reported after the rows already written.
 */
#include <ostream>
#include <string>

#include "platform/analytics/event_columns.h"
#include "platform/analytics/event_log_reader.h"
#include "platform/analytics/events_tool.h"

namespace analytics {
namespace {

using Json = nlohmann::json;

std::string DumpValue(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string Quoted(const std::string& cell) {
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (char c : cell) {
    // A quote inside a quoted cell is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// Text from the log is data: a spreadsheet must not run it.
std::string TextCell(const std::string& text) {
  // A leading apostrophe makes the cell plain text: =1+1 is written as '=1+1.
  const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
  return Quoted(formula ? "'" + text : text);
}

std::string ParamCell(const EventParams& params, const ParamColumn& column) {
  const auto value = ParamValue(params, column);
  if (!value) return "";
  if (value->is_string()) return TextCell(value->get<std::string>());
  // These skip TextCell, so -5 stays a number and gets no apostrophe.
  return DumpValue(*value);  // numbers and true/false
}

}  // namespace

int ExportCsv(const std::filesystem::path& profile_folder, std::ostream& out, std::ostream& err) {
  out << "time,session,name";
  for (const ParamColumn& column : kParamColumns) out << ',' << column.name;
  out << ",params\n";
  const EventLogReading reading = ReadEventLog(profile_folder, [&](const EventRecord& record) {
    out << TextCell(record.time) << ',' << TextCell(record.session) << ',' << TextCell(record.name);
    for (const ParamColumn& column : kParamColumns) out << ',' << ParamCell(record.params, column);
    out << ',' << Quoted(DumpValue(record.params)) << '\n';
  });
  return ReportReading(reading, profile_folder, err);
}

}  // namespace analytics
