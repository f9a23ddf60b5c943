#pragma once
// `strikeline events`: the local event log read for people and standard tools, over every kept
// file, oldest first. Damaged lines are skipped and told on `err` in one line; each returns the
// exit status: 0, or 1 when the folder or a kept file cannot be read (what could be read is
// still used), or an export cannot be written.
#include <filesystem>
#include <iosfwd>

namespace analytics {

// "<count> <name>" lines, most frequent first and ties by name.
int CountEvents(const std::filesystem::path& profile_folder, std::ostream& out, std::ostream& err);

// Every event as one CSV row (RFC 4180 quoting, LF line ends) under a header: time, session, name,
// one column per known param, and the whole params object as JSON. A text cell that a spreadsheet
// would run as a formula (starting with = + - @, a tab or a carriage return) gets a leading '.
int ExportCsv(const std::filesystem::path& profile_folder, std::ostream& out, std::ostream& err);

// Every event as a row of the table "events" of a new SQLite database at `database` (refused when
// the file exists): the CSV's columns, typed, plus "id", the order in the log. The file appears
// only once complete.
int ExportSqlite(const std::filesystem::path& profile_folder, const std::filesystem::path& database,
                 std::ostream& out, std::ostream& err);

// Per level, in launches (sessions): how many launched, reached the menu, started the level and
// completed it.
int PrintFunnel(const std::filesystem::path& profile_folder, std::ostream& out, std::ostream& err);

}  // namespace analytics
